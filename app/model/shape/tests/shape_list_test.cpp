// Shape lists: notifications around every change, and the document's
// layer callbacks.
#include "shape_fixture.h"

#include "services/document_hooks.h"
#include "shape/layer_callbacks.h"

#include <memory>
#include <string>

namespace {

// Records list notifications as text and compares them with the expected order, then checks how
// the document's list drives the layer table. The recorder callbacks append to the shared g_log
// and read the count of the list g_logged points to, so a fixture has to set that pointer before
// its list changes. The document tests install the real layer callbacks instead and read the
// result back as a sequence of layer colours plus a count of panel refreshes.
std::vector<std::string> g_log;
CShapeList* g_logged = nullptr;

std::string Where(POSITION p) { return p == nullptr ? "null" : "pos"; }

// Context-style callbacks log "c", list-style ones "l"; before "<", after ">".
template <char When>
struct Recorder {
    static int CtxList(CShapeList*, void*) { return Log("c", "list"); }
    static int CtxAll(void*) { return Log("c", "all"); }
    static int CtxOne(CShape* s, POSITION p, void*) { return Log("c", "one " + std::to_string(s->GetId()) + " " + Where(p)); }
    static int All(CShapeList*) { return Log("l", "all"); }
    static int List(CShapeList*, CShapeList*) { return Log("l", "list"); }
    static int One(CShapeList*, CShape* s, POSITION p) { return Log("l", "one " + std::to_string(s->GetId()) + " " + Where(p)); }
    // Adds the list's count at the moment of the call, so a "<" entry shows the count before the
    // change and a ">" entry the one after it. The differing results, 0 and 7, reveal which
    // callback's value a list method returns.
    static int Log(const char* style, const std::string& what)
    {
        g_log.push_back(std::string(1, When) + style + " " + what + " n=" + std::to_string(g_logged->GetCount()));
        return When == '>' ? 7 : 0;
    }
    // The fields are filled by position, and the two structs order them differently: here the two
    // list callbacks come before the "all" one, in Plain they come after it.
    static ShapeListContextCallbacks Context() { return {CtxList, CtxList, CtxAll, CtxOne, CtxOne}; }
    static ShapeListCallbacks Plain() { return {All, List, List, One, One}; }
};

class ShapeListTest : public ShapeTest {
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        g_log.clear();
        g_logged = &list;
        list.contextBefore = Recorder<'<'>::Context();
        list.before = Recorder<'<'>::Plain();
        list.contextAfter = Recorder<'>'>::Context();
        list.after = Recorder<'>'>::Plain();
        for (auto& s : shapes)
            s = std::make_unique<CShape>();
        // The shapes are constructed one after another and get consecutive ids, so shape i has id
        // base + i. Constructing another shape inside the loop would break Id().
        base = shapes[0]->GetId();
    }
    std::string Id(int i) const { return std::to_string(base + i); }

    CShapeList list;
    // The fixture owns these shapes; the list is handed plain pointers, and removing one does not
    // delete it.
    std::unique_ptr<CShape> shapes[3];
    int base = 0;
};

TEST_F(ShapeListTest, ContextCallbacksNeedAContext)
{
    // The list's context is still null here, so no "c" entries appear. Adding at the tail reports
    // a null position.
    list.AddTail(shapes[0].get());
    EXPECT_EQ(g_log, (std::vector<std::string>{"<l one " + Id(0) + " null n=0", ">l one " + Id(0) + " null n=1"}));
    g_log.clear();
    int owner = 0;
    // A non-null pointer is enough to switch the context callbacks on. They then run ahead of the
    // list-style ones, both before and after the change.
    list.context = &owner;
    POSITION head = list.GetHeadPosition();
    list.InsertAfter(head, shapes[1].get());
    EXPECT_EQ(g_log, (std::vector<std::string>{"<c one " + Id(1) + " pos n=1", "<l one " + Id(1) + " pos n=1",
                                               ">c one " + Id(1) + " pos n=2", ">l one " + Id(1) + " pos n=2"}));
}

TEST_F(ShapeListTest, RemovalsNotifyAndReturnTheAfterResult)
{
    list.AddTail(shapes[0].get());
    list.AddTail(shapes[1].get());
    g_log.clear();
    EXPECT_EQ(list.Remove(shapes[2].get()), nullptr);
    EXPECT_TRUE(g_log.empty()) << "a stranger calls nothing";
    // 7 is what the after-callback returns, so the removal passes that result on rather than the 0
    // of the before-callback.
    EXPECT_EQ(list.RemoveAt(list.GetHeadPosition()), 7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"<l one " + Id(0) + " pos n=2", ">l one " + Id(0) + " pos n=1"}));
    g_log.clear();
    // Clearing the list gives one "all" pair for the whole change, not a remove-one pair per
    // shape.
    list.RemoveAll();
    EXPECT_EQ(g_log, (std::vector<std::string>{"<l all n=1", ">l all n=0"}));
    EXPECT_EQ(list.RemoveHead(), nullptr) << "an empty list gives nothing";
}

TEST_F(ShapeListTest, MovingTheHeadKeepsTheOrder)
{
    for (auto& s : shapes)
        list.AddTail(s.get());
    g_log.clear();
    // The shape is already at the head, yet it is still taken out and put back: two entries for
    // the removal and two for the insertion.
    list.MoveToHead(list.GetHeadPosition());
    EXPECT_EQ(g_log.size(), 4u) << "one remove-one and one add-one notification";
    std::vector<CShape*> order(list.begin(), list.end());
    EXPECT_EQ(order, (std::vector<CShape*>{shapes[0].get(), shapes[1].get(), shapes[2].get()}));
    list.MoveToTail(list.GetHeadPosition());
    order.assign(list.begin(), list.end());
    EXPECT_EQ(order, (std::vector<CShape*>{shapes[1].get(), shapes[2].get(), shapes[0].get()}));
}

TEST_F(ShapeListTest, ListsAreAddedInOrderAtEitherEnd)
{
    CShapeList other;
    other.AddTail(shapes[1].get());
    other.AddTail(shapes[2].get());
    list.AddTail(shapes[0].get());
    g_log.clear();
    // The other list keeps its own order in front of shape 0, giving 1, 2, 0. The addition is one
    // notification, from count 1 to 3, and the other list still holds its two shapes.
    list.AddHeadList(&other);
    EXPECT_EQ(g_log, (std::vector<std::string>{"<l list n=1", ">l list n=3"}));
    std::vector<CShape*> order(list.begin(), list.end());
    EXPECT_EQ(order, (std::vector<CShape*>{shapes[1].get(), shapes[2].get(), shapes[0].get()}));
    EXPECT_EQ(other.GetCount(), 2u);
    POSITION found = nullptr;
    EXPECT_EQ(list.FindById(base + 2, &found), shapes[2].get());
    EXPECT_EQ(CShapeList::GetAt(found), shapes[2].get());
    // A miss must also clear the position, which still holds the one found just before.
    EXPECT_EQ(list.FindById(-5, &found), nullptr);
    EXPECT_EQ(found, nullptr);
}

TEST_F(ShapeTest, UnionBoundsAndGroupCount)
{
    CShapeList list;
    EXPECT_EQ(list.GetBoundsF(), qm::RectF{});
    CShape a(Square(0, 0, 10, false)), b(Square(20, -5, 5, false)), c(Square(1, 1, 1, false));
    list.AddTail(&a);
    EXPECT_EQ(list.GetBoundsF(), (qm::RectF{0, 0, 10, 10}));
    list.AddTail(&b);
    // The second shape spans x 20 to 25 and y -5 to 0. Joined with 0 to 10 on both axes, that
    // gives left 0, top -5, width 25 and height 15.
    EXPECT_EQ(list.GetBoundsF(), (qm::RectF{0, -5, 25, 15}));
    EXPECT_EQ(list.GetBounds(), (RectI{0, -5, 25, 15}));

    CShape d, e;
    b.GroupIds() = {3};
    c.GroupIds() = {1, 3}; // innermost group 3, as b
    d.GroupIds() = {1};
    list.AddTail(&c);
    list.AddTail(&d);
    list.AddTail(&e);
    // A shape counts under its last group id, so c's outer id 1 does not join it to d. Shapes
    // without a group count one each.
    EXPECT_EQ(list.CountGroups(), 4); // a, e, group 3, group 1
    // The shapes were declared after the list and are destroyed before it, so the list is emptied
    // while they still exist.
    list.RemoveAll();
}

// The document's list with its layer callbacks and a control panel.
class DocumentListTest : public ShapeTest {
protected:
    struct Panel : CControlPanelDlg {
        int refreshes = 0;
        void RefreshLayerList() override { ++refreshes; }
    };
    void SetUp() override
    {
        // The base reset sets g_ShapeList to null, so it has to run before the document is
        // installed.
        ShapeTest::SetUp();
        InstallLayerCallbacks(doc);
        g_ShapeList = &doc;
        g_ControlPanel = &panel;
    }
    void TearDown() override
    {
        // The panel is detached first, so deleting the shapes no longer reaches it. The base
        // teardown comes last because it clears g_ShapeList, which the layer callbacks need during
        // the deletion.
        g_ControlPanel = nullptr;
        doc.DeleteAll();
        ShapeTest::TearDown();
    }
    CShape* Add(qm::COLORREF color)
    {
        auto* s = new CShape(Square(0, 0, 1, false));
        // The colour is stored before the shape joins the list, so the add callbacks already see
        // its final layer. The document then owns the shape until Remove or DeleteAll.
        s->StoreLayerColor(color);
        doc.AddTail(s);
        return s;
    }
    std::vector<qm::COLORREF> Order()
    {
        // Renumbers first, then reads slots by output position until a negative one marks the end.
        RenumberLayerOrder();
        std::vector<qm::COLORREF> colors;
        for (int n = 0, slot; (slot = GetLayerAtOutputPos(n)) >= 0; ++n)
            colors.push_back(g_LayerTable[static_cast<std::size_t>(slot)].Color);
        return colors;
    }

    CShapeList doc;
    Panel panel;
};

TEST_F(DocumentListTest, LayersFollowAddsRemovesAndRecolours)
{
    CShape* a = Add(0xA);
    Add(0xB);
    CShape* a2 = Add(0xA);
    EXPECT_EQ(Order(), (std::vector<qm::COLORREF>{0xA, 0xB}));
    EXPECT_EQ(panel.refreshes, 2);
    // Layer 0xA stays because a2 still uses it, and 0xC is appended. Removing a2 then drops 0xA.
    // Both changes together add one refresh, from 2 to 3.
    EXPECT_EQ(a->SetColor(0xC), 1);
    EXPECT_EQ(Order(), (std::vector<qm::COLORREF>{0xA, 0xB, 0xC}));
    doc.Remove(a2);
    delete a2;
    EXPECT_EQ(Order(), (std::vector<qm::COLORREF>{0xB, 0xC}));
    EXPECT_EQ(panel.refreshes, 3);
    doc.DeleteAll();
    EXPECT_EQ(Order(), std::vector<qm::COLORREF>{});
}

TEST_F(DocumentListTest, MovingWithinTheListKeepsTheOutputOrder)
{
    CShape* a = Add(0xA);
    Add(0xB);
    CShape* c = Add(0xC);
    const int refreshes = panel.refreshes;
    doc.MoveToTail(doc.Find(a));
    doc.MoveToHead(doc.Find(c));
    EXPECT_EQ(Order(), (std::vector<qm::COLORREF>{0xA, 0xB, 0xC}));
    EXPECT_EQ(panel.refreshes, refreshes);
    // One removal must be enough to drop 0xA: had the moves counted the shape twice, its layer
    // would stay.
    doc.Remove(a);
    EXPECT_EQ(Order(), (std::vector<qm::COLORREF>{0xB, 0xC})) << "still counted once after the moves";
    delete a;
}

TEST_F(DocumentListTest, RemoveAllThenAddListOrdersByFirstOccurrence)
{
    Add(0xA);
    Add(0xB);
    Add(0xC);
    CShapeList joined;
    for (CShape* s : doc)
        joined.AddHead(s); // C, B, A
    // RemoveAll detaches the shapes without deleting them, so the pointers in joined stay valid
    // and can be added back.
    doc.RemoveAll();
    EXPECT_EQ(Order(), std::vector<qm::COLORREF>{});
    doc.AddTailList(&joined);
    EXPECT_EQ(Order(), (std::vector<qm::COLORREF>{0xC, 0xB, 0xA}));
    joined.RemoveAll();
}

TEST_F(DocumentListTest, OtherListsLeaveTheDocumentsLayersAlone)
{
    CShape* a = Add(0xA);
    CShapeList band;
    // This list has the same callbacks but is not g_ShapeList. Were its changes counted, clearing
    // it would drop the layer of a shape the document still holds.
    InstallLayerCallbacks(band);
    band.AddTail(a);
    band.RemoveAll();
    band.AddTail(a);
    band.Remove(a);
    EXPECT_EQ(Order(), (std::vector<qm::COLORREF>{0xA}));
}

} // namespace
