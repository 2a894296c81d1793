// Group, break and align over group-id stacks.
#include "groups_fixture.h"

#include <map>

namespace {

using GroupAlignTest = GroupsTest;
using Stack = std::vector<int>;

// Drives the selection's grouping over shapes whose GroupIds() stack grows at the back: Group
// appends one new id to each member and Break takes the last one off, so the last id names the
// current group. Align treats members with an equal last id as one unit and gives the whole unit a
// single offset. The tests fill the document, select from it, and compare id stacks, bounds and
// the CanGroup and CanBreak answers.
TEST_F(GroupAlignTest, GroupAndBreakAreEnabledByInnermostIds)
{
    struct Case {
        std::vector<Stack> stacks;
        bool canGroup;
        bool canBreak;
    };
    // The last id decides: {1, 5} and {2, 5} share 5, so they can break but not group, while {5},
    // {6}, {5} is mixed and can group but not break. A lone {5} can break; an empty selection
    // allows neither.
    const Case cases[] = {
        {{{}, {}}, true, false},           {{{5}, {5}}, false, true},   {{{5}, {6}}, true, false},
        {{{5}, {}}, true, false},          {{{}, {5}}, true, false},    {{{1, 5}, {2, 5}}, false, true},
        {{{5}, {6}, {5}}, true, false},    {{{5}}, false, true},        {{}, false, false},
    };
    for (const Case& c : cases) {
        // The selection refers to shapes of the document, so it is emptied before DeleteAll
        // destroys them.
        selection.RemoveAllChildren();
        document.DeleteAll();
        for (const Stack& stack : c.stacks) {
            CShape* shape = AddRect(0, 0, 1, 1);
            shape->GroupIds() = stack;
        }
        selection.SelectList(&document);
        EXPECT_EQ(selection.CanGroup(), c.canGroup) << ::testing::PrintToString(c.stacks);
        EXPECT_EQ(selection.CanBreak(), c.canBreak) << ::testing::PrintToString(c.stacks);
    }
}

TEST_F(GroupAlignTest, NestedGroupsBreakBackIntoTheirOldGroups)
{
    CShape* a = AddRect(0, 0, 10, 10);
    CShape* b = AddRect(20, 0, 10, 10);
    CShape* c = AddRect(0, 20, 10, 10);
    CShape* d = AddRect(20, 20, 10, 10);
    selection.Select(a);
    selection.Select(b);
    selection.Group();
    // Without this the second Group would take in a and b as well.
    selection.RemoveAllChildren();
    selection.Select(c);
    selection.Select(d);
    selection.Group();
    // Ids are handed out from 1, so the pairs now hold {1} and {2} and the next group gets 3.
    EXPECT_EQ(g_NextGroupId, 2);
    EXPECT_FALSE(selection.CanGroup()) << "both already share one group";

    selection.RemoveAllChildren();
    selection.SelectList(&document);
    EXPECT_TRUE(selection.CanGroup());
    EXPECT_FALSE(selection.CanBreak());
    selection.Group();
    EXPECT_EQ(a->GroupIds(), (Stack{1, 3}));
    EXPECT_EQ(d->GroupIds(), (Stack{2, 3}));
    EXPECT_TRUE(selection.CanBreak());

    selection.Align(100, 0, ALIGN_LEFT); // one unit now: all four move together
    ExpectRect(a->GetBoundsF(), 100, 0, 10, 10);
    ExpectRect(d->GetBoundsF(), 120, 20, 10, 10);

    // Taking 3 off leaves 1 and 2 at the back. They differ, so CanBreak turns false, yet Break
    // does not depend on it and still removes the remaining ids.
    selection.Break();
    EXPECT_EQ(a->GroupIds(), (Stack{1}));
    EXPECT_EQ(c->GroupIds(), (Stack{2}));
    EXPECT_FALSE(selection.CanBreak());
    selection.Break();
    selection.Break(); // members without ids are left alone
    EXPECT_TRUE(b->GroupIds().empty());
}

// Two grouped pairs and a single shape; each unit moves as one block.
TEST_F(GroupAlignTest, AlignMovesEachUnitAsOneBlock)
{
    struct Move {
        float dx, dy;
    };
    struct Case {
        int mode;
        Move pair1, pair2, single; // bounds (0,0,30,15), (50,20,16,16), (10,40,8,8)
    };
    // An offset is the target (100, 50) minus the unit's matching edge or middle. For pair1, 30
    // wide and 15 high, ALIGN_RIGHT gives 100 - 30 = 70 and ALIGN_CENTER_VERT 50 - 7.5 = 42.5.
    const Case cases[] = {
        {ALIGN_LEFT, {100, 0}, {50, 0}, {90, 0}},
        {ALIGN_RIGHT, {70, 0}, {34, 0}, {82, 0}},
        {ALIGN_TOP, {0, 50}, {0, 30}, {0, 10}},
        {ALIGN_BOTTOM, {0, 35}, {0, 14}, {0, 2}},
        {ALIGN_CENTER_HORZ, {85, 0}, {42, 0}, {86, 0}},
        {ALIGN_CENTER_VERT, {0, 42.5f}, {0, 22}, {0, 6}},
        {ALIGN_CENTER, {85, 42.5f}, {42, 22}, {86, 6}},
    };
    for (const Case& c : cases) {
        selection.RemoveAllChildren();
        document.DeleteAll();
        // The pairs are interleaved with the single shape, so units have to be found by id and not
        // by neighbourhood in the list; moves follows the same order.
        CShape* shapes[] = {AddRect(0, 0, 10, 10, 0xFF, {7}), AddRect(50, 20, 4, 4, 0xFF, {9}),
                            AddRect(10, 40, 8, 8),            AddRect(20, 5, 10, 10, 0xFF, {7}),
                            AddRect(60, 30, 6, 6, 0xFF, {9})};
        const Move moves[] = {c.pair1, c.pair2, c.single, c.pair1, c.pair2};
        std::vector<qm::RectF> before;
        for (CShape* s : shapes)
            before.push_back(s->GetBoundsF());
        selection.SelectList(&document);
        selection.Align(100, 50, c.mode);
        for (std::size_t i = 0; i < 5; ++i) {
            const qm::RectF r = shapes[i]->GetBoundsF();
            EXPECT_FLOAT_EQ(r.x - before[i].x, moves[i].dx) << "mode " << c.mode << " shape " << i;
            EXPECT_FLOAT_EQ(r.y - before[i].y, moves[i].dy) << "mode " << c.mode << " shape " << i;
        }
        // Every shape is selected, so both bounds must agree; bounds cached before the move would
        // differ.
        EXPECT_EQ(selection.GetBoundsF(), document.GetBoundsF());
    }
}

// Group 4 already has its left edge at 0, so b stays at 20 instead of being pulled to 0 by itself.
// The ungrouped c moves by 5.
TEST_F(GroupAlignTest, UnitAlreadyInPlaceDoesNotMove)
{
    CShape* a = AddRect(0, 0, 10, 10, 0xFF, {4});
    CShape* b = AddRect(20, 5, 10, 10, 0xFF, {4});
    CShape* c = AddRect(-5, 30, 10, 10);
    selection.SelectList(&document);
    selection.Align(0, 0, ALIGN_LEFT);
    ExpectRect(a->GetBoundsF(), 0, 0, 10, 10);
    ExpectRect(b->GetBoundsF(), 20, 5, 10, 10);
    ExpectRect(c->GetBoundsF(), 0, 30, 10, 10);
}

} // namespace
