#include "builder/work_path_seams.h"

#include "joining/join_curves.h"
#include "shape/shape.h"
#include "tressle/engrave_image.h"

// The shapes are the builder's clones: survivors are changed in place and the
// absorbed ones stay owned by the caller's clone list, so nothing is made here.
JoinedOutlines JoinEngraveOutlines(const std::vector<CShape*>& shapes, float tolerance)
{
    JoinedOutlines joined;
    joined.shapes = JoinCurves(tolerance, shapes).shapes;
    return joined;
}

// Image shapes lend their buffers (they live as long as the clone that
// filled the record), and vector shapes hand out none: nothing to free.
void ReleaseEngraveImage(EngraveImage& image)
{
    image.pixels = nullptr;
    image.info.palette = nullptr;
}
