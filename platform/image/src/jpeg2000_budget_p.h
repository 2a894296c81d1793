// The JPEG-2000 size check made before OpenJPEG sees a byte: OpenJPEG keeps
// state for every tile and component as soon as it reads the header, and
// decodes every sample the header names even where the file holds no data,
// so a file of a few hundred bytes could cost gigabytes.
#pragma once

#include "image/image.h"
#include "source_p.h"

namespace qm::image::detail {

// Finds the codestream's SIZ marker (at byte 0 of a raw codestream, in the
// contiguous codestream box of a JP2 file) and checks, in 64 bits, every
// component's size against the pixel limits, and the tiles times components
// and the samples of all components against the file's size (the
// tile_component and sample budgets of ImageLimits). Leaves the source at
// byte 0.
LoadStatus check_jpeg2000_budget(Source& source, const ImageLimits& limits);

} // namespace qm::image::detail
