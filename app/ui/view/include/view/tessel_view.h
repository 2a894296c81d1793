// CTesselView: the one view of the document, the main frame's central
// widget. It shows the work table, the drawing, the datum marker and the
// selection handles from a cached scene image, with the tool feedback as
// a layer above it; it maps client pixels to table millimetres, zooms, and
// hands mouse and keyboard input to the current tool through the seam.
#pragma once

#include "builder/owned_rings.h"
#include "document/document_ui.h"
#include "view/outline_cache.h"
#include "view/qt_canvas.h"
#include "view/simulation_cursor.h"
#include "tools/tool_set.h"
#include "view/tool_seam.h"
#include "view/view_geometry.h"

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class CTesselView : public QWidget, public DocumentView, public tools::ToolHost {
public:
    static constexpr int kWheelStep = 120; // angle units per zoom step
    static constexpr int kWheelRestMs = 80; // the scene is rendered again once the wheel rests

    explicit CTesselView(QWidget* parent = nullptr);
    ~CTesselView() override;

    const ViewGeometry& Geometry() const { return geometry_; }
    // Replaces the mapping (tests); g_DrawScale follows.
    void SetGeometry(const ViewGeometry& geometry);

    // DocumentView
    void SelectPickTool() override;
    void FitTableToWindow() override;
    void Redraw() override;

    bool ZoomOutStep(int x, int y);
    bool WheelZoom(bool in, int x, int y);
    void ZoomToAllObjects();
    // Takes RangeX and RangeY when they differ from the table size and
    // refits; true when the size changed.
    bool TakeTableSize();

    // Tools: the view's own tool set fills the slots and switches the
    // current one; SetTool replaces one slot (tests). A null slot drops the
    // events.
    tools::ToolSet& Tools() { return *toolSet_; }
    void SetTool(int id, tools::ToolEvents* tool);
    tools::ToolEvents* FindViewTool(int id) const;
    void SetCurrentTool(int id);

    // Where the status bar's position goes (x, y in machine millimetres).
    void SetPositionListener(std::function<void(double, double)> listener) { position_ = std::move(listener); }
    // While this says true, painting shows the last frame and reads no model.
    void SetFrozenQuery(std::function<bool()> frozen) { frozen_ = std::move(frozen); }
    // Called after the view changed the drawing (the command update).
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }
    // The Space key with the Pick tool: the move dialog; with DefineCutRoute:
    // the lead options. Absent hooks do nothing.
    void SetSpaceHooks(std::function<void()> pickSpace, std::function<void()> cutRouteSpace);
    void SetPickSpaceHook(std::function<void()> pickSpace) { pickSpace_ = std::move(pickSpace); }
    void SetCutRouteSpaceHook(std::function<void()> cutRouteSpace) { cutRouteSpace_ = std::move(cutRouteSpace); }
    // Esc also calls this (tests).
    void SetStopAnimation(std::function<void()> stop) { stopAnimation_ = std::move(stop); }

    // The simulation: takes the ring over (null: none), after the running
    // animation has stopped and the old ring is freed, and animates it from
    // the datum on a 16 ms timer. Esc stops the timer.
    static constexpr int kSimulationTickMs = 16;
    void StartSimulation(PathLayer* ring, double datumX, double datumY);
    void StopSimulation();
    bool SimulationRunning() const;
    const PathLayer* SimulationPaths() const { return simPaths_.get(); }
    // One tick of the animation (the timer's; tests call it).
    void SimulationTick();

    // 0 while the line joining swaps the drawing.
    void SetShapesShown(bool shown);
    bool ShapesShown() const { return shapesShown_; }
    bool CtrlHeld() const { return ctrlHeld_; }
    // Ends a run of arrow-key nudges (any other input does).
    void EndNudgeRun() { nudgeRun_ = false; }
    const tools::Feedback& CurrentFeedback() const { return feedback_; }

    // The cached scene (client size); rendered when dirty.
    const QImage& SceneImage();
    // The simulation trail above the scene; transparent where nothing is drawn.
    QImage& Trail() { return trail_; }
    void ClearTrail();
    // Render threads for the scene image.
    void SetRenderBands(int bands) { bands_ = bands; }
    // True while a wheel zoom shows the last scene scaled.
    bool ShowsWheelPreview() const { return previewing_; }

    // tools::ToolHost
    double drawScale() const override { return geometry_.MmPerPixel(); }
    tools::ClientPoint viewToClient(tools::ViewPoint p) const override { return geometry_.ViewToClient(p); }
    void invalidateAll() override { Redraw(); }
    void invalidateClient(const tools::ClientRect& rect) override;
    bool hasCapture() const override { return capture_; }
    void setCapture() override { capture_ = true; }
    void releaseCapture() override { capture_ = false; }
    void setCursor(tools::CursorId cursor) override;
    void setFeedback(const tools::Feedback& feedback) override;
    void clearFeedback() override;
    void scrollOrigin(int dx, int dy) override;
    void zoomAndCentre(double factor, tools::ClientPoint at) override;
    void setCurrentTool(int id) override { SetCurrentTool(id); }
    void selectPickTool() override { SelectPickTool(); }
    int currentToolId() const override { return toolSet_->CurrentId(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool event(QEvent* event) override;

private:
    void GeometryChanged();
    tools::ToolEvents* CurrentTool() const { return toolSet_->Slot(toolSet_->CurrentId()); }
    bool sceneDirtyBeforeWheel(const ViewGeometry& before) const;
    void AskToolCursor();
    bool PickKeysApply() const;
    void Nudge(float dx, float dy);
    void DeleteSelection();
    void Changed();
    QRect FeedbackBounds(const tools::Feedback& feedback) const;
    void PaintFeedback(QPainter& painter) const;

    ViewGeometry geometry_;
    QImage scene_;
    ViewGeometry sceneGeometry_; // what scene_ was rendered for
    bool sceneDirty_ = true;
    QRegion dirtyParts_;         // parts of scene_ to render again
    bool previewing_ = false;
    ViewGeometry previewFrom_;
    QTimer wheelRest_;
    QImage trail_;
    BitmapCache bitmaps_;
    OutlineCache outlines_; // the shapes' drawings at the scene's zoom
    int bands_ = 1;
    tools::Feedback feedback_;
    std::unique_ptr<tools::ToolSet> toolSet_;
    bool capture_ = false;
    bool ctrlHeld_ = false;
    bool shapesShown_ = true;
    bool nudgeRun_ = false;
    int wheelAngle_ = 0;
    std::function<void(double, double)> position_;
    std::function<bool()> frozen_;
    std::function<void()> changed_;
    std::function<void()> pickSpace_;
    std::function<void()> cutRouteSpace_;
    std::function<void()> stopAnimation_;

    LayerRing simPaths_;
    SimulationCursor simCursor_;
    QTimer simTimer_;
};

// Removes the selected shapes from the drawing in one walk (they stay
// selected and are not deleted).
void RemoveSelectedFromDrawing();

// The Qt cursor of a tool cursor id (project-drawn where Qt has none).
QCursor CursorFor(tools::CursorId id);
