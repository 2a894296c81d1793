/*
 * Converts between three spaces: drawing millimetres, view pixels counted from the table origin,
 * and client pixels of the window. The scale is zoom times the fitted table height in pixels over
 * its height in millimetres, so zoom 1 is the table fitted to the window. Resize and
 * FitTableToWindow set that base; the zoom and scroll methods then change zoom and origin, which
 * the conversions read.
 */
#include "view/view_geometry.h"

#include <algorithm>
#include <cmath>

double ViewGeometry::PixelsPerMm() const
{
    if (tableHeight <= 0)
        return 0.0;
    return zoom * tablePixelsY / tableHeight;
}

double ViewGeometry::MmPerPixel() const
{
    const double s = PixelsPerMm();
    // A window under 60 pixels can make the fitted size zero or negative; 1.0 then keeps callers
    // from dividing by zero.
    return s > 0.0 && std::isfinite(s) ? 1.0 / s : 1.0;
}

void ViewGeometry::Resize(int width, int height, int tableW, int tableH)
{
    tableWidth = tableW;
    tableHeight = tableH;
    clientWidth = width;
    clientHeight = height;
    // Fitting resets zoom and origin, so a resize discards the earlier zoom and scroll.
    if (Usable())
        FitTableToWindow();
}

void ViewGeometry::FitTableToWindow()
{
    const double W = tableWidth, H = tableHeight;
    const int w = clientWidth, h = clientHeight;
    if (W <= 0.0 || H <= 0.0)
        return;
    // Compares w/h with W/H without dividing. A 1000 x 600 table in a 1000 x 660 window gives
    // 600000 < 660000, so width limits: 940 x 564 pixels, origin at (30, 612), the lower left
    // corner.
    if (H * w >= W * h) {
        tablePixelsY = h - 60;
        tablePixelsX = (h - 60) * W / H;
        originY = h - 30;
        originX = w / 2 - static_cast<int>(tablePixelsX / 2);
    } else {
        tablePixelsX = w - 60;
        tablePixelsY = (w - 60) * H / W;
        originX = 30;
        originY = h / 2 + static_cast<int>(tablePixelsY / 2);
    }
    zoom = 1.0;
}

void ViewGeometry::ZoomAbout(double newZoom, double x, double y)
{
    if (newZoom == zoom || zoom <= 0.0)
        return;
    // Keeps the drawing point under (x, y) in place. With originX 40, x 100 and zoom going from 1
    // to 2, originX becomes -20. Both lines need the old zoom, so it is stored last.
    originX = x + (originX - x) * newZoom / zoom;
    originY = y + (originY - y) * newZoom / zoom;
    zoom = newZoom;
}

bool ViewGeometry::ZoomOutStep(int x, int y)
{
    double z = zoom * 0.5;
    bool ok = true;
    if (z < kMinStepZoom) {
        z = kMinStepZoom;
        ok = false;
    }
    ZoomAbout(z, x, y);
    return ok;
}

bool ViewGeometry::WheelZoom(bool in, int x, int y)
{
    double z = in ? zoom * kWheelFactor : zoom * (1.0 / kWheelFactor);
    bool ok = true;
    if (z > kMaxZoom) {
        z = kMaxZoom;
        ok = false;
    } else if (z < kMinWheelZoom) {
        z = kMinWheelZoom;
        ok = false;
    }
    ZoomAbout(z, x, y);
    return ok;
}

void ViewGeometry::ZoomAndCentre(double factor, int x, int y)
{
    ZoomAbout(std::min(zoom * factor, kMaxZoom), x, y);
    // ZoomAbout left the chosen point at (x, y); this shift carries it to the window centre.
    originX += clientWidth / 2 - x;
    originY += clientHeight / 2 - y;
}

void ViewGeometry::ScrollOrigin(int dx, int dy)
{
    originX += dx;
    originY += dy;
}

bool ViewGeometry::ZoomToBox(const qm::RectF& box)
{
    if (!Usable() || tablePixelsY <= 0.0)
        return false;
    const double w = box.width, h = box.height, cw = clientWidth, ch = clientHeight;
    // m is millimetres per pixel for the tighter axis, with 16 mm added to the box. A 184 x 84 box
    // in a 1000 x 500 window gives 200 / 1000 = 0.2.
    double m = ch * w >= cw * h ? (w + 16.0) / cw : (h + 16.0) / ch;
    double z = tableHeight / (m * tablePixelsY);
    if (z > kMaxZoom) {
        z = kMaxZoom;
        // m must follow the clamped zoom, or the box would be centred for a scale that is not in
        // use.
        m = tableHeight / (tablePixelsY * kMaxZoom);
    } else if (z < kMinStepZoom) {
        z = kMinStepZoom;
        m = tableHeight / (tablePixelsY * kMinStepZoom);
    }
    zoom = z;
    originX = cw * 0.5 - (w * 0.5 + box.x) / m;
    originY = ch * 0.5 - (h * 0.5 + box.y) / m;
    return true;
}

tools::ViewPoint ViewGeometry::ClientToView(double x, double y) const
{
    return {static_cast<int>(x - originX), static_cast<int>(y - originY)};
}

tools::ClientPoint ViewGeometry::ViewToClient(tools::ViewPoint p) const
{
    return {static_cast<int>(p.x + originX), static_cast<int>(p.y + originY)};
}

tools::ClientRect ViewGeometry::ViewRectToClient(int left, int top, int right, int bottom) const
{
    const tools::ClientPoint a = ViewToClient({left, top}), b = ViewToClient({right, bottom});
    return {a.x, a.y, b.x, b.y};
}

qm::PointF ViewGeometry::ViewToClientF(float x, float y) const
{
    return {static_cast<float>(x + originX), static_cast<float>(y + originY)};
}

TableGrid ComputeTableGrid(double pixelsPerMm)
{
    TableGrid grid;
    if (!(pixelsPerMm > 0.0) || !std::isfinite(pixelsPerMm))
        return grid;
    // A zero scale would loop here forever, hence the check above.
    while (grid.stepMm * pixelsPerMm < 10.0)
        grid.stepMm += 50;
    const int n = static_cast<int>(grid.stepMm * pixelsPerMm);
    if (n < 40) {
        grid.labelEvery = 2;
        // With n = 12 the products are 24, 36, 48, so every fourth line is labelled.
        while (grid.labelEvery * n < 40)
            ++grid.labelEvery;
    }
    return grid;
}
