/*
 * Tests the list moves on short strings and the session on a small document of named shapes. Parse
 * and Show turn text into items and back, with upper case for selected, so one string shows both
 * order and selection. The session tests edit the lists directly, as the dialog's moves would,
 * then compare the committed order and the rearranged document by name.
 */
#include "set_orders/order_moves.h"
#include "set_orders/set_orders_session.h"

#include "shape/shape.h"
#include "shape/shape_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace qm {
namespace {

using Items = OrderItems<char>;

// "aB c": a letter per item, upper case when selected.
Items Parse(const std::string& text)
{
    Items items;
    // The selection moves into the flag and the letter is stored in lower case, so Show can
    // rebuild the case from the flag.
    for (char c : text)
        items.push_back({static_cast<char>(std::tolower(c)), std::isupper(c) != 0});
    return items;
}

std::string Show(const Items& items)
{
    std::string text;
    for (const auto& e : items)
        text += e.selected ? static_cast<char>(std::toupper(e.item)) : e.item;
    return text;
}

// For "aBcD" moved up, B swaps with a to give "BacD", then D swaps with c to give "BaDc". In
// "AbCd" the A already leads and stays, while C passes b. Moving "aBcD" down starts at the end: D
// stays, then B passes c.
TEST(OrderMoves, TheMoveTable)
{
    struct Case { const char* move; const char* before; const char* after; };
    const Case cases[] = {
        {"up", "abCd", "aCbd"}, {"up", "ABcd", "ABcd"}, {"up", "AbCd", "ACbd"}, {"up", "aBcD", "BaDc"},
        {"down", "aBcd", "acBd"}, {"down", "abCD", "abCD"}, {"down", "aBcD", "acBD"},
        {"top", "abCD", "CDab"}, {"top", "ABcd", "ABcd"}, {"top", "aBcD", "BDac"},
        {"bottom", "aBcD", "acBD"}, {"bottom", "abCD", "abCD"}, {"bottom", "ABcd", "cdAB"},
        {"reverse", "aBc", "cBa"}, {"reverse", "a", "a"}, {"reverse", "", ""},
        {"up", "", ""}, {"down", "", ""},
    };
    for (const Case& c : cases) {
        Items items = Parse(c.before);
        const std::string move = c.move;
        if (move == "up") MoveSelectedUp(items);
        if (move == "down") MoveSelectedDown(items);
        if (move == "top") MoveSelectedToTop(items);
        if (move == "bottom") MoveSelectedToBottom(items);
        if (move == "reverse") ReverseItems(items);
        EXPECT_EQ(Show(items), c.after) << c.move << " " << c.before;
    }
}

// Only B, the first selected item, leaves at first, and it arrives in lower case because the move
// drops its selection; C stays selected in the old list. Moving the rest adds a and c unselected,
// while D, already there, keeps its selection.
TEST(OrderMoves, OneAndAllGoToTheOrderedListUnselected)
{
    Items pending = Parse("aBC");
    Items ordered = Parse("D");
    MoveFirstSelected(pending, ordered);
    EXPECT_EQ(Show(pending), "aC");
    EXPECT_EQ(Show(ordered), "Db");
    MoveAllItems(pending, ordered);
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(Show(ordered), "Dbac");
    // With nothing selected the move leaves both lists alone.
    Items none = Parse("ab");
    MoveFirstSelected(none, ordered);
    EXPECT_EQ(Show(none), "ab");
}

// A document of named shapes; colours 1 and 2 stand for two layers.
class SetOrdersSessionTest : public ::testing::Test {
protected:
    // Frees the shapes made by Add that are still in the list; a test that removes one deletes it
    // itself.
    ~SetOrdersSessionTest() override { document.DeleteAll(); }

    CShape* Add(const std::string& name, COLORREF colour)
    {
        auto* shape = new CShape;
        shape->StoreLayerColor(colour);
        names[shape] = name;
        document.AddTail(shape);
        return shape;
    }
    std::string Names(const std::vector<CShape*>& order) const
    {
        std::string text;
        for (CShape* s : order)
            text += names.at(s);
        return text;
    }
    std::string DocumentNames() const
    {
        std::vector<CShape*> order;
        for (POSITION p = document.GetHeadPosition(); p != nullptr;)
            order.push_back(CShapeList::GetNext(p));
        return Names(order);
    }
    OrderEntry<CShape*> Entry(CShape* s) { return {s, false}; }

    CShapeList document;
    std::map<CShape*, std::string> names;
};

// The document reads a d b e c, so the first position opens with a b c and the second with d e.
// Erasing index 2 takes c out of the first list. The commit then gives c before a b, and e before
// d.
TEST_F(SetOrdersSessionTest, OrderedShapesLeadTheirLayers)
{
    CShape* a = Add("a", 1);
    CShape* d = Add("d", 2);
    Add("b", 1);
    CShape* e = Add("e", 2);
    CShape* c = Add("c", 1);
    (void)a;
    SetOrdersSession session;
    session.Open(document, {1, 2});
    ASSERT_EQ(session.PositionCount(), 2);
    EXPECT_EQ(session.At(0).pending.size(), 3u);
    // Ordered [c] on the first layer and [e, d] on the second.
    session.At(0).pending.erase(session.At(0).pending.begin() + 2);
    session.At(0).ordered.push_back(Entry(c));
    session.At(1).pending.clear();
    session.At(1).ordered = {Entry(e), Entry(d)};
    const std::vector<CShape*> order = session.CommitOrder(document);
    EXPECT_EQ(Names(order), "cabed");
    ApplyOrder(document, order);
    EXPECT_EQ(DocumentNames(), "cabed");
    EXPECT_EQ(document.GetCount(), 5u);
}

// The document changes between Open and commit: b is deleted though the session still lists it,
// and f is added. The first position gives a and c, then f through its colour; the second gives d.
// The third repeats colour 1 and adds nothing, and x comes last.
TEST_F(SetOrdersSessionTest, TheCommitIsAPermutationOfTheCurrentDocument)
{
    Add("a", 1);
    CShape* b = Add("b", 1);
    Add("c", 1);
    Add("d", 2);
    Add("x", 9); // a colour of no position
    SetOrdersSession session;
    session.Open(document, {1, 2, 1});
    EXPECT_TRUE(session.At(2).pending.empty()); // a colour goes to its first position only
    document.Remove(b);
    delete b;
    Add("f", 1);
    const std::vector<CShape*> order = session.CommitOrder(document);
    EXPECT_EQ(Names(order), "acfdx");
    ApplyOrder(document, order);
    EXPECT_EQ(DocumentNames(), "acfdx");
}

// Before the reset b stands in both lists; afterwards both shapes are pending once and none is
// ordered.
TEST_F(SetOrdersSessionTest, ResetTakesTheLayersShapesInDocumentOrderAndNoLayerIsClean)
{
    Add("a", 1);
    CShape* b = Add("b", 1);
    SetOrdersSession session;
    session.Open(document, {1});
    session.At(0).ordered.push_back(Entry(b));
    session.ResetPosition(0, document);
    EXPECT_TRUE(session.At(0).ordered.empty());
    EXPECT_EQ(session.At(0).pending.size(), 2u);

    SetOrdersSession empty;
    empty.Open(document, {});
    EXPECT_EQ(empty.PositionCount(), 0);
    // Without positions only the final pass over the document places shapes, so its order stays as
    // it was.
    EXPECT_EQ(Names(empty.CommitOrder(document)), "ab");
}

} // namespace
} // namespace qm
