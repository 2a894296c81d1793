/* Fennick: reads AI, DXF, PLT (HPGL) and DST drawings into work-path rings.
 * DXF is read in its text form; its blocks, splines, ellipses and multilines
 * are not read yet.
 *
 * impLoadFile frees the previous result, reads the file named by path (the
 * extension after the last '.' chooses the reader) and returns the library's
 * one result record, never NULL. A file that cannot be read, an unknown
 * extension or a file with nothing usable in it gives the empty result (every
 * field zero). The result and everything it points to belong to the library
 * and stay valid until impReleaseFile or the next impLoadFile.
 *
 * Neither function is re-entrant: calls must not overlap.
 */
#ifndef FENNICK_FENNICK_H
#define FENNICK_FENNICK_H

#include <stdint.h>

#if defined(__GNUC__)
#define FENNICK_API __attribute__((visibility("default")))
#else
#define FENNICK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Ring records of rings/path_ring.h; C callers see them only as pointers. */
struct PathLayer;
/* Image records of the main program's image import; no reader makes one. */
struct EngraveImage;

typedef struct ImportResult {
    /* Ring of groups, numbered 1..n; NULL when nothing was read. */
    struct PathLayer* layers;
    /* Ring of image records; always NULL. */
    struct EngraveImage* images;
    /* Buffer without producer or reader; always NULL and 0. */
    void* buffer;
    int32_t bufferCount;
    /* Colour table, 0x00BBGGRR: entry g - 1 is the colour of group g. */
    uint32_t* colours;
    int32_t colourCount;
} ImportResult;

/* unitsPerInch is accepted for the caller's sake and used by no reader. */
FENNICK_API ImportResult* impLoadFile(const char* path, double unitsPerInch);

/* Frees everything the result holds; returns 1. */
FENNICK_API int impReleaseFile(void);

#ifdef __cplusplus
}
#endif

#endif
