// Composites: forwarding to children, layer answers, clone, the record and
// the object section of a project file.
#include "groups_fixture.h"

#include "groups/project_objects.h"
#include "settings/layer_param_codec.h"
#include "settings/project_params_codec.h"

#include <memory>

namespace {

using CompositeTest = GroupsTest;

// A rectangle over 0..10 by 0..10 and an open three-point line over 20..30 by 0..12, so the union
// is 0, 0, 30, 12. Different colours, an array setting on one child and lead settings on the other
// make their records differ.
std::unique_ptr<CCompositeShape> GroupOfTwo()
{
    auto group = std::make_unique<CCompositeShape>();
    qm::Path p1;
    p1.AddRectangle({0, 0, 10, 10});
    qm::Path p2;
    p2.AddLines(std::vector<qm::PointF>{{20, 0}, {30, 5}, {25, 12}});
    // Plain new is right here: AddChild hands both shapes to the group, whose destructor deletes
    // them.
    auto* a = new CShape(p1);
    a->StoreLayerColor(0x0000FF);
    a->SetArrayPlace(2, 1, 3);
    auto* b = new CShape(p2);
    b->StoreLayerColor(0x00FF00);
    ShapeLead lead;
    lead.Valid = 1;
    lead.InLineLength = 3.0;
    b->SetLead(lead);
    group->AddChild(a);
    group->AddChild(b);
    return group;
}

std::vector<std::uint8_t> RecordOf(const CShape& shape)
{
    std::vector<std::uint8_t> bytes;
    qm::ByteWriter out(bytes);
    shape.SaveLoad(out);
    return bytes;
}

// The layer section after the objects: no layer records, the placement
// block and the trailer.
void AppendLayerSection(qm::ByteWriter& out)
{
    // With a layer count of 0, exactly the placement block and the trailer must follow;
    // LayerSectionFits then finds 0 record bytes for 0 layers.
    out.i32(0);
    for (std::size_t i = 0; i < kProjectParamsSize; ++i)
        out.u8(0);
    out.i32(PROJECT_FILE_MAGIC);
}

TEST_F(CompositeTest, TransformsBoundsAndHitsGoToEveryChild)
{
    auto group = GroupOfTwo();
    ExpectRect(group->GetBoundsF(), 0, 0, 30, 12);
    group->Offset(5, 5);
    ExpectRect(group->GetBoundsF(), 5, 5, 30, 12);
    EXPECT_EQ(group->GetPath().PointCount(), 0u);
    // After the move the rectangle spans 5..15 both ways, so (5, 10) lies on its left edge.
    EXPECT_EQ(group->HitTest(5, 10), 1);
    EXPECT_EQ(group->HitTest(100, 100), 0);
    EXPECT_EQ(group->GetType(), SHAPE_COMPOSITE);

    // These lists only borrow the group's children, so they are not emptied with DeleteAll.
    CShapeList images, vectors;
    group->GetImageShapes(images);
    group->GetVectorShapes(vectors);
    EXPECT_EQ(images.GetCount(), 0u);
    EXPECT_EQ(vectors.GetCount(), 2u);
}

TEST_F(CompositeTest, LayerOperationsAskEveryChild)
{
    // No child means nobody to say yes, so the merged answer stays 0.
    CCompositeShape empty;
    EXPECT_EQ(empty.SetColor(0x123456), 0);
    EXPECT_EQ(empty.AttachLayer(), 0);

    auto group = GroupOfTwo();
    // Attaching comes first, because the lookups below expect a layer for each child's colour.
    EXPECT_EQ(group->AttachLayer(), 1);
    const int red = FindLayerByColor(0x0000FF);
    const int green = FindLayerByColor(0x00FF00);
    ASSERT_GE(red, 0);
    ASSERT_GE(green, 0);
    EXPECT_EQ(group->GetLayerIndex(), -1);
    EXPECT_EQ(group->IsOnLayer(green), 1);
    EXPECT_EQ(group->IsOnLayer(green + 100), 0);

    // Shares its colour with the second child only, which shows that one matching child is enough.
    CShape* stranger = AddRect(0, 0, 1, 1, 0x00FF00);
    EXPECT_EQ(group->IsSameLayer(stranger), 1);

    // The count is 2, not 3: the composite passes the visitor on without presenting itself.
    int visited = 0;
    group->ForEachLayerMember([&](LayerClient&) { ++visited; });
    EXPECT_EQ(visited, 2);
}

TEST_F(CompositeTest, CloneCopiesEveryChildInOrder)
{
    auto group = GroupOfTwo();
    std::unique_ptr<CShape> copy(group->Clone());
    auto& clone = dynamic_cast<CCompositeShape&>(*copy);
    ASSERT_EQ(clone.GetChildren().GetCount(), 2u);
    // Different pointers show that the children were copied, not shared. The three-point line at
    // the tail shows that the order was kept.
    EXPECT_NE(clone.GetChildren().GetHead(), group->GetChildren().GetHead());
    EXPECT_EQ(clone.GetChildren().GetTail()->GetPath().PointCount(), 3u);
    ExpectRect(clone.GetBoundsF(), 0, 0, 30, 12);
}

TEST_F(CompositeTest, RecordIsItsOwnRecordThenEachChildsRoundTrippingByteForByte)
{
    auto group = GroupOfTwo();
    const std::vector<std::uint8_t> bytes = RecordOf(*group);

    // A plain shape with no path and the group's colour writes the same bytes as the composite's
    // own part, so the expected record can be built without calling the composite's writer.
    CShape self;
    self.StoreLayerColor(group->GetColor());
    std::vector<std::uint8_t> expected = RecordOf(self);
    for (CShape* child : group->GetChildren()) {
        const auto part = RecordOf(*child);
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(bytes, expected);

    // Read back: the composite's own record, then its two children.
    qm::ByteReader in(bytes);
    CCompositeShape read;
    ASSERT_TRUE(read.SaveLoad(in).ok());
    EXPECT_TRUE(read.IsEmpty()) << "reading takes the composite's own record only";
    // The record holds neither a count nor type bytes, so the caller has to know that two plain
    // shapes follow.
    for (int i = 0; i < 2; ++i) {
        auto* child = new CShape();
        ASSERT_TRUE(child->SaveLoad(in).ok());
        read.AddChild(child);
    }
    EXPECT_EQ(in.remaining(), 0u);
    // Writing the rebuilt composite again must give the same bytes, which also covers the
    // children's array and lead settings.
    EXPECT_EQ(RecordOf(read), bytes);
}

struct SectionCase {
    const char* what;
    bool groupHasChildren;
    std::int32_t count; // objects announced
    std::size_t cut;    // bytes taken off the end
    ObjectsStatus status;
    // Zero for each failing case, since a failed read appends nothing, even when some objects had
    // already been read.
    std::size_t loaded;
};

TEST_F(CompositeTest, ObjectSectionWithACompositeLoadsWholeOrFailsCleanly)
{
    // In the truncated case both objects read well, but the rest is 2 bytes short of the placement
    // block and trailer, so the fault shows only in the final size check. In the case with
    // children, the composite reads its own record and the next type byte falls on the first
    // child's point count: 4 is above SHAPE_COMPOSITE.
    const SectionCase cases[] = {
        {"empty composite and a shape", false, 2, 0, ObjectsStatus::Ok, 2},
        {"composite carrying children (a child's point count 4 taken for a type byte)", true, 2, 0, ObjectsStatus::BadType, 0},
        {"negative count", false, -5, 0, ObjectsStatus::BadCount, 0},
        {"count above the bytes", false, 1 << 30, 0, ObjectsStatus::BadCount, 0},
        {"one object too many (its type byte is the layer count's 200)", false, 3, 0, ObjectsStatus::BadType, 0},
        {"truncated trailer", false, 2, 2, ObjectsStatus::SectionMisfit, 0},
    };
    for (const SectionCase& c : cases) {
        std::vector<std::uint8_t> file;
        qm::ByteWriter out(file);
        std::unique_ptr<CCompositeShape> group =
            c.groupHasChildren ? GroupOfTwo() : std::make_unique<CCompositeShape>();
        out.u8(SHAPE_COMPOSITE);
        group->SaveLoad(out);
        qm::Path square;
        square.AddRectangle({1, 2, 3, 4});
        CShape plain(square);
        out.u8(SHAPE_VECTOR);
        plain.SaveLoad(out);
        AppendLayerSection(out);
        // Cutting at the end shortens the trailer and leaves the object records whole.
        file.resize(file.size() - c.cut);

        qm::ByteReader in(file);
        CShapeList loaded;
        const ObjectsResult result = ReadProjectObjects(in, c.count, loaded);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(loaded.GetCount(), c.loaded) << c.what;
        if (result.ok()) {
            // Head and tail together show that file order was kept: the composite first, then the
            // shape with its record unchanged.
            EXPECT_EQ(loaded.GetHead()->GetType(), SHAPE_COMPOSITE);
            EXPECT_TRUE(dynamic_cast<CCompositeShape&>(*loaded.GetHead()).IsEmpty());
            EXPECT_EQ(RecordOf(*loaded.GetTail()), RecordOf(plain));
        }
        // The loaded objects belong to this list's holder, and the list is emptied explicitly to
        // delete them; after a failure there is nothing in it.
        loaded.DeleteAll();
    }
}

TEST(ShapeFactory, TypeBytesMakeTheirClasses)
{
    // The factory turns 0 and 200 into plain shapes instead of failing, so rejecting such bytes is
    // left to ReadProjectObjects, which checks the range before it calls the factory.
    const std::pair<std::uint8_t, ShapeType> cases[] = {
        {1, SHAPE_VECTOR}, {2, SHAPE_IMAGE}, {3, SHAPE_COMPOSITE}, {0, SHAPE_VECTOR}, {200, SHAPE_VECTOR}};
    for (const auto& [type, expected] : cases) {
        std::unique_ptr<CShape> shape(CreateObjectOfType(type));
        EXPECT_EQ(shape->GetType(), expected) << int(type);
    }
}

} // namespace
