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

// Image shapes lend their buffers (they live as long as the clone that
// filled the record), and vector shapes hand out none: nothing to free.
void ReleaseEngraveImage(EngraveImage& image)
{
    image.pixels = nullptr;
    image.info.palette = nullptr;
}
