/*
 * Checks that copying a ring of objects or segments makes a deep copy, and that releasing a ring
 * frees what hangs below it. The copy test builds a mixed source ring, copies it, then changes and
 * frees the source before it compares the copy with a snapshot. The comparison walks both rings in
 * step, first the objects and then the segments of each pair. The release test relies on a leak
 * checker, since it makes no assertion of its own.
 */
#include "ring_fixture.h"

#include <cstring>
#include <vector>

using rings_test::object;
using rings_test::walkRing;

namespace {

// Three objects of different kinds, one of them without segments.
PathObject* sampleRing()
{
    PathObject* head = nullptr;
    PathObject* poly = object({{0, 0, 1, 0}, {1, 0, 1, 1}});
    poly->closed = 1;
    poly->minX = -1;
    poly->maxY = 7;
    // A non-zero pattern, so that the memcmp in expectDeepCopy shows a copy that leaves these
    // bytes out.
    std::memset(poly->reserved, 0xA5, sizeof poly->reserved);
    poly->reservedWord = 42;
    poly->segments->runFlag = 1;
    poly->segments->startLevel = 10;
    poly->segments->endLevel = 200;
    AppendPathObject(&head, poly);
    PathObject* ellipse = object({{0, 0, 4, 2}}, PATH_ELLIPSE);
    ellipse->rotation = 30;
    ellipse->segments->startAngle = 15;
    ellipse->segments->sweep = -90;
    AppendPathObject(&head, ellipse);
    AppendPathObject(&head, object({}, PATH_BEZIER));
    return head;
}

// Compares the values but not the links, which must differ between two separate rings.
void expectSameContent(const PathSegment* a, const PathSegment* b)
{
    EXPECT_EQ(a->runFlag, b->runFlag);
    EXPECT_EQ(a->startLevel, b->startLevel);
    EXPECT_EQ(a->endLevel, b->endLevel);
    EXPECT_EQ(a->startX, b->startX);
    EXPECT_EQ(a->startY, b->startY);
    EXPECT_EQ(a->startAngle, b->startAngle);
    EXPECT_EQ(a->endX, b->endX);
    EXPECT_EQ(a->endY, b->endY);
    EXPECT_EQ(a->sweep, b->sweep);
}

// Checks `copy` against `source` field by field, sharing no record.
void expectDeepCopy(PathObject* source, PathObject* copy, std::size_t count)
{
    std::vector<PathObject*> src, dst;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(walkRing(source, count, &src));
    ASSERT_TRUE(walkRing(copy, count, &dst));
    for (std::size_t i = 0; i < count; ++i) {
        const PathObject* a = src[i];
        const PathObject* b = dst[i];
        EXPECT_NE(a, b);
        EXPECT_EQ(a->closed, b->closed);
        EXPECT_EQ(a->kind, b->kind);
        EXPECT_EQ(a->minX, b->minX);
        EXPECT_EQ(a->minY, b->minY);
        EXPECT_EQ(a->rotation, b->rotation);
        EXPECT_EQ(a->maxX, b->maxX);
        EXPECT_EQ(a->maxY, b->maxY);
        EXPECT_EQ(0, std::memcmp(a->reserved, b->reserved, sizeof a->reserved));
        EXPECT_EQ(a->reservedWord, b->reservedWord);
        std::vector<PathSegment*> sa, sb;
        // The count comes from the source, so walkRing fails if the copy has more or fewer
        // segments. For the object without segments n is 0, and the copy's segment pointer must
        // then be null.
        const std::size_t n = rings_test::countRing(a->segments);
        ASSERT_TRUE(walkRing(a->segments, n, &sa));
        ASSERT_TRUE(walkRing(b->segments, n, &sb));
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_NE(sa[k], sb[k]);
            expectSameContent(sa[k], sb[k]);
        }
    }
}

TEST(RingCopyTest, NullRingGivesNullCopy)
{
    // The out pointers start at stack records, so a null afterwards proves that the copy functions
    // wrote them.
    PathSegment stale;
    PathSegment* segs = &stale;
    CopyPathSegments(nullptr, &segs);
    EXPECT_EQ(segs, nullptr);
    PathObject staleObject;
    PathObject* objs = &staleObject;
    CopyPathObjects(nullptr, &objs);
    EXPECT_EQ(objs, nullptr);
}

// A copy shares nothing with its source: changing or freeing the source
// leaves the copy whole, and the copy frees cleanly on its own.
TEST(RingCopyTest, CopyIsDeep)
{
    PathObject* source = sampleRing();
    PathObject* copy = nullptr;
    CopyPathObjects(source, &copy);
    expectDeepCopy(source, copy, 3);

    // The source is gone by the time of the last comparison, so a copy of the copy, taken before
    // the changes, stands in for it.
    PathObject* snapshot = nullptr;
    CopyPathObjects(copy, &snapshot);
    source->kind = PATH_ARC;
    source->segments->startX = 99;
    AppendPathSegment(&source->next->segments, rings_test::segment(5, 5, 6, 6));
    FreePathObjects(source);
    expectDeepCopy(snapshot, copy, 3);

    PathSegment* segCopy = nullptr;
    CopyPathSegments(copy->segments, &segCopy);
    ASSERT_TRUE(walkRing(segCopy, 2));
    // The second record is compared, so the copy must have got past the head.
    expectSameContent(copy->segments->next, segCopy->next);
    FreePathSegments(segCopy);
    FreePathObjects(copy);
    FreePathObjects(snapshot);
}

// Release runs under the leak checker of the sanitizer build: every record
// owned by a layer ring must go.
TEST(RingReleaseTest, FreesEverythingOwnedAndToleratesNull)
{
    FreePathSegments(nullptr);
    FreePathObjects(nullptr);
    FreePathLayers(nullptr);

    // The filled layer sits between two that are given no objects, so the release has to carry on
    // past both kinds.
    PathLayer* layers = nullptr;
    AppendPathLayer(&layers, new PathLayer);
    auto* full = new PathLayer;
    full->objects = sampleRing();
    AppendPathLayer(&layers, full);
    AppendPathLayer(&layers, new PathLayer);
    FreePathLayers(layers);

    // This layer never went through AppendPathLayer, so its links are as construction left them.
    auto* single = new PathLayer;
    single->objects = object({{1, 1, 1, 1}});
    FreePathLayers(single);
}

} // namespace
