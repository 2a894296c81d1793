/* Tressle, the path ordering and engraving library: its five exports. Plain C.
 *
 * Rings are PathObject rings (rings/path_ring.h); a ring is passed as its head.
 * Lengths and coordinates are mm. Failure is a null result. The rings returned
 * by the engraving and hole-point calls stay in the library's result slots
 * until ObjectReleaseData; copy each one before calling the library again.
 * Not re-entrant: call from one thread, one call at a time. */
#ifndef TRESSLE_TRESSLE_H
#define TRESSLE_TRESSLE_H

#include <stdint.h>

#include "tressle/engrave_image.h"

#if defined(TRESSLE_BUILDING)
#define TRESSLE_API __attribute__((visibility("default")))
#else
#define TRESSLE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

struct PathObject;

/* Orders the objects of *ring in place, stores the new head through ring and
 * returns it. No object or segment is added or freed. bandHeight > 0 sets the
 * cell width and row height; otherwise both come from the ring itself. */
TRESSLE_API struct PathObject* ObjectPathOptimize(struct PathObject** ring, int32_t optimize,
                                                  int32_t innerToOuter, int32_t autoStart,
                                                  int32_t gapOptimize, int32_t startSide,
                                                  double bandHeight, double startX, double startY);

/* Scan lines that engrave an image: one object of scan-line runs, or null. */
TRESSLE_API struct PathObject* ImageObjectEngrave(EngraveImage image, int32_t doubleDir,
                                                  int32_t engraveDir, double lineStep,
                                                  double levelStep, double reverseOffset);

/* Scan lines that fill the closed objects of ring: one object, or null. */
TRESSLE_API struct PathObject* VectorObjectEngrave(struct PathObject* ring, int32_t doubleDir,
                                                   int32_t engraveDir, double lineStep,
                                                   double levelStep, double reverseOffset);

/* Hole points every spacing mm along the objects of ring: a ring, or null. */
TRESSLE_API struct PathObject* VectorObjectHiPoint(struct PathObject* ring, double spacing);

/* Frees the rings held in the result slots. */
TRESSLE_API void ObjectReleaseData(void);

#ifdef __cplusplus
}
#endif

#endif
