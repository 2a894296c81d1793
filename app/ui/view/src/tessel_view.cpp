/*
 * Shows the drawing in a widget and hands mouse and key input to the current tool. A paint stacks
 * the cached scene image, the simulation trail, the tool's own drawing and the feedback figures.
 * Changes to the view or the shapes mark the whole scene dirty, while smaller ones add to
 * dirtyParts_; SceneImage renders what is due at the next paint. Wheel steps show the old image
 * scaled until the wheel rests. While the frozen_ callback answers true, the scene is not rendered
 * and the simulation stands still.
 */
#include "view/tessel_view.h"

#include "groups/select_shape.h"
#include "services/document_hooks.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"
#include "undo/undo_history.h"
#include "view/scene_renderer.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Buttons come separately because QInputEvent has none; a key event leaves both button flags
// false.
tools::Mods ModsOf(const QInputEvent& event, Qt::MouseButtons buttons = {})
{
    tools::Mods m;
    m.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    m.ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    m.lButton = buttons.testFlag(Qt::LeftButton);
    m.rButton = buttons.testFlag(Qt::RightButton);
    return m;
}

tools::Key KeyOf(int key)
{
    switch (key) {
    case Qt::Key_Escape: return tools::Key::Esc;
    case Qt::Key_Return:
    case Qt::Key_Enter: return tools::Key::Enter;
    case Qt::Key_Delete: return tools::Key::Delete;
    case Qt::Key_Space: return tools::Key::Space;
    case Qt::Key_Left: return tools::Key::Left;
    case Qt::Key_Up: return tools::Key::Up;
    case Qt::Key_Right: return tools::Key::Right;
    case Qt::Key_Down: return tools::Key::Down;
    case Qt::Key_Control: return tools::Key::Ctrl;
    default: return tools::Key::Other;
    }
}

bool IsArrow(tools::Key k)
{
    return k == tools::Key::Left || k == tools::Key::Up || k == tools::Key::Right || k == tools::Key::Down;
}

// Width 0 is a cosmetic pen, one pixel wide whatever the painter's scale.
QPen FeedbackQPen(tools::FeedbackPen pen)
{
    switch (pen) {
    case tools::FeedbackPen::DottedBlue: return QPen(QColor(0, 0, 255), 0, Qt::DotLine);
    case tools::FeedbackPen::SolidSky: return QPen(QColor(0, 128, 255), 0);
    case tools::FeedbackPen::SolidBlue: return QPen(QColor(0, 0, 255), 0);
    case tools::FeedbackPen::SolidBlack: break;
    }
    return QPen(Qt::black, 0);
}

// A 32 x 32 cross with a small sign beside it, hotspot at the centre.
QCursor DrawnCursor(tools::CursorId id)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // A wide white cross goes under the thin black one, so the cursor shows on dark and light
    // ground alike.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(16, 4, 16, 28);
    p.drawLine(4, 16, 28, 16);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(16, 4, 16, 28);
    p.drawLine(4, 16, 28, 16);
    const QRect sign(20, 20, 10, 10);
    switch (id) {
    case tools::CursorId::CrossSquare: p.drawRect(13, 13, 6, 6); break;
    case tools::CursorId::CrossZigzag: p.drawPolyline(QPolygon({{20, 29}, {23, 21}, {26, 29}, {29, 21}})); break;
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
    // the upper half of the ellipse.
    case tools::CursorId::CrossCurve: p.drawArc(sign, 0, 180 * 16); break;
    case tools::CursorId::CrossRectangle: p.drawRect(sign); break;
    case tools::CursorId::CrossLetter: p.drawText(sign, Qt::AlignCenter, QStringLiteral("A")); break;
    case tools::CursorId::CrossEllipse: p.drawEllipse(sign); break;
    case tools::CursorId::ZoomIn:
        p.drawEllipse(18, 18, 10, 10);
        p.drawLine(20, 23, 26, 23);
        p.drawLine(23, 20, 23, 26);
        break;
    // Runs from 30 to 330 degrees, which leaves a gap of 60 degrees on the right.
    case tools::CursorId::Rotate: p.drawArc(18, 18, 11, 11, 30 * 16, 300 * 16); break;
    default: break;
    }
    return QCursor(pixmap, 16, 16);
}

} // namespace

QCursor CursorFor(tools::CursorId id)
{
    using tools::CursorId;
    switch (id) {
    case CursorId::Arrow: return Qt::ArrowCursor;
    case CursorId::Move: return Qt::SizeAllCursor;
    case CursorId::OpenHand: return Qt::OpenHandCursor;
    case CursorId::PlainCross: return Qt::CrossCursor;
    case CursorId::SizeNS: return Qt::SizeVerCursor;
    case CursorId::SizeWE: return Qt::SizeHorCursor;
    case CursorId::SizeNWSE: return Qt::SizeFDiagCursor;
    case CursorId::SizeNESW: return Qt::SizeBDiagCursor;
    // The remaining ids are drawn afresh on each call; an id without a sign there gets the bare
    // cross.
    default: return DrawnCursor(id);
    }
}

CTesselView::CTesselView(QWidget* parent) : QWidget(parent), toolSet_(std::make_unique<tools::ToolSet>())
{
    // A change of tool updates the cursor at once, without waiting for a mouse move, and tells the
    // changed_ listener.
    toolSet_->SetCurrentListener([this](int) {
        AskToolCursor();
        Changed();
    });
    setObjectName(QStringLiteral("drawingView"));
    // Qt then doesn't clear the widget before a paint, so paintEvent must cover every pixel of the
    // event's rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is down, and the hover cursor and
    // position readout would stand still.
    setMouseTracking(true);
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that one band.
    bands_ = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    simTimer_.setTimerType(Qt::PreciseTimer);
    simTimer_.setInterval(kSimulationTickMs);
    QObject::connect(&simTimer_, &QTimer::timeout, this, [this] { SimulationTick(); });
    // Each wheel step restarts this timer, so it fires once, after the last step of a run, and the
    // next paint renders the real scene.
    wheelRest_.setSingleShot(true);
    wheelRest_.setInterval(kWheelRestMs);
    QObject::connect(&wheelRest_, &QTimer::timeout, this, [this] {
        previewing_ = false;
        update();
    });
}

CTesselView::~CTesselView()
{
    // The cursor points into simPaths_, so both stop before the members are destroyed.
    simTimer_.stop();
    simCursor_.Stop();
}

// Takes ownership of `ring`. A null ring, or one without segments, leaves the simulation stopped.
void CTesselView::StartSimulation(PathLayer* ring, double datumX, double datumY)
{
    // The timer and the cursor stop before the old ring goes.
    simTimer_.stop();
    simCursor_.Stop();
    simPaths_.reset(ring);
    simCursor_.Start(simPaths_.get(), datumX, datumY);
    if (simCursor_.Running())
        simTimer_.start();
}

// Only the timer stops: the trail stays on screen, and a later StartSimulation begins its path
// from the start.
void CTesselView::StopSimulation() { simTimer_.stop(); }

bool CTesselView::SimulationRunning() const { return simTimer_.isActive(); }

void CTesselView::SimulationTick()
{
    // The timer runs on while frozen, so the simulation continues by itself afterwards.
    if (frozen_ && frozen_())
        return;
    if (!simCursor_.Running()) {
        simTimer_.stop();
        return;
    }
    // The trail must match the widget's size, as pixels are written at client positions and
    // paintEvent shows it only when the sizes agree.
    if (trail_.size() != size())
        ClearTrail();
    SimulationMapping m{geometry_.MmPerPixel(), geometry_.originX, geometry_.originY};
    std::vector<SimulationPixel> pixels;
    simCursor_.Tick(SimulationPixelBudget(g_SoftConfig.SimulateSpeedLevel), m,
                    [](int layer) {
                        // A layer number outside the table is never used as an index; it passes
                        // work mode -1, which gives the colour for modes other than 1 and 2.
                        const bool slot = layer >= 0 && layer < static_cast<int>(kLayerCount);
                        return SimulationColour(slot ? g_LayerTable[static_cast<std::size_t>(layer)].WorkMode : -1);
                    },
                    pixels);
    QRect touched;
    for (const SimulationPixel& p : pixels) {
        // Pixels outside the window are dropped, but they have used their share of the budget, so
        // the speed doesn't depend on what is in view.
        if (p.x < 0 || p.y < 0 || p.x >= trail_.width() || p.y >= trail_.height())
            continue;
        // Full alpha is added because the trail is a premultiplied image; an opaque pixel has the
        // same value in both forms.
        trail_.setPixel(p.x, p.y, 0xFF000000u | p.rgb);
        touched |= QRect(p.x, p.y, 1, 1);
    }
    // Only the box around the new pixels is repainted; the scene under it comes from the cached
    // image.
    if (!touched.isNull())
        update(touched);
    if (!simCursor_.Running())
        simTimer_.stop();
}

void CTesselView::SetGeometry(const ViewGeometry& geometry)
{
    geometry_ = geometry;
    GeometryChanged();
}

void CTesselView::GeometryChanged()
{
    // Other code reads the scale from this global, so it must follow each change of geometry.
    g_DrawScale = geometry_.MmPerPixel();
    Redraw();
}

// Marks the whole scene for rendering at the next paint. The trail goes too, since its pixels are
// fixed to client positions and would no longer lie on the drawing.
void CTesselView::Redraw()
{
    sceneDirty_ = true;
    ClearTrail();
    update();
}

void CTesselView::ClearTrail()
{
    // At least one pixel each way, because a QImage of zero size is null and can't be painted on.
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (trail_.size() != size)
        trail_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // Needed after a new allocation too, as QImage leaves its pixels uninitialised.
    trail_.fill(Qt::transparent);
}

void CTesselView::FitTableToWindow()
{
    if (geometry_.Usable())
        geometry_.FitTableToWindow();
    GeometryChanged();
}

// Takes the table range from the settings. The view is fitted again only when the range differs,
// so an unchanged table keeps the user's zoom and gives false.
bool CTesselView::TakeTableSize()
{
    const int w = g_SysConfig.WorkBench.RangeX, h = g_SysConfig.WorkBench.RangeY;
    if (w == geometry_.tableWidth && h == geometry_.tableHeight)
        return false;
    geometry_.tableWidth = w;
    geometry_.tableHeight = h;
    FitTableToWindow();
    return true;
}

bool CTesselView::ZoomOutStep(int x, int y)
{
    // The scene is redrawn whether or not the step was taken; the caller learns the outcome from
    // the result.
    const bool ok = geometry_.ZoomOutStep(x, y);
    GeometryChanged();
    return ok;
}

bool CTesselView::WheelZoom(bool in, int x, int y)
{
    const bool ok = geometry_.WheelZoom(in, x, y);
    GeometryChanged();
    return ok;
}

void CTesselView::ZoomToAllObjects()
{
    // An empty drawing has no bounds to zoom to, so the view stays as it is.
    if (g_ShapeList == nullptr || g_ShapeList->IsEmpty())
        return;
    if (geometry_.ZoomToBox(g_ShapeList->GetBoundsF()))
        GeometryChanged();
}

void CTesselView::scrollOrigin(int dx, int dy)
{
    const bool shift = !sceneDirty_ && !previewing_ && scene_.size() == size() && !(frozen_ && frozen_());
    geometry_.ScrollOrigin(dx, dy);
    if (!shift) {
        GeometryChanged();
        return;
    }
    // The scene moves; only the uncovered strips are rendered again.
    QImage moved(scene_.size(), scene_.format());
    {
        // The new image starts uninitialised, so the strips this leaves bare hold no valid pixels
        // until dirtyParts_ is rendered. The inner scope ends the painter before the image is
        // moved from.
        QPainter p(&moved);
        p.drawImage(dx, dy, scene_);
    }
    scene_ = std::move(moved);
    // The moved image now stands for the new geometry; without this a following wheel step would
    // find a mismatch and skip its preview.
    sceneGeometry_ = geometry_;
    g_DrawScale = geometry_.MmPerPixel();
    // Parts still waiting to be rendered move with the pixels. Then the bare strips are added: a
    // scroll of dx = 10 and dy = 0 in an 800 x 600 view adds columns 0 to 9 at full height.
    dirtyParts_.translate(dx, dy);
    dirtyParts_ += QRegion(rect()) - QRegion(rect().translated(dx, dy));
    ClearTrail();
    update();
}

void CTesselView::zoomAndCentre(double factor, tools::ClientPoint at)
{
    geometry_.ZoomAndCentre(factor, at.x, at.y);
    GeometryChanged();
}

void CTesselView::SetTool(int id, tools::ToolEvents* tool)
{
    toolSet_->SetSlot(id, tool);
}

tools::ToolEvents* CTesselView::FindViewTool(int id) const
{
    return toolSet_->Slot(id);
}

void CTesselView::SetCurrentTool(int id)
{
    toolSet_->SetCurrentTool(*this, id);
}

void CTesselView::SelectPickTool() { SetCurrentTool(tools::TOOL_PICK); }

// Either hook may be empty; keyPressEvent tests them before the call.
void CTesselView::SetSpaceHooks(std::function<void()> pickSpace, std::function<void()> cutRouteSpace)
{
    pickSpace_ = std::move(pickSpace);
    cutRouteSpace_ = std::move(cutRouteSpace);
}

void CTesselView::SetShapesShown(bool shown)
{
    shapesShown_ = shown;
    Redraw();
}

void CTesselView::Changed()
{
    if (changed_)
        changed_();
}

void CTesselView::invalidateClient(const tools::ClientRect& rect)
{
    // The right and bottom of `rect` lie just outside it, while a QRect made from two points
    // includes both. Left 10 and right 20 thus cover pixels 10 to 19.
    const QRect r = QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)).normalized();
    dirtyParts_ += r; // rendered again on its own, shapes culled by their bounds
    if (trail_.size() == size()) {
        QPainter p(&trail_);
        // Clear mode writes transparent pixels; painting a transparent colour in the default mode
        // would leave the trail unchanged.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(r, Qt::transparent);
    }
    update(r);
}

void CTesselView::setCursor(tools::CursorId cursor) { QWidget::setCursor(CursorFor(cursor)); }

// The box around all the figures' points in client pixels, grown by 4 for pens and marks drawn
// around them. Without points it is a null rectangle.
QRect CTesselView::FeedbackBounds(const tools::Feedback& feedback) const
{
    QRect box;
    for (const tools::FeedbackFigure& f : feedback.figures)
        for (const tools::ViewPoint& p : f.points) {
            const tools::ClientPoint c = geometry_.ViewToClient(p);
            box |= QRect(c.x, c.y, 1, 1);
        }
    return box.isNull() ? box : box.adjusted(-4, -4, 4, 4);
}

void CTesselView::setFeedback(const tools::Feedback& feedback)
{
    const QRect old = FeedbackBounds(feedback_);
    feedback_ = feedback;
    // The old box is included so that the previous figures are wiped where the new ones don't
    // cover them.
    update(old | FeedbackBounds(feedback_));
}

void CTesselView::clearFeedback() { setFeedback({}); }

// Brings scene_ up to date and returns it. While frozen it returns the last image as it is,
// perhaps of another size, so the caller must compare sizes.
const QImage& CTesselView::SceneImage()
{
    const bool frozen = frozen_ && frozen_();
    if (frozen)
        return scene_;
    if (sceneDirty_ || scene_.size() != size()) {
        g_DrawScale = geometry_.MmPerPixel();
        SceneInputs inputs = CurrentSceneInputs(shapesShown_);
        // Lends the cached outlines to the renderer, so they last from one render to the next.
        inputs.outlines = &outlines_;
        RenderSceneImage(scene_, geometry_, inputs, bitmaps_, bands_);
        sceneGeometry_ = geometry_;
        sceneDirty_ = false;
        previewing_ = false;
        // The full render has covered the waiting parts, so they are dropped.
        dirtyParts_ = QRegion();
    } else if (!dirtyParts_.isEmpty()) {
        // Paints into the existing image, so pixels outside the dirty parts stay.
        QPainter p(&scene_);
        // Sets the global scale for this block only and restores the earlier value at its end.
        const SceneScale scale(geometry_);
        SceneInputs inputs = CurrentSceneInputs(shapesShown_);
        inputs.outlines = &outlines_;
        for (const QRect& part : dirtyParts_)
            RenderScene(p, geometry_, inputs, bitmaps_, part.intersected(scene_.rect()));
        dirtyParts_ = QRegion();
    }
    return scene_;
}

void CTesselView::PaintFeedback(QPainter& p) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The origin is rounded just as the scene renderer rounds it, so feedback lines up with the
    // shapes to the pixel.
    p.translate(std::lround(geometry_.originX), std::lround(geometry_.originY));
    p.setBrush(Qt::NoBrush);
    for (const tools::FeedbackFigure& f : feedback_.figures) {
        p.setPen(FeedbackQPen(f.pen));
        QPolygon points;
        for (const tools::ViewPoint& v : f.points)
            points << QPoint(v.x, v.y);
        using K = tools::FeedbackFigure::Kind;
        // The box below reads the first point, so a figure without points must be skipped.
        if (points.isEmpty())
            continue;
        // The first two points are opposite corners in either order; a single point makes a box of
        // one pixel. Lines and polylines use the points themselves.
        const QRect box = points.size() >= 2 ? QRect(points[0], points[1]).normalized() : QRect(points[0], QSize(1, 1));
        switch (f.kind) {
        case K::Rectangle: p.drawRect(box); break;
        case K::Ellipse: p.drawEllipse(box); break;
        case K::Line:
            if (points.size() >= 2)
                p.drawLine(points[0], points[1]);
            break;
        case K::Polyline: p.drawPolyline(points); break;
        case K::ClosedPolyline: p.drawPolygon(points); break;
        case K::FilledSquare: p.fillRect(box, p.pen().color()); break;
        }
    }
    p.restore();
}

void CTesselView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (previewing_ && scene_.size() == size()) {
        // A wheel step: the last scene scaled about the step's point until
        // the wheel rests.
        const double k = geometry_.PixelsPerMm() / previewFrom_.PixelsPerMm();
        p.fillRect(event->rect(), kViewBackground);
        p.save();
        // Puts the old origin on the new one after scaling. With an old origin of 100, a new one
        // of 50 and k = 1.5, the shift is 50 - 150 = -100, and old pixel 100 lands at -100 + 150 =
        // 50.
        p.translate(geometry_.originX - previewFrom_.originX * k, geometry_.originY - previewFrom_.originY * k);
        p.scale(k, k);
        p.drawImage(0, 0, scene_);
        p.restore();
    } else {
        const QImage& scene = SceneImage();
        // A frozen view may hold an image from before a resize; the background is shown in its
        // place.
        if (scene.size() == size())
            p.drawImage(event->rect(), scene, event->rect());
        else
            p.fillRect(event->rect(), kViewBackground);
    }
    if (trail_.size() == size())
        p.drawImage(event->rect(), trail_, event->rect());
    const bool frozen = frozen_ && frozen_();
    // The tool draws on top of the scene at each paint, so its marks never enter the cached image.
    if (tools::ToolEvents* tool = CurrentTool(); tool != nullptr && !frozen && geometry_.Usable()) {
        p.save();
        p.translate(std::lround(geometry_.originX), std::lround(geometry_.originY));
        // The visible area is given in the painter's moved space, where the view origin is at
        // zero.
        QtCanvas canvas(p, bitmaps_, QRectF(rect()).translated(-geometry_.originX, -geometry_.originY));
        tool->onDraw(*this, canvas);
        p.restore();
    }
    PaintFeedback(p);
}

void CTesselView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The table range is passed along with the new size; the whole scene is then rendered again.
    geometry_.Resize(width(), height(), g_SysConfig.WorkBench.RangeX, g_SysConfig.WorkBench.RangeY);
    GeometryChanged();
}

void CTesselView::wheelEvent(QWheelEvent* event)
{
    EndNudgeRun();
    event->accept();
    // During a capture the wheel does nothing, and its angle isn't collected for later.
    if (capture_)
        return;
    // Fine wheels send parts of a step, which add up here: three turns of a third of kWheelStep
    // make one zoom. The remainder is kept for the next event.
    wheelAngle_ += event->angleDelta().y();
    const int x = static_cast<int>(event->position().x()), y = static_cast<int>(event->position().y());
    // Kept because WheelZoom changes geometry_, while the image still shows the view before the
    // step.
    const ViewGeometry before = geometry_;
    bool zoomed = false;
    // One event may carry several steps; each zooms about the same pointer position.
    while (std::abs(wheelAngle_) >= kWheelStep) {
        const bool in = wheelAngle_ > 0;
        wheelAngle_ += in ? -kWheelStep : kWheelStep;
        WheelZoom(in, x, y);
        zoomed = true;
    }
    if (zoomed && !sceneDirtyBeforeWheel(before)) {
        // Later steps of a run keep the first geometry, as scene_ is still the image rendered for
        // it.
        if (!previewing_)
            previewFrom_ = before;
        previewing_ = true;
        wheelRest_.start();
    }
}

bool CTesselView::sceneDirtyBeforeWheel(const ViewGeometry& before) const
{
    // The scene stands for `before` (or for an earlier preview) only when it
    // was rendered for it.
    return scene_.size() != size() || (!previewing_ && sceneGeometry_ != before);
}

void CTesselView::mousePressEvent(QMouseEvent* event)
{
    EndNudgeRun();
    setFocus(Qt::MouseFocusReason);
    const tools::ViewPoint p = geometry_.ClientToView(event->position().x(), event->position().y());
    // The tool is looked up at each event, since a handler may switch tools; with none set the
    // press only takes the focus and ends the nudge run.
    tools::ToolEvents* tool = CurrentTool();
    if (tool == nullptr)
        return;
    if (event->button() == Qt::LeftButton)
        tool->onLButtonDown(*this, ModsOf(*event, event->buttons()), p);
    else if (event->button() == Qt::RightButton)
        tool->onRButtonDown(*this, ModsOf(*event, event->buttons()), p);
}

void CTesselView::mouseDoubleClickEvent(QMouseEvent* event)
{
    EndNudgeRun();
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends this in place of the second press, so the tool sees down, up, double click, up.
    if (tools::ToolEvents* tool = CurrentTool())
        tool->onLButtonDblClk(*this, ModsOf(*event, event->buttons()),
                              geometry_.ClientToView(event->position().x(), event->position().y()));
}

void CTesselView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (tools::ToolEvents* tool = CurrentTool())
        tool->onLButtonUp(*this, ModsOf(*event, event->buttons()),
                          geometry_.ClientToView(event->position().x(), event->position().y()));
}

void CTesselView::mouseMoveEvent(QMouseEvent* event)
{
    tools::ViewPoint p = geometry_.ClientToView(event->position().x(), event->position().y());
    if (tools::ToolEvents* tool = CurrentTool()) {
        // During a capture the tool isn't asked, so a drag keeps the cursor it began with.
        if (!capture_)
            tool->onSetCursor(*this);
        tool->onMouseMove(*this, ModsOf(*event, event->buttons()), p);
    }
    if (position_) {
        const double s = drawScale();
        // View y grows downwards and the reported y upwards, hence the sign: at a scale of 0.5 the
        // view point (40, -20) is reported as (20, 10).
        position_(p.x * s, -p.y * s);
    }
}

void CTesselView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    AskToolCursor();
}

void CTesselView::AskToolCursor()
{
    if (tools::ToolEvents* tool = CurrentTool())
        tool->onSetCursor(*this);
    else
        unsetCursor();
}

bool CTesselView::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && capture_) {
        capture_ = false; // as a capture lost to another window
        clearFeedback();
    }
    return QWidget::event(event);
}

// Guards the pick tool's own keys. Nudge and DeleteSelection use g_Selection without a test of
// their own and rely on this one.
bool CTesselView::PickKeysApply() const
{
    return toolSet_->CurrentId() == tools::TOOL_PICK && g_Selection != nullptr && !g_Selection->IsEmpty() && !capture_;
}

// Moves the selection by one step. A run of arrow presses makes a single undo record, taken before
// the first move so that it holds the old places. Other keys, clicks and the wheel call
// EndNudgeRun.
void CTesselView::Nudge(float dx, float dy)
{
    if (!nudgeRun_) {
        g_UndoHistory.RecordList(&g_Selection->GetChildren(), UNDO_CHANGED);
        nudgeRun_ = true;
    }
    g_Selection->Offset(dx, dy);
    SetActiveDocumentModified(1);
    Redraw();
    Changed();
}

void RemoveSelectedFromDrawing()
{
    for (POSITION pos = g_ShapeList->GetHeadPosition(); pos != nullptr;) {
        // GetNext moves `pos` on before the node is removed, so the walk never continues from a
        // removed node. The shapes are only taken off the list here, not deleted.
        const POSITION at = pos;
        if (CShapeList::GetNext(pos)->IsSelected() != 0)
            g_ShapeList->RemoveAt(at);
    }
}

void CTesselView::DeleteSelection()
{
    // Recorded while the shapes still stand in the drawing, so Undo puts
    // each back at its place.
    g_UndoHistory.RecordList(&g_Selection->GetChildren(), UNDO_DELETED);
    RemoveSelectedFromDrawing();
    // The pointers are copied first because the next call empties the selection's list. The shapes
    // are deleted only when neither the drawing nor the selection still lists them.
    std::vector<CShape*> doomed(g_Selection->GetChildren().begin(), g_Selection->GetChildren().end());
    g_Selection->RemoveAllChildren();
    for (CShape* shape : doomed)
        delete shape;
    Redraw();
    Changed();
}

void CTesselView::keyPressEvent(QKeyEvent* event)
{
    const tools::Key key = KeyOf(event->key());
    // Ctrl isn't an arrow, so pressing it to change the step size also ends the run, and the next
    // nudge makes its own undo record.
    if (!IsArrow(key))
        EndNudgeRun();
    if (PickKeysApply()) {
        // With Ctrl held a nudge is a fortieth of the normal step.
        const float step = ctrlHeld_ ? 0.025f : 1.0f;
        switch (key) {
        case tools::Key::Ctrl: ctrlHeld_ = true; break;
        case tools::Key::Esc:
            g_Selection->RemoveAllChildren();
            Redraw();
            Changed();
            break;
        case tools::Key::Space:
            if (pickSpace_)
                pickSpace_();
            break;
        case tools::Key::Left: Nudge(-step, 0.0f); break;
        // Up lessens y, since y grows downwards in the drawing as on screen.
        case tools::Key::Up: Nudge(0.0f, -step); break;
        case tools::Key::Right: Nudge(step, 0.0f); break;
        case tools::Key::Down: Nudge(0.0f, step); break;
        case tools::Key::Delete: DeleteSelection(); break;
        default: break;
        }
    } else if (toolSet_->CurrentId() == tools::TOOL_DEFINE_CUT_ROUTE && key == tools::Key::Space && g_Selection != nullptr &&
               !g_Selection->IsEmpty() && !capture_) {
        if (cutRouteSpace_)
            cutRouteSpace_();
    }
    // Esc stops the simulation and any animation whichever tool is current, in addition to
    // clearing a pick selection above.
    if (key == tools::Key::Esc) {
        StopSimulation();
        if (stopAnimation_)
            stopAnimation_();
    }
    // The tool gets every key, even one handled above. It is looked up only now because a hook may
    // have changed it. A held key that repeats is passed as 2, a first press as 1.
    if (tools::ToolEvents* tool = CurrentTool())
        tool->onKeyDown(*this, key, event->isAutoRepeat() ? 2 : 1, ModsOf(*event));
    event->accept();
}

void CTesselView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control && PickKeysApply())
        ctrlHeld_ = false;
    QWidget::keyReleaseEvent(event);
}
