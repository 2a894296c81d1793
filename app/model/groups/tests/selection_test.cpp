// The selection: membership through its list callbacks, cached bounds,
// handles, stretch, clone and its lifetime.
#include "groups_fixture.h"

#include "shape/shape_geometry.h"

#include <memory>

namespace {

using SelectionTest = GroupsTest;

// Exercises the selection as a shape that holds other shapes without owning them. Joining its
// child list marks a shape as selected and makes the selection its parent; leaving the list undoes
// both and updates the combined bounds. Handles are located from those bounds, and transforms are
// passed on to the members. The tests therefore check the members as well as the selection after
// each step.
TEST_F(SelectionTest, SelectingMarksMembersOnceAndSelectListSkipsSelectedShapes)
{
    CShape* a = AddRect(0, 0, 10, 10);
    CShape* b = AddRect(20, 0, 10, 10);
    CShape* c = AddRect(0, 30, 5, 5);
    selection.Select(a);
    // Adding a member a second time must not create a second entry, or the count below would be 2.
    selection.AddChild(a);
    ASSERT_EQ(selection.GetChildren().GetCount(), 1u);
    EXPECT_EQ(a->IsSelected(), 1);
    EXPECT_EQ(a->GetParent(), &selection);

    selection.SelectList(&document);
    // The order shows that a kept its place and SelectList appended the other two behind it.
    const std::vector<CShape*> members(selection.GetChildren().begin(), selection.GetChildren().end());
    EXPECT_EQ(members, (std::vector<CShape*>{a, b, c}));
    // The union reaches x 30 through b (20 + 10) and y 35 through c (30 + 5).
    ExpectRect(selection.GetBoundsF(), 0, 0, 30, 35);
    EXPECT_EQ(selection.GetBounds(), (RectI{0, 0, 30, 35}));

    // Removal goes straight through the child list, not through a method of the selection, and
    // still has to clear c's mark and parent. Without c the height falls from 35 to 10.
    selection.GetChildren().RemoveAt(selection.GetChildren().Find(c));
    EXPECT_EQ(c->IsSelected(), 0);
    EXPECT_EQ(c->GetParent(), nullptr);
    ExpectRect(selection.GetBoundsF(), 0, 0, 30, 10);
}

// An emptied selection has no bounds and no handles left of its former members.
TEST_F(SelectionTest, EmptiedSelectionHasNoBoundsAndNoHandles)
{
    CShape* a = AddRect(100, 100, 10, 10);
    selection.Select(a);
    // Kept by value, because the points probed below are where the top-left and centre handles lay
    // before the selection was emptied.
    const RectI old = selection.GetBounds();
    selection.RemoveAllChildren();
    EXPECT_EQ(a->IsSelected(), 0);
    EXPECT_EQ(a->GetParent(), nullptr);
    ExpectRect(selection.GetBoundsF(), 0, 0, 0, 0);
    EXPECT_EQ(selection.HitHandle(old.x - 10, old.y - 10), SELECT_HANDLE_NONE);
    EXPECT_EQ(selection.HitHandle(old.x + old.width / 2 - 4, old.y + old.height / 2 - 4), SELECT_HANDLE_NONE);
}

// Destroying a selection lets go of its members: the document's shapes stay.
TEST_F(SelectionTest, DestroyingASelectionLetsGoOfItsMembers)
{
    CShape* a = AddRect(0, 0, 10, 10);
    CShape* b = AddRect(20, 0, 10, 10);
    {
        // A local selection, so that its destructor runs inside the test while the document and
        // its shapes live on.
        CSelectShape other;
        other.SelectList(&document);
    }
    EXPECT_EQ(a->IsSelected(), 0);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(document.GetCount(), 2u);
    a->Offset(1, 0); // still alive: the sanitizer build would report a use after free
}

TEST_F(SelectionTest, HandlesAreFoundAtTheirSquaresFirstMatchWins)
{
    selection.Select(AddRect(100, 200, 50, 30)); // bounds x 100, y 200, w 50, h 30
    struct Case {
        int x, y, code;
    };
    // Each handle answers on an 8 x 8 square whose far edges are exclusive. The top-left one
    // starts 10 before the bounds, so x 90 to 97 hits and 98 misses; the right ones start 2 past
    // the edge, at 100 + 50 + 2 = 152. The centre one starts at 100 + 25 - 4 = 121 and ends at
    // 128.
    const Case cases[] = {
        {90, 190, SELECT_HANDLE_TOP_LEFT},       {97, 197, SELECT_HANDLE_TOP_LEFT},
        {98, 197, SELECT_HANDLE_NONE},           {121, 190, SELECT_HANDLE_TOP},
        {152, 190, SELECT_HANDLE_TOP_RIGHT},     {152, 211, SELECT_HANDLE_RIGHT},
        {159, 238, SELECT_HANDLE_BOTTOM_RIGHT},  {121, 232, SELECT_HANDLE_BOTTOM},
        {90, 232, SELECT_HANDLE_BOTTOM_LEFT},    {90, 211, SELECT_HANDLE_LEFT},
        {121, 211, SELECT_HANDLE_CENTER},        {128, 218, SELECT_HANDLE_CENTER},
        {129, 218, SELECT_HANDLE_NONE},          {120, 211, SELECT_HANDLE_NONE},
        {160, 240, SELECT_HANDLE_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selection.HitHandle(c.x, c.y), c.code) << c.x << "," << c.y;

    // These rectangles are 4 x 4 and sit 2 inside the squares that HitHandle answers on: 90 + 2 =
    // 92 for the top-left, 152 + 2 = 154 for the bottom-right at index 4, 121 + 2 = 123 for the
    // centre at index 8.
    const auto rects = selection.GetHandleRects();
    EXPECT_EQ(rects[0], (RectI{92, 192, 4, 4}));
    EXPECT_EQ(rects[4], (RectI{154, 234, 4, 4}));
    EXPECT_EQ(rects[8], (RectI{123, 213, 4, 4}));
}

TEST_F(SelectionTest, HandleCursorsFollowTheirDirection)
{
    EXPECT_EQ(CSelectShape::GetHandleCursor(SELECT_HANDLE_CENTER), HandleCursor::Move);
    EXPECT_EQ(CSelectShape::GetHandleCursor(SELECT_HANDLE_BOTTOM), HandleCursor::SizeNorthSouth);
    EXPECT_EQ(CSelectShape::GetHandleCursor(SELECT_HANDLE_BOTTOM_LEFT), HandleCursor::SizeNorthEastSouthWest);
    EXPECT_EQ(CSelectShape::GetHandleCursor(SELECT_HANDLE_LEFT), HandleCursor::SizeWestEast);
    EXPECT_EQ(CSelectShape::GetHandleCursor(SELECT_HANDLE_TOP_LEFT), HandleCursor::SizeNorthWestSouthEast);
    // Without a handle the result is the same diagonal as for top-left, so callers cannot tell a
    // miss from the cursor alone.
    EXPECT_EQ(CSelectShape::GetHandleCursor(SELECT_HANDLE_NONE), HandleCursor::SizeNorthWestSouthEast);
}

TEST_F(SelectionTest, StretchAndTransformsMoveEveryMemberAndTheBounds)
{
    CShape* a = AddRect(0, 0, 10, 10);
    CShape* b = AddRect(30, 10, 10, 10);
    selection.SelectList(&document);
    const qm::RectF old = selection.GetBoundsF(); // 0, 0, 40, 20
    qm::RectF stretched{};
    int handle = 0;
    // Pulling the right edge by 40 widens the bounds from 40 to 80, a factor of 2 about the left
    // edge. So b goes from x 30 to 60 and from width 10 to 20, while y values and heights stay.
    ASSERT_TRUE(selection.Stretch(old, HANDLE_RIGHT, 40.0, 0.0, &stretched, &handle));
    ExpectRect(stretched, 0, 0, 80, 20);
    EXPECT_EQ(handle, HANDLE_RIGHT);
    ExpectRect(a->GetBoundsF(), 0, 0, 20, 10);
    ExpectRect(b->GetBoundsF(), 60, 10, 20, 10);
    ExpectRect(selection.GetBoundsF(), 0, 0, 80, 20);

    // A stretch by nothing reports false and leaves the members alone, as the offset bounds below
    // confirm.
    EXPECT_FALSE(selection.Stretch(selection.GetBoundsF(), HANDLE_RIGHT, 0.0, 0.0, &stretched, &handle));
    selection.Offset(5, -5);
    ExpectRect(selection.GetBoundsF(), 5, -5, 80, 20);
    // Mirroring about x = 0 turns the span 5 to 85 into -85 to -5; y is not touched.
    selection.MirrorHorz(0);
    ExpectRect(selection.GetBoundsF(), -85, -5, 80, 20);
}

TEST_F(SelectionTest, CloneHoldsUnselectedClonesWithTheSameBounds)
{
    AddRect(0, 0, 10, 10);
    AddRect(20, 5, 10, 10);
    selection.SelectList(&document);
    std::unique_ptr<CShape> copy(selection.Clone());
    // The reference cast throws if Clone returns another type, which fails the test.
    auto& clone = dynamic_cast<CSelectShape&>(*copy);
    ExpectRect(clone.GetBoundsF(), 0, 0, 30, 15);
    ASSERT_EQ(clone.GetChildren().GetCount(), 2u);
    // Destroying the cloned selection does not delete its members, so their pointers are collected
    // here before copy.reset() drops the last other way to reach them.
    CShapeList clones;
    for (CShape* member : clone.GetChildren()) {
        EXPECT_EQ(member->IsSelected(), 0);
        EXPECT_FALSE(document.Find(member) != nullptr);
        clones.AddTail(member);
    }
    copy.reset();
    clones.DeleteAll(); // the clones belong to the caller
}

TEST_F(SelectionTest, LeadSettingsAreCopiedIntoEveryMember)
{
    CShape* a = AddRect(0, 0, 10, 10);
    selection.Select(a);
    // This is the global configuration itself, not a copy; the fixture's Reset puts the defaults
    // back after the test.
    AddInOutLeadConfig& c = g_SysConfig.AddInOutLead;
    c.Valid = 1;
    c.InType = 1;
    c.InLineLength = 2.5;
    c.OutAngle = 30.0;
    c.StartDirType = 1;
    c.CloseType = 1;
    c.CloseLength = 0.75;
    selection.ApplyLeadInOut();
    const ShapeLead& lead = a->Lead();
    EXPECT_EQ(lead.Valid, 1);
    EXPECT_EQ(lead.InType, 1);
    // Exact comparison works because 2.5, 30 and 0.75 have exact binary values.
    EXPECT_EQ(lead.InLineLength, 2.5);
    // Not set above, so this checks that a field left at its default is carried over too.
    EXPECT_EQ(lead.OutLineLength, c.OutLineLength);
    EXPECT_EQ(lead.OutAngle, 30.0);
    EXPECT_EQ(lead.StartDirType, 1);
    EXPECT_EQ(lead.CloseType, 1.0);
    EXPECT_EQ(lead.CloseLength, 0.75);
}

} // namespace
