// Image files into the bitmap of an image shape.
#pragma once

#include "imageshape/shared_image.h"

#include <filesystem>
#include <string>

// Reads the file in the format its extension names. 1-bit images keep their
// bits (inverted when the file's palette entry 0 is not black, so that a 0
// bit is black) with the palette black, white; every other depth becomes
// 8-bit grey with the grey ramp, row by row as the file is decoded. The
// resolutions are the file's (0 when it has none); placement and words 0,
// 11 and 12 are 0. Returns 1 on success; 0 leaves `image` alone and puts
// the reason into `message` when one is given.
int LoadImageFile(const std::filesystem::path& path, SharedImage* image, std::string* message = nullptr);
