/*
 * Checks the functions that link records into rings: appending one record, prepending an object
 * and splicing two object rings. The append test is written once and runs for segments, objects
 * and layers, with Ops mapping each type to its own functions and to a field used as an id. The
 * object tests build small rings from lists of numbers and read the numbers back in walk order.
 * After each change walkRing checks the links in both directions, so a wrong prev pointer fails as
 * well as a wrong order.
 */
#include "ring_fixture.h"

#include <vector>

using rings_test::walkRing;

namespace {

// One record type with its append, release and a field to tell records apart.
template <typename T>
struct Ops;

template <>
struct Ops<PathSegment> {
    static void append(PathSegment** h, PathSegment* r) { AppendPathSegment(h, r); }
    static void release(PathSegment* h) { FreePathSegments(h); }
    // The id goes into a 16-bit field, so test ids must stay within its range.
    static void setId(PathSegment* r, int id) { r->startLevel = static_cast<std::int16_t>(id); }
    static int id(const PathSegment* r) { return r->startLevel; }
};

template <>
struct Ops<PathObject> {
    static void append(PathObject** h, PathObject* r) { AppendPathObject(h, r); }
    static void release(PathObject* h) { FreePathObjects(h); }
    // The kind only serves as a label here, so the ids need not be real object kinds.
    static void setId(PathObject* r, int id) { r->kind = id; }
    static int id(const PathObject* r) { return r->kind; }
};

template <>
struct Ops<PathLayer> {
    static void append(PathLayer** h, PathLayer* r) { AppendPathLayer(h, r); }
    static void release(PathLayer* h) { FreePathLayers(h); }
    static void setId(PathLayer* r, int id) { r->layer = static_cast<std::int16_t>(id); }
    static int id(const PathLayer* r) { return r->layer; }
};

// Has no state of its own; it exists so that the typed suite can be instantiated for each record
// type.
template <typename T>
class RingAppendTest : public ::testing::Test {};

using RecordTypes = ::testing::Types<PathSegment, PathObject, PathLayer>;
TYPED_TEST_SUITE(RingAppendTest, RecordTypes);

// Appending to empty, one-record and longer rings keeps the ring whole and
// puts each new record at the tail.
TYPED_TEST(RingAppendTest, AppendsAtTheTail)
{
    using O = Ops<TypeParam>;
    // The three sizes cover an append to an empty ring, to a single record linked to itself, and
    // to a longer ring.
    for (int size : {1, 2, 5}) {
        TypeParam* head = nullptr;
        for (int i = 0; i < size; ++i) {
            auto* r = new TypeParam;
            r->prev = nullptr; // links are overwritten
            r->next = nullptr;
            O::setId(r, i);
            O::append(&head, r);
            // Checked after each append, so a failure points to the step that broke the ring.
            ASSERT_TRUE(walkRing(head, static_cast<std::size_t>(i + 1)));
            // The tail has no pointer of its own: it is the record before the head.
            EXPECT_EQ(head->prev, r);
        }
        std::vector<TypeParam*> records;
        ASSERT_TRUE(walkRing(head, static_cast<std::size_t>(size), &records));
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(O::id(records[static_cast<std::size_t>(i)]), i);
        O::release(head);
    }
    O::release(nullptr);
}

// Reads the ids that objectRing stored in minX. EXPECT is used because ASSERT cannot stand in a
// function that returns a value; after a failed walk the list stays empty.
std::vector<double> objectIds(PathObject* head, std::size_t expected)
{
    std::vector<PathObject*> records;
    EXPECT_TRUE(walkRing(head, expected, &records));
    std::vector<double> ids;
    for (PathObject* o : records)
        ids.push_back(o->minX);
    return ids;
}

// An empty list gives a null head. The caller owns the ring.
PathObject* objectRing(std::initializer_list<double> ids)
{
    PathObject* head = nullptr;
    for (double id : ids) {
        auto* o = new PathObject;
        o->minX = id;
        AppendPathObject(&head, o);
    }
    return head;
}

TEST(PrependPathObjectTest, NewObjectBecomesHead)
{
    PathObject* head = nullptr;
    PrependPathObject(&head, objectRing({1}));
    EXPECT_EQ(objectIds(head, 1), (std::vector<double>{1}));

    PathObject* three = objectRing({1, 2, 3});
    // The head pointer itself must move to the new object, which is why its address is passed.
    PrependPathObject(&three, objectRing({0}));
    EXPECT_EQ(objectIds(three, 4), (std::vector<double>{0, 1, 2, 3}));
    FreePathObjects(head);
    FreePathObjects(three);
}

TEST(AppendPathObjectsTest, SplicesSecondRingAtTheTail)
{
    PathObject* head = nullptr;
    PathObject* second = objectRing({1, 2});
    // With an empty destination, the second ring becomes the whole ring and its head is returned.
    EXPECT_EQ(AppendPathObjects(&head, second), second);
    EXPECT_EQ(head, second);
    EXPECT_EQ(objectIds(head, 2), (std::vector<double>{1, 2}));

    PathObject* first = head;
    EXPECT_EQ(AppendPathObjects(&head, nullptr), first);
    EXPECT_EQ(objectIds(head, 2), (std::vector<double>{1, 2}));

    // The return value is the head of the joined ring, so it stays the same whatever is added at
    // the tail.
    EXPECT_EQ(AppendPathObjects(&head, objectRing({3})), first);
    EXPECT_EQ(AppendPathObjects(&head, objectRing({4, 5, 6})), first);
    EXPECT_EQ(objectIds(head, 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));

    PathObject* one = objectRing({7});
    AppendPathObjects(&one, objectRing({8}));
    EXPECT_EQ(objectIds(one, 2), (std::vector<double>{7, 8}));
    // After a splice the added records belong to the joined ring, so one release per ring frees
    // them all.
    FreePathObjects(head);
    FreePathObjects(one);
}

TEST(RingLinkingTest, NullArgumentsDoNothing)
{
    PathObject* head = nullptr;
    AppendPathObject(&head, nullptr);
    PrependPathObject(&head, nullptr);
    EXPECT_EQ(head, nullptr);
    // Here the address of the head is null too, not just the record.
    AppendPathSegment(nullptr, nullptr);
    AppendPathLayer(nullptr, nullptr);
    EXPECT_EQ(AppendPathObjects(&head, nullptr), nullptr);
}

} // namespace
