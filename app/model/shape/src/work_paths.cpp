// Turns the planned pieces into PathObjects of straight segments.
#include "shape/work_paths.h"

#include "services/message_sink.h"
#include "shape/shape.h"
#include "work_path_plan_p.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// One work-path object being built: its segments, its box and its end.
class ObjectBuilder {
public:
    // The box starts as the single point `at`, so it is valid before the first Widen.
    explicit ObjectBuilder(qm::PointF at) : object_(new PathObject), end_(at)
    {
        object_->kind = PATH_POLYLINE;
        object_->minX = object_->maxX = at.x;
        object_->minY = object_->maxY = at.y;
    }
    // Frees an object that was not handed over, such as one left without segments. Finish leaves
    // null here, so the ring's object is no longer held.
    ~ObjectBuilder() { FreePathObjects(object_); }
    // A copy would free the same object a second time.
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    bool HasSegments() const { return object_->segments != nullptr; }
    qm::PointF End() const { return end_; }

    // Segment does not do this, so whoever adds segments must widen the box as well.
    void Widen(qm::PointF p)
    {
        object_->minX = std::min<double>(object_->minX, p.x);
        object_->minY = std::min<double>(object_->minY, p.y);
        object_->maxX = std::max<double>(object_->maxX, p.x);
        object_->maxY = std::max<double>(object_->maxY, p.y);
    }

    // A segment from -> to, unless the two are equal.
    void Segment(qm::PointF from, qm::PointF to)
    {
        // Dropping zero-length segments also lets callers join pieces without first testing
        // whether they already touch.
        if (from == to)
            return;
        auto* segment = new PathSegment;
        segment->startX = from.x;
        segment->startY = from.y;
        segment->endX = to.x;
        segment->endY = to.y;
        AppendPathSegment(&object_->segments, segment);
        end_ = to;
    }

    // A piece joined from the current end, every point widening the box.
    void Piece(const std::vector<qm::PointF>& points)
    {
        // The first point is joined to wherever the object ends now; a piece that begins there
        // adds no joining segment. An empty piece changes nothing.
        for (std::size_t i = 0; i < points.size(); ++i) {
            Widen(points[i]);
            Segment(i == 0 ? end_ : points[i - 1], points[i]);
        }
    }

    // Hands a non-empty object to the ring.
    void Finish(PathObject** ring)
    {
        // After the handover object_ is null, so the builder must not be asked or extended again.
        if (HasSegments())
            AppendPathObject(ring, std::exchange(object_, nullptr));
    }

private:
    PathObject* object_;
    qm::PointF end_;
};

// The figure's object, or none when it has no segments at its close.
std::unique_ptr<ObjectBuilder> FigureObject(const FlatFigure& figure, const std::vector<qm::PointF>* leadIn)
{
    // Needs at least one point in the figure.
    const qm::PointF start = figure.points.front();
    auto object = std::make_unique<ObjectBuilder>(start);
    // The lead-in goes in before the outline, because segments are kept in cutting order.
    if (leadIn != nullptr && !leadIn->empty()) {
        for (std::size_t i = 0; i < leadIn->size(); ++i) {
            object->Widen((*leadIn)[i]);
            if (i > 0)
                object->Segment((*leadIn)[i - 1], (*leadIn)[i]);
        }
        // Adds nothing when the lead-in already ends on the start, as LeadInPoints arranges.
        object->Segment(leadIn->back(), start);
    }
    for (std::size_t k = 1; k < figure.points.size(); ++k) {
        object->Widen(figure.points[k]);
        object->Segment(figure.points[k - 1], figure.points[k]);
    }
    if (figure.closed) {
        // A closed figure whose points all coincide gives no object; a lead-in with any length
        // counts as segments and keeps it.
        if (!object->HasSegments())
            return nullptr;
        // Draws the closing edge, or nothing when the points already repeat the start.
        object->Segment(object->End(), start);
    }
    return object;
}

} // namespace

PathObject* BuildShapeWorkPaths(const CShape& shape, float flatness)
{
    const WorkPathPlan plan = PlanWorkPaths(shape, flatness);
    // The plan then has no figures, so the loop below is skipped and the result is null.
    if (plan.gapTooLong)
        ShowFixedMessage(kGapTooLongText, kGapTooLongCaption);

    PathObject* ring = nullptr;
    for (std::size_t f = 0; f < plan.figures.size(); ++f) {
        // A single figure is both first and last and takes all the pieces.
        const bool first = f == 0, last = f + 1 == plan.figures.size();
        auto object = FigureObject(plan.figures[f], first && plan.leads ? &plan.leadIn : nullptr);
        if (!object)
            continue;
        // The overlap must come before the lead-out, which begins where the overlap ends.
        if (last && plan.leads) {
            object->Piece(plan.overlap);
            object->Piece(plan.leadOut);
        }
        object->Finish(&ring);
    }
    return ring;
}
