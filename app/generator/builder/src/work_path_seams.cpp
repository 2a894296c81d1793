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

// No shape hands out bitmap copies yet (vector shapes leave the record
// alone), so there is nothing to free.
void ReleaseEngraveImage(EngraveImage& image)
{
    image.pixels = nullptr;
    image.info.palette = nullptr;
}
