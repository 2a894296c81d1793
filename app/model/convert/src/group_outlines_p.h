// The outlines of one import group, object by object: which object
// continues the open outline, which begins a new one and which closes it.
#pragma once

#include "path2d/path.h"
#include "rings/path_ring.h"

#include <vector>

namespace convert_detail {

class GroupOutlines {
public:
    // Adds one object of the group in ring order.
    void Add(const PathObject& object);
    // The outlines made, in the order they were begun; those of fewer than
    // two points are left out.
    std::vector<qm::Path> Take();

private:
    void AddPolyline(const PathObject& object);
    void AddBezier(const PathObject& object);
    void AddArc(const PathObject& object);
    void AddEllipse(const PathObject& object);

    bool Continues(qm::PointF start) const;
    // A new open outline whose figure starts at `start`.
    qm::Path& Begin(qm::PointF start);
    // An outline of its own that nothing continues; afterwards no outline is open.
    void AddPiece(qm::Path piece);
    // Adds the cubics in points_ to the open outline (points_ starts where it
    // stands) and closes it when they end at the figure's start.
    void AppendBeziers(bool continuing);
    // A curve of cubics that continues the open outline or begins a new one.
    void AddCurve(const qm::Path& curve);

    std::vector<qm::Path> outlines_;
    bool open_ = false;            // the last outline is open and may be continued
    std::size_t figurePoints_ = 0; // points of the open outline's last figure
    qm::PointF end_{};             // where the last object ended
    qm::PointF start_{};           // where the open figure started
    std::vector<qm::PointF> points_; // scratch
};

} // namespace convert_detail
