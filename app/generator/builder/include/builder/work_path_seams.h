// Two steps of the layer work paths that belong to other parts of the
// model: joining the open outlines of an engrave layer, and releasing the
// bitmap copies that an image shape hands out with its work paths.
#pragma once

#include <memory>
#include <vector>

class CShape;
struct EngraveImage;

// The outlines of an engrave layer after joining with `tolerance`: the shapes
// to use, and those of them that the join made (owned here; the inputs stay
// owned by the caller, so each shape is deleted exactly once).
struct JoinedOutlines {
    std::vector<CShape*> shapes;
    std::vector<std::unique_ptr<CShape>> made;
};
JoinedOutlines JoinEngraveOutlines(const std::vector<CShape*>& shapes, float tolerance);

// Lets go of the bitmap of an image record filled by CShape::GetWorkPaths:
// image shapes lend their own shared buffers there, so only the pointers
// are cleared.
void ReleaseEngraveImage(EngraveImage& image);
