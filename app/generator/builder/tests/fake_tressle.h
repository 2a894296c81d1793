// A recording stand-in for the path library: ordering leaves the ring as it
// is; hole points are the start of every object; scan lines are one
// horizontal segment per call. Results stay in a slot until release, as the
// library's do.
#pragma once

#include "builder/tressle_calls.h"
#include "rings/path_ring.h"

#include <string>
#include <vector>

namespace fake_tressle {

// One recorded library call. The image call takes no ring, so its objects and segments stay 0.
struct Call {
    std::string name;
    std::vector<double> args; // the scalar arguments in order
    int objects = 0;          // objects of the ring passed in
    int segments = 0;         // their segments
};

inline std::vector<Call> g_calls;
inline int g_releases = 0;
// The result of the last engrave or hole call, held until Release. The two engrave calls overwrite
// it, so one result has to be released before the next is asked for.
inline PathObject* g_slot = nullptr;

// Adds to the totals in call and does not clear them, so it needs a fresh Call. Both rings are
// circular: each walk takes a step before it compares with its start, so a ring of one object
// counts as 1.
inline void Count(const PathObject* ring, Call& call)
{
    if (ring == nullptr)
        return;
    const PathObject* o = ring;
    do {
        ++call.objects;
        if (const PathSegment* head = o->segments) {
            const PathSegment* s = head;
            do {
                ++call.segments;
                s = s->next;
            } while (s != head);
        }
        o = o->next;
    } while (o != ring);
}

inline PathObject* Line(double y)
{
    auto* object = new PathObject;
    auto* s = new PathSegment;
    s->startX = 0;
    s->startY = y;
    s->endX = 5;
    s->endY = y;
    AppendPathSegment(&object->segments, s);
    return object;
}

// Returns the caller's own ring and leaves the slot alone, so no Release belongs to this call.
inline PathObject* Optimize(PathObject** ring, std::int32_t optimize, std::int32_t innerToOuter, std::int32_t autoStart,
                            std::int32_t gapOptimize, std::int32_t startSide, double bandHeight, double startX,
                            double startY)
{
    Call call{"optimize", {double(optimize), double(innerToOuter), double(autoStart), double(gapOptimize),
                           double(startSide), bandHeight, startX, startY}};
    Count(*ring, call);
    g_calls.push_back(call);
    return *ring;
}

inline PathObject* ImageEngrave(EngraveImage, std::int32_t doubleDir, std::int32_t engraveDir, double lineStep,
                                double levelStep, double reverseOffset)
{
    g_calls.push_back({"image", {double(doubleDir), double(engraveDir), lineStep, levelStep, reverseOffset}});
    // The height tells the results apart: y = 1 here, y = 2 from VectorEngrave.
    g_slot = Line(1.0);
    return g_slot;
}

inline PathObject* VectorEngrave(PathObject* ring, std::int32_t doubleDir, std::int32_t engraveDir, double lineStep,
                                 double levelStep, double reverseOffset)
{
    Call call{"engrave", {double(doubleDir), double(engraveDir), lineStep, levelStep, reverseOffset}};
    Count(ring, call);
    g_calls.push_back(call);
    g_slot = Line(2.0);
    return g_slot;
}

// Makes one zero-length segment for each object, so 2 objects give 2 points. The ring must not be
// null and each object needs a segment, as both are read unchecked. Points are appended to
// whatever the slot holds.
inline PathObject* HiPoint(PathObject* ring, double spacing)
{
    Call call{"holes", {spacing}};
    Count(ring, call);
    g_calls.push_back(call);
    const PathObject* o = ring;
    do {
        const PathSegment* s = o->segments;
        auto* point = new PathObject;
        auto* seg = new PathSegment;
        seg->startX = seg->endX = s->startX;
        seg->startY = seg->endY = s->startY;
        AppendPathSegment(&point->segments, seg);
        AppendPathObject(&g_slot, point);
        o = o->next;
    } while (o != ring);
    return g_slot;
}

inline void Release()
{
    ++g_releases;
    FreePathObjects(g_slot);
    g_slot = nullptr;
}

inline const TressleCalls kCalls{&Optimize, &ImageEngrave, &VectorEngrave, &HiPoint, &Release};

inline void Reset()
{
    g_calls.clear();
    g_releases = 0;
    // Frees what a test left in the slot, but counts as a release itself, hence the zeroing after
    // it.
    Release();
    g_releases = 0;
}

} // namespace fake_tressle
