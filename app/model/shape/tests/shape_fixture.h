// Paths, work-path segments and global state for the shape tests.
#pragma once

#include "layers/layer_notifications.h"
#include "layers/layer_table.h"
#include "path2d/path.h"
#include "rings/path_ring.h"
#include "services/array_copy_preview.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/project_file_version.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Globals back at their start values around every test.
class ShapeTest : public ::testing::Test {
protected:
    // Running the reset on both sides means a test starts from known globals even after one that
    // changed them, and leaves none of its own changes behind.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        g_DrawScale = 1.0;
        g_ShapeList = nullptr;
        g_ProjectFileVersion = PROJECT_FILE_MAGIC;
        g_NextArrayGroup = 1;
        g_ArrayCopyPreview = {};
        ResetAllSettingsToDefaults();
        NoteDocumentLayersEmptied();
        TakeLayerRefusals();
    }
};

inline qm::Path Polyline(std::vector<qm::PointF> points, bool closed)
{
    qm::Path path;
    path.AddLines(points);
    if (closed)
        path.CloseFigure();
    return path;
}

// The 10 mm square: four stored corners, or five with the start repeated.
inline qm::Path Square(float x, float y, float side, bool repeatStart)
{
    if (!repeatStart) {
        qm::Path path;
        path.AddRectangle({x, y, side, side});
        return path;
    }
    // Closing a figure whose last point already equals its first adds a closing edge of zero
    // length, which a work path has to leave out.
    return Polyline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}}, true);
}

struct Seg {
    double x1, y1, x2, y2;
    double Length() const { return std::hypot(x2 - x1, y2 - y1); }
};

// Walks the circular next links until it is back at the given node, so the do-while visits that
// node before comparing. A null ring gives an empty vector. The pointers are borrowed and die with
// the ring.
inline std::vector<const PathObject*> Objects(const PathObject* ring)
{
    std::vector<const PathObject*> out;
    if (ring == nullptr)
        return out;
    const PathObject* o = ring;
    do {
        out.push_back(o);
        o = o->next;
    } while (o != ring);
    return out;
}

// Walks the circular segment list in the same way. The object must not be null, but it may have no
// segments. The coordinates are copied, so the result outlives the ring.
inline std::vector<Seg> Segments(const PathObject* object)
{
    std::vector<Seg> out;
    const PathSegment* head = object->segments;
    if (head == nullptr)
        return out;
    const PathSegment* s = head;
    do {
        out.push_back({s->startX, s->startY, s->endX, s->endY});
        s = s->next;
    } while (s != head);
    return out;
}

inline double TotalLength(const std::vector<Seg>& segs)
{
    double sum = 0.0;
    for (const Seg& s : segs)
        sum += s.Length();
    return sum;
}

// Each segment starts where the one before ended, and none has zero length.
inline ::testing::AssertionResult ContiguousWithoutZeroSegments(const std::vector<Seg>& segs)
{
    for (std::size_t i = 0; i < segs.size(); ++i) {
        // Both comparisons are exact, so a gap of one rounding step fails too. The first segment
        // has no predecessor to meet.
        if (segs[i].x1 == segs[i].x2 && segs[i].y1 == segs[i].y2)
            return ::testing::AssertionFailure() << "zero-length segment " << i;
        if (i > 0 && (segs[i].x1 != segs[i - 1].x2 || segs[i].y1 != segs[i - 1].y2))
            return ::testing::AssertionFailure() << "gap before segment " << i << " at (" << segs[i].x1 << ", "
                                                 << segs[i].y1 << ")";
    }
    return ::testing::AssertionSuccess();
}

// The distance from p to the nearest segment.
inline double DistanceToPath(const std::vector<Seg>& segs, double px, double py)
{
    // With no segments the result stays infinite, so a "further than" check passes and a "nearer
    // than" check fails.
    double best = INFINITY;
    for (const Seg& s : segs) {
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
        const double len2 = dx * dx + dy * dy;
        // Projects p onto the line and clamps to the segment's ends; a zero-length segment counts
        // as its start. For (0,10)-(0,3) and p (0,1.5), t is 59.5 / 49 = 1.21, clamped to 1,
        // giving distance 1.5 from (0,3).
        double t = len2 > 0 ? ((px - s.x1) * dx + (py - s.y1) * dy) / len2 : 0.0;
        t = std::fmax(0.0, std::fmin(1.0, t));
        best = std::fmin(best, std::hypot(s.x1 + t * dx - px, s.y1 + t * dy - py));
    }
    return best;
}

// Frees the ring when the scope ends, also when an ASSERT returns early. It must not be copied,
// since two owners would free the same ring.
struct RingOwner {
    PathObject* ring = nullptr;
    ~RingOwner() { FreePathObjects(ring); }
};
