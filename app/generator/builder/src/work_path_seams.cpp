#include "builder/work_path_seams.h"

#include "shape/shape.h"
#include "tressle/engrave_image.h"

// Joining of outlines is not part of the model yet: the outlines are used as
// they are.
JoinedOutlines JoinEngraveOutlines(const std::vector<CShape*>& shapes, float /*tolerance*/)
{
    JoinedOutlines joined;
    joined.shapes = shapes;
    return joined;
}

// No shape hands out bitmap copies yet (vector shapes leave the record
// alone), so there is nothing to free.
void ReleaseEngraveImage(EngraveImage& image)
{
    image.pixels = nullptr;
    image.info.palette = nullptr;
}
