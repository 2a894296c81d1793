// Image shapes in the history: their bitmaps come back, shared, not copied.
#include "undo_fixture.h"

#include "imageshape/image_shape.h"

namespace {

using UndoImageTest = UndoTest;

CImageShape* AddImage(CShapeList& document)
{
    std::vector<std::uint8_t> pixels(8 * 3);
    // The 24 bytes run from 0 to 230 in tens, all different and within a byte, so a moved or lost
    // pixel shows.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 10);
    auto* image = new CImageShape(MakeSharedImage(8, 3, 8, std::move(pixels), 4000, 4000), 5.0f, 5.0f);
    image->StoreLayerColor(0x000000);
    document.AddTail(image);
    return image;
}

// The image stands between two rectangles, so the byte comparison checks its place in the order as
// well as its content.
TEST_F(UndoImageTest, UndoOfAnImageDeletionBringsBackItsPixelsAtItsRectangle)
{
    AddRect(0, 0, 1, 1);
    CImageShape* image = AddImage(document);
    AddRect(40, 0, 1, 1);
    const auto before = DrawingBytes();
    const std::uint8_t* buffer = image->Image().Pixels();
    // Both the buffer address and the id are taken now, because the image is deleted below and
    // must then be found again by id.
    const int id = image->GetId();

    // Recording comes before the removal, while the shape is still alive and in its place in the
    // document.
    history.RecordShape(image, UNDO_DELETED);
    document.Remove(image);
    delete image;
    history.Undo();
    EXPECT_EQ(DrawingBytes(), before);
    POSITION p = nullptr;
    auto* back = dynamic_cast<CImageShape*>(document.FindById(id, &p));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Image().Pixels(), buffer) << "the recorded bitmap is shared, not copied";
    history.Redo();
    EXPECT_EQ(document.GetCount(), 2u);
}

// The same image pointer is used after every replay: a change is undone in the existing object,
// not by replacing it.
TEST_F(UndoImageTest, ChangedImageEntriesShareThePixelBuffer)
{
    CImageShape* image = AddImage(document);
    const auto before = DrawingBytes();
    const std::uint8_t* buffer = image->Image().Pixels();

    history.RecordShape(image, UNDO_CHANGED);
    image->InvertColors(); // makes new buffers
    image->Offset(3, 4);
    const auto after = DrawingBytes();
    // Without a new buffer here, the pointer checks after each undo would pass even if nothing had
    // been restored.
    ASSERT_NE(image->Image().Pixels(), buffer);

    history.Undo();
    EXPECT_EQ(DrawingBytes(), before);
    EXPECT_EQ(image->Image().Pixels(), buffer);
    history.Redo();
    EXPECT_EQ(DrawingBytes(), after);
    // A second undo shows that the redo left the original buffer still held for the step.
    history.Undo();
    EXPECT_EQ(image->Image().Pixels(), buffer);
}

TEST_F(UndoImageTest, AddedImageIsRemovedAndComesBackWhole)
{
    AddRect(0, 0, 1, 1);
    CImageShape* image = AddImage(document);
    const auto withImage = DrawingBytes();
    // An addition is recorded after the shape has joined the document, the reverse of a deletion.
    history.RecordShape(image, UNDO_ADDED);
    history.Undo();
    EXPECT_EQ(document.GetCount(), 1u);
    history.Redo();
    EXPECT_EQ(DrawingBytes(), withImage);
}

} // namespace
