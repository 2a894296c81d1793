// Drawing of an image shape's bitmap on a canvas, in device units.
#pragma once

#include "imageshape/shared_image.h"

class Canvas;

// The bitmap stretched into (x, y, width, height); the part drawn is
// (widthPx - 1) x (heightPx - 1) pixels from the origin. Nothing for a bitmap
// that is not IsUsableBitmap.
void DrawImageStretched(Canvas& canvas, const SharedImage& image, int x, int y, int width, int height);

// The bitmap again at every array copy but the first: row r, column c moved
// by (c * columnPitch, -r * rowPitch) / g_DrawScale; even rows left to right,
// odd rows right to left. Nothing when both counts are at most 1.
void DrawImageArrayCopies(Canvas& canvas, const SharedImage& image, int x, int y, int width, int height,
                          int columns, double columnPitch, int rows, double rowPitch);
