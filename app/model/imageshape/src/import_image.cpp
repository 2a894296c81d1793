/*
 * Wraps engraving records or a shared image in new image shapes at 0, 0 and appends them to the
 * list.
 */
#include "imageshape/import_image.h"

#include "imageshape/image_shape.h"
#include "shape/shape_list.h"

#include <unordered_set>

void AddImportedImageShape(const std::uint8_t* pixels, EngraveImageInfo info, CShapeList& list)
{
    EngraveImage record{};
    record.pixels = pixels;
    record.info = info;
    list.AddTail(new CImageShape(record, 0.0f, 0.0f));
}

void AddImportedImageShape(const SharedImage& image, CShapeList& list)
{
    list.AddTail(new CImageShape(image, 0.0f, 0.0f));
}

void AddImportedImageShapes(EngraveImage* head, CShapeList& list)
{
    // The records may form a ring, so the walk stops at the first one seen before, or at null.
    std::unordered_set<const EngraveImage*> seen;
    for (EngraveImage* record = head; record != nullptr && seen.insert(record).second; record = record->next)
        list.AddTail(new CImageShape(*record, 0.0f, 0.0f));
}
