// One decoder a format. Each reads from a Source, checks the size against the
// limits before it allocates, and hands every row to the sink exactly once;
// C codec errors come back as a LoadStatus, never as a jump or an exception
// through the caller.
#pragma once

#include "image/image.h"
#include "source_p.h"

namespace qm::image::detail {

LoadStatus decode_bmp(Source& source, RowSink& sink, const ImageLimits& limits);
LoadStatus decode_png(Source& source, RowSink& sink, const ImageLimits& limits);
LoadStatus decode_jpeg(Source& source, RowSink& sink, const ImageLimits& limits);
LoadStatus decode_tiff(Source& source, RowSink& sink, const ImageLimits& limits);
LoadStatus decode_gif(Source& source, RowSink& sink, const ImageLimits& limits);
// MNG and JNG: the first frame.
LoadStatus decode_mng(Source& source, RowSink& sink, const ImageLimits& limits);
LoadStatus decode_jpeg2000(Source& source, RowSink& sink, const ImageLimits& limits);

} // namespace qm::image::detail
