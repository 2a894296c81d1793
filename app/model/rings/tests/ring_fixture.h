// Builders and a ring checker for the ring tests.
#pragma once

#include "rings/path_ring.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace rings_test {

inline PathSegment* segment(double x0, double y0, double x1, double y1)
{
    auto* s = new PathSegment;
    s->startX = x0;
    s->startY = y0;
    s->endX = x1;
    s->endY = y1;
    return s;
}

struct Line {
    double x0, y0, x1, y1;
};

inline PathObject* object(std::initializer_list<Line> lines, std::int32_t kind = PATH_POLYLINE)
{
    auto* o = new PathObject;
    o->kind = kind;
    for (const Line& l : lines)
        AppendPathSegment(&o->segments, segment(l.x0, l.y0, l.x1, l.y1));
    return o;
}

// Number of records met walking forward from the head.
template <typename T>
std::size_t countRing(const T* head)
{
    std::size_t n = 0;
    for (const T* r = head; r != nullptr && (n == 0 || r != head); r = r->next)
        ++n;
    return n;
}

// Records of a ring in walk order, or a failure when the ring is not well
// formed: head and tail linked, every next's prev pointing back, the walk
// back at the head after `expected` steps both ways.
template <typename T>
::testing::AssertionResult walkRing(T* head, std::size_t expected, std::vector<T*>* records = nullptr)
{
    std::vector<T*> seen;
    if (head == nullptr) {
        if (expected == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "null ring, expected " << expected << " records";
    }
    T* r = head;
    do {
        if (seen.size() == expected)
            return ::testing::AssertionFailure() << "walk not back at the head after " << expected;
        if (r->next == nullptr || r->next->prev != r)
            return ::testing::AssertionFailure() << "broken link after record " << seen.size();
        seen.push_back(r);
        r = r->next;
    } while (r != head);
    if (seen.size() != expected)
        return ::testing::AssertionFailure() << "ring of " << seen.size() << ", expected " << expected;
    if (head->prev != seen.back())
        return ::testing::AssertionFailure() << "tail is not the head's previous record";
    std::size_t back = 0;
    r = head;
    do {
        r = r->prev;
        ++back;
    } while (r != head && back <= expected);
    if (back != expected)
        return ::testing::AssertionFailure() << "backward walk of " << back;
    if (records != nullptr)
        *records = seen;
    return ::testing::AssertionSuccess();
}

} // namespace rings_test
