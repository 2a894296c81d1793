// Image shapes from imported image records and loaded image files, appended
// at the end of a shape list (which takes them over).
#pragma once

#include "imageshape/shared_image.h"

class CShapeList;

// A record holding `pixels` and `info` (placement and links 0) becomes one
// image shape at (0, 0); the shape copies pixels and palette, so the caller
// keeps and frees its own.
void AddImportedImageShape(const std::uint8_t* pixels, EngraveImageInfo info, CShapeList& list);
// The same for a loaded bitmap, whose buffers the shape shares.
void AddImportedImageShape(const SharedImage& image, CShapeList& list);

// One image shape for every record of the ring from `head` along `next`
// until the ring comes back to a record already seen (or a null link).
void AddImportedImageShapes(EngraveImage* head, CShapeList& list);
