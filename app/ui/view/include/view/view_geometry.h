// The drawing view's mapping between client pixels and table millimetres:
// the table size, the origin (client pixel of the table's bottom-left
// corner), the table's pixels at zoom 1, the zoom and the client size, with
// the fit, the zoom steps and the conversions.
#pragma once

#include "path2d/geometry.h"
#include "view/tool_seam.h"

class ViewGeometry {
public:
    static constexpr int kMinClient = 100;
    static constexpr double kMaxZoom = 4000.0;
    static constexpr double kMinStepZoom = 0.2;  // Zoom Out, zoom to the drawing
    static constexpr double kMinWheelZoom = 0.1;
    static constexpr double kWheelFactor = 1.3;

    int tableWidth = 900;
    int tableHeight = 600;
    double originX = 0.0;
    double originY = 0.0;
    double tablePixelsX = 0.0;
    double tablePixelsY = 0.0;
    double zoom = 1.0;
    int clientWidth = 0;
    int clientHeight = 0;

    // Pixels per millimetre; 0 before the first fit.
    double PixelsPerMm() const;
    // Millimetres per pixel (g_DrawScale); 1 before the first fit.
    double MmPerPixel() const;
    bool Usable() const { return clientWidth >= kMinClient && clientHeight >= kMinClient; }

    // A new client size and table size; refits when the client is usable.
    void Resize(int width, int height, int tableW, int tableH);
    void FitTableToWindow();
    // x0.5 down to 0.2; false when the limit was hit.
    bool ZoomOutStep(int x, int y);
    // x1.3 or /1.3 within 0.1 .. 4000; false when a limit was hit.
    bool WheelZoom(bool in, int x, int y);
    // x factor (at most 4000) about the point, which then moves to the middle.
    void ZoomAndCentre(double factor, int x, int y);
    void ScrollOrigin(int dx, int dy);
    // Sets the zoom, keeping the table point under client (x, y) in place.
    void ZoomAbout(double newZoom, double x, double y);
    // Fits the box (mm, y down) into the window with 16 mm to spare, centred;
    // false when the client is too small.
    bool ZoomToBox(const qm::RectF& box);

    tools::ViewPoint ClientToView(double x, double y) const;
    tools::ClientPoint ViewToClient(tools::ViewPoint p) const;
    tools::ClientRect ViewRectToClient(int left, int top, int right, int bottom) const;
    qm::PointF ViewToClientF(float x, float y) const;

    friend bool operator==(const ViewGeometry&, const ViewGeometry&) = default;
};

// Grid of the table: the line step in mm and every how many lines a label
// stands, for s pixels per millimetre.
struct TableGrid {
    int stepMm = 50;
    int labelEvery = 1;
};
TableGrid ComputeTableGrid(double pixelsPerMm);
