/* The bitmap record handed to ImageObjectEngrave by value. Plain C, shared by
 * the main program's image shape and the path library. */
#ifndef TRESSLE_ENGRAVE_IMAGE_H
#define TRESSLE_ENGRAVE_IMAGE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The bitmap header of an EngraveImage, in the order of its thirteen words. */
typedef struct EngraveImageInfo {
    int32_t word0;          /* carried along, never read */
    int32_t rowBytes;       /* bytes per stored row, a multiple of 4 */
    int32_t widthPx;        /* width in pixels */
    int32_t heightPx;       /* height in pixels */
    int32_t bitsPerPixel;   /* 1 or 8 */
    int32_t fileSize;       /* size as a bitmap file; never read */
    int32_t xPelsPerMeter;  /* replaced by the library from widthPx and width */
    int32_t yPelsPerMeter;  /* replaced by the library from heightPx and height */
    int32_t paletteEntries; /* number of 4-byte palette entries */
    const uint8_t* palette; /* entries of blue, green, red, reserved */
    int32_t imageBytes;     /* rowBytes * heightPx */
    int32_t word11;         /* carried along, never read; 0 from the main program */
    int32_t word12;         /* carried along, never read; 0 from the main program */
} EngraveImageInfo;

/* One bitmap placed in the drawing. Rows are stored one after the other, each
 * padded to 4 bytes; in a 1-bit row the leftmost pixel is the most significant
 * bit of the first byte; an 8-bit pixel indexes the palette. */
typedef struct EngraveImage {
    const uint8_t* pixels;
    EngraveImageInfo info;
    double x;      /* placement in the drawing, mm, added to every result point */
    double y;
    double width;  /* size in the drawing, mm */
    double height;
    struct EngraveImage* prev; /* ring of image records; never read by the library */
    struct EngraveImage* next;
} EngraveImage;

#ifdef __cplusplus
}
#endif

#endif
