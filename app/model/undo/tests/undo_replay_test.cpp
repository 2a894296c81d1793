// Replaying steps: the drawing comes back byte for byte, deleted shapes come
// back at their places with their properties, layers follow.
#include "undo_fixture.h"

#include "groups/project_objects.h"
#include "settings/project_params_codec.h"
#include "shape/shape_geometry.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

namespace {

class UndoReplayTest : public UndoTest {
protected:
    struct DoubledId {
        CShape* original;
        CShape* copy;
    };
    // Twelve rectangles, listed in `made`, and a copy of the sixth with its
    // id at the head or the tail of the drawing.
    DoubledId AddTwelveWithADoubledId(CShapeList& made, bool copyFirst)
    {
        for (int i = 0; i < 12; ++i)
            made.AddTail(AddRect(float(i), 0, 1, 1));
        CShape* original = *std::next(made.begin(), 5);
        CShape* copy = CopyShapeState(*original).release();
        if (copyFirst)
            document.AddHead(copy);
        else
            document.AddTail(copy);
        return {original, copy};
    }
};

void DeleteFromDocument(CShapeList& document, const std::vector<CShape*>& shapes)
{
    for (CShape* shape : shapes) {
        document.Remove(shape);
        delete shape;
    }
}

TEST_F(UndoReplayTest, UndoThenRedoOfEveryKindReturnsTheDrawingByteForByte)
{
    AddRect(0, 0, 10, 10, 0x0000FF);
    AddRect(20, 0, 10, 10, 0x00FF00);
    AddRect(40, 0, 10, 10, 0x0000FF);
    AddRect(60, 0, 10, 10, 0xFF0000);
    auto nth = [&](int i) {
        POSITION p = document.GetHeadPosition();
        while (i-- > 0)
            CShapeList::GetNext(p);
        return CShapeList::GetAt(p);
    };
    struct Command {
        const char* what;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"create one", [&] { history.RecordShape(AddRect(5, 30, 4, 4), UNDO_ADDED); }},
        {"create three",
         [&] {
             CShapeList made;
             for (int i = 0; i < 3; ++i) {
                 qm::Path path;
                 path.AddRectangle({float(10 * i), 50, 3, 3});
                 made.AddTail(new CShape(path));
             }
             document.AddTailList(&made);
             history.RecordList(&made, UNDO_ADDED);
         }},
        {"move all",
         [&] {
             history.RecordList(&document, UNDO_CHANGED);
             document.OffsetAll(2.5f, -1.0f);
         }},
        {"recolour one",
         [&] {
             history.RecordShape(nth(1), UNDO_CHANGED);
             nth(1)->SetColor(0x00FFFF);
         }},
        {"delete first",
         [&] {
             CShape* first = nth(0);
             history.RecordShape(first, UNDO_DELETED);
             DeleteFromDocument(document, {first});
         }},
        {"delete three out of order",
         [&] {
             CShapeList doomed;
             for (int i : {4, 1, 2})
                 doomed.AddTail(nth(i));
             history.RecordList(&doomed, UNDO_DELETED);
             DeleteFromDocument(document, {doomed.begin(), doomed.end()});
         }},
        {"stretch last",
         [&] {
             CShape* last = document.GetTail();
             history.RecordShape(last, UNDO_CHANGED);
             qm::RectF r{};
             int h = 0;
             last->Stretch(last->GetBoundsF(), HANDLE_BOTTOM_RIGHT, 6.0, 3.0, &r, &h);
         }},
        {"delete last", [&] {
             CShape* last = document.GetTail();
             history.RecordShape(last, UNDO_DELETED);
             DeleteFromDocument(document, {last});
         }},
    };
    std::vector<std::vector<std::uint8_t>> states{DrawingBytes()};
    for (const Command& c : commands) {
        c.run();
        states.push_back(DrawingBytes());
        ASSERT_NE(states.back(), states[states.size() - 2]) << c.what << " changed nothing";
    }
    const std::size_t n = std::size(commands);
    for (std::size_t i = n; i > 0; --i) {
        history.Undo();
        EXPECT_EQ(DrawingBytes(), states[i - 1]) << "undo of " << commands[i - 1].what;
    }
    for (std::size_t i = 0; i < n; ++i) {
        history.Redo();
        EXPECT_EQ(DrawingBytes(), states[i + 1]) << "redo of " << commands[i].what;
    }
}

// Undoing a delete puts the shape back at its place in the drawing order,
// with its group ids and its own lead values.
TEST_F(UndoReplayTest, UndoOfDeleteRestoresPlaceLeadsGroupsAndLayerUse)
{
    CShape* a = AddRect(0, 0, 10, 10, 0x0000FF);
    CShape* b = AddRect(20, 0, 10, 10, 0x00FF00);
    CShape* c = AddRect(40, 0, 10, 10, 0x0000FF);
    ShapeLead lead;
    lead.Valid = 1;
    lead.InType = 1;
    lead.InLineLength = 4.0;
    lead.OutAngle = 45.0;
    b->SetLead(lead);
    b->GroupIds() = {3, 8};
    b->SetArrayPlace(2, -1, 4);
    const int id = b->GetId();
    const std::vector<int> order = Ids();

    history.RecordShape(b, UNDO_DELETED);
    DeleteFromDocument(document, {b});
    EXPECT_LT(FindLayerByColor(0x00FF00), 0) << "its layer went out of use";

    history.Undo();
    ASSERT_EQ(Ids(), order);
    POSITION p = nullptr;
    CShape* back = document.FindById(id, &p);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Lead(), lead);
    EXPECT_EQ(back->GroupIds(), (std::vector<int>{3, 8}));
    EXPECT_EQ(back->GetArrayGroup(), 2);
    EXPECT_EQ(back->GetArrayColumn(), -1);
    EXPECT_EQ(back->GetArrayRow(), 4);
    EXPECT_GE(FindLayerByColor(0x00FF00), 0) << "its layer is in use again";
    EXPECT_EQ(back->GetLayerIndex(), FindLayerByColor(0x00FF00));

    // Saved and read back, the restored shape keeps its leads and its place.
    std::vector<std::uint8_t> file;
    qm::ByteWriter out(file);
    for (const CShape* shape : document) {
        out.u8(static_cast<std::uint8_t>(shape->GetType()));
        shape->SaveLoad(out);
    }
    out.i32(0);
    for (std::size_t i = 0; i < kProjectParamsSize; ++i)
        out.u8(0);
    out.i32(PROJECT_FILE_MAGIC);
    qm::ByteReader in(file);
    CShapeList reopened;
    ASSERT_TRUE(ReadProjectObjects(in, 3, reopened).ok());
    POSITION middle = reopened.GetHeadPosition();
    CShapeList::GetNext(middle);
    EXPECT_EQ(CShapeList::GetAt(middle)->Lead(), lead);
    EXPECT_EQ(CShapeList::GetAt(middle)->GetColor(), 0x00FF00u);
    reopened.DeleteAll();

    history.Redo();
    EXPECT_EQ(Ids(), (std::vector<int>{a->GetId(), c->GetId()}));
    EXPECT_LT(FindLayerByColor(0x00FF00), 0);
}

TEST_F(UndoReplayTest, UndoOfAddingThreeRemovesThemAndRedoKeepsTheirIds)
{
    AddRect(0, 0, 1, 1);
    CShapeList made;
    for (int i = 0; i < 3; ++i)
        made.AddTail(AddRect(float(i), 5, 1, 1));
    const std::vector<int> all = Ids();
    history.RecordList(&made, UNDO_ADDED);
    history.Undo();
    EXPECT_EQ(document.GetCount(), 1u);
    history.Redo();
    EXPECT_EQ(Ids(), all);
}

// A step over many objects: deleted out of order, each comes back at its
// place, before the object that followed it, and goes again on redo; with
// ids close together and with ids far apart.
TEST_F(UndoReplayTest, UndoOfDeletingManyPutsEachBackAtItsPlace)
{
    for (const int gap : {0, 100'000}) {
        SCOPED_TRACE("ids apart by " + std::to_string(gap + 1));
        for (int i = 0; i < 30; ++i) {
            AddRect(float(i), 0, 1, 1, i % 3 == 0 ? 0x00FF00 : 0x0000FF);
            g_NextShapeId += gap;
        }
        const auto before = DrawingBytes();
        std::vector<CShape*> all(document.begin(), document.end());
        CShapeList doomed;
        for (int i : {29, 3, 4, 5, 0, 17, 12, 11, 27, 28, 8, 21})
            doomed.AddTail(all[static_cast<std::size_t>(i)]);
        history.RecordList(&doomed, UNDO_DELETED);
        DeleteFromDocument(document, {doomed.begin(), doomed.end()});
        const auto after = DrawingBytes();

        history.Undo();
        EXPECT_EQ(DrawingBytes(), before);
        history.Redo();
        EXPECT_EQ(DrawingBytes(), after);
        history.Clear();
        document.DeleteAll();
    }
}

// Two objects of one id (a copy put back beside its original): undoing a
// step over many objects takes the first of them in the drawing's order,
// as a walk of the list would, wherever the copy stands.
TEST_F(UndoReplayTest, UndoOverManyObjectsTakesTheFirstOfADoubledId)
{
    for (const bool copyFirst : {false, true}) {
        SCOPED_TRACE(copyFirst ? "copy at the head" : "copy at the tail");
        CShapeList made;
        const auto [original, copy] = AddTwelveWithADoubledId(made, copyFirst);
        copy->Offset(0, 20);
        history.RecordList(&made, UNDO_ADDED);
        history.Undo();
        ASSERT_EQ(document.GetCount(), 1u);
        EXPECT_EQ(document.GetHead(), copyFirst ? original : copy);
        history.Clear();
        document.DeleteAll();
    }
}

// The same for a change over many objects, which finds them in the drawing's
// order while their ids rise: the first of a doubled id gets its outline
// back, the other keeps its own.
TEST_F(UndoReplayTest, UndoOfAChangeOverManyObjectsRestoresTheFirstOfADoubledId)
{
    for (const bool copyFirst : {false, true}) {
        SCOPED_TRACE(copyFirst ? "copy at the head" : "copy at the tail");
        CShapeList made;
        const auto [original, copy] = AddTwelveWithADoubledId(made, copyFirst);
        made.AddTail(original); // recorded twice, once out of turn
        history.RecordList(&made, UNDO_CHANGED);
        const qm::Path before = original->GetPath();
        document.OffsetAll(0, 20);
        const qm::Path moved = original->GetPath();
        history.Undo();
        const CShape* restored = copyFirst ? copy : original;
        const CShape* other = copyFirst ? original : copy;
        EXPECT_TRUE(std::ranges::equal(restored->GetPath().Points(), before.Points()));
        EXPECT_TRUE(std::ranges::equal(other->GetPath().Points(), moved.Points()));
        history.Clear();
        document.DeleteAll();
    }
}

TEST_F(UndoReplayTest, ChangeOfAVanishedShapeLeavesAnEmptyStep)
{
    CShape* keep = AddRect(0, 0, 1, 1);
    CShape* gone = AddRect(5, 5, 1, 1);
    history.RecordShape(gone, UNDO_CHANGED);
    DeleteFromDocument(document, {gone});
    const auto before = DrawingBytes();
    history.Undo();
    EXPECT_EQ(DrawingBytes(), before);
    EXPECT_TRUE(history.CanRedo());
    history.Redo();
    EXPECT_EQ(DrawingBytes(), before);
    EXPECT_EQ(document.GetHead(), keep);
}

TEST_F(UndoReplayTest, UndoOfARecolourMovesTheShapeBackToItsLayer)
{
    CShape* shape = AddRect(0, 0, 1, 1, 0x0000FF);
    history.RecordShape(shape, UNDO_CHANGED);
    ASSERT_EQ(shape->SetColor(0x00FF00), 1);
    EXPECT_LT(FindLayerByColor(0x0000FF), 0);
    history.Undo();
    EXPECT_EQ(shape->GetColor(), 0x0000FFu);
    EXPECT_GE(FindLayerByColor(0x0000FF), 0);
    EXPECT_LT(FindLayerByColor(0x00FF00), 0);
}

// Undoing a unite-lines brings back every line the join absorbed.
TEST_F(UndoReplayTest, UndoOfAJoinBringsTheAbsorbedLinesBack)
{
    qm::Path first, second, third;
    first.AddLine(0, 0, 10, 0);
    second.AddLine(10, 0, 10, 10);
    third.AddLine(50, 50, 60, 50);
    std::vector<CShape*> lines;
    for (qm::Path* path : {&first, &second, &third}) {
        auto* shape = new CShape(*path);
        shape->StoreLayerColor(0x0000FF);
        document.AddTail(shape);
        lines.push_back(shape);
    }
    const auto before = DrawingBytes();
    CShape* survivor = lines[0];
    CShape* absorbedShape = lines[1];

    // What the unite-lines command does around the join.
    history.BeginJoin(document);
    qm::Path joined;
    joined.AddLines(std::vector<qm::PointF>{{0, 0}, {10, 0}, {10, 10}});
    survivor->SetPath(joined);
    CShapeList absorbed;
    absorbed.AddTail(absorbedShape);
    document.Remove(absorbedShape);
    history.EndJoin(absorbed);
    EXPECT_TRUE(absorbed.IsEmpty()) << "the history took the absorbed shape over";
    const auto after = DrawingBytes();

    history.Undo();
    EXPECT_EQ(DrawingBytes(), before);
    history.Redo();
    EXPECT_EQ(DrawingBytes(), after);
}

} // namespace
