// Whether an EngraveImage can be read safely: the one validity rule of the
// record, used by the library before it touches the caller's buffers and
// available to producers before they hand an image over.
#pragma once

#include "tressle/engrave_image.h"

namespace tressle {

enum class EngraveImageProblem {
    None,
    NoPixels,         // pixels null or imageBytes not positive
    BadPlacement,     // width or height not > 0, or a placement value not finite
    BadPixelSize,     // widthPx or heightPx not > 0
    BadBitsPerPixel,  // neither 1 nor 8
    BadRowBytes,      // not a positive multiple of 4 that holds widthPx pixels
    ShortImageBytes,  // fewer than rowBytes * heightPx bytes
    BadPalette,       // too few entries for the pixel depth, or null
    BadResolution,    // pixels per metre would be 0 or beyond int32
};

// The first problem of the record, or None. Sizes are computed in 64 bits.
EngraveImageProblem CheckEngraveImage(const EngraveImage& image);

inline bool IsUsableEngraveImage(const EngraveImage& image) {
    return CheckEngraveImage(image) == EngraveImageProblem::None;
}

} // namespace tressle
