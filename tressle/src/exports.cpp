// The five exports. No exception leaves them: a failure is a null result, and
// ObjectPathOptimize then leaves the caller's ring whole.
#include "tressle/tressle.h"

#include "hole_points.h"
#include "image_engraver.h"
#include "path_optimizer.h"
#include "result_slots.h"
#include "rings/path_ring.h"
#include "vector_engraver.h"

using tressle::CImageEngraver;
using tressle::CPathOptimizer;
using tressle::CVectorEngraver;

extern "C" {

// Returns the new head and also stores it through ring, so the caller's old head pointer is
// replaced on success.
TRESSLE_API PathObject* ObjectPathOptimize(PathObject** ring, int32_t optimize, int32_t innerToOuter,
                                           int32_t autoStart, int32_t gapOptimize, int32_t startSide,
                                           double bandHeight, double startX, double startY) {
    if (ring == nullptr || *ring == nullptr) return nullptr;
    try {
        CPathOptimizer optimizer;
        optimizer.optimize = optimize;
        optimizer.innerToOuter = innerToOuter;
        optimizer.autoStart = autoStart;
        optimizer.gapOptimize = gapOptimize;
        // Any non-zero side counts as 1.
        optimizer.startSide = startSide != 0 ? 1 : 0;
        // One positive height sets both sizes and turns the default bands off. Zero, a negative
        // value or NaN fails the comparison and leaves the optimizer's own settings in place.
        if (bandHeight > 0.0) {
            optimizer.cellWidth = bandHeight;
            optimizer.bandHeight = bandHeight;
            optimizer.defaultBands = 0;
        }
        optimizer.startX = startX;
        optimizer.startY = startY;
        *ring = optimizer.Optimize(*ring);
        return *ring;
    } catch (...) {
        // A throw comes before the assignment to *ring, so this is still the head the caller
        // passed in.
        return *ring;
    }
}

TRESSLE_API PathObject* ImageObjectEngrave(EngraveImage image, int32_t doubleDir, int32_t engraveDir,
                                           double lineStep, double levelStep, double reverseOffset) {
    // Cleared first, so a failed call cannot hand back the result of an earlier one.
    tressle::g_ImageEngraveResult = nullptr;
    try {
        CImageEngraver engraver;
        // Both flags are inverted on the way in: doubleDir 0 gives oneWay 1, and engraveDir 0
        // gives rowOrder 1.
        engraver.oneWay = doubleDir == 0 ? 1 : 0;
        engraver.rowOrder = engraveDir == 0 ? 1 : 0;
        engraver.lineStep = lineStep;
        engraver.levelStep = levelStep;
        engraver.reverseOffset = reverseOffset;
        engraver.LoadBitmap(image);
        tressle::g_ImageEngraveResult = engraver.ScanLines();
        engraver.FreeBitmaps();
    } catch (...) {
        // The slot may already be filled if the throw came from FreeBitmaps, so it is reset here
        // as well.
        tressle::g_ImageEngraveResult = nullptr;
    }
    return tressle::g_ImageEngraveResult;
}

TRESSLE_API PathObject* VectorObjectEngrave(PathObject* ring, int32_t doubleDir, int32_t engraveDir,
                                            double lineStep, double levelStep, double reverseOffset) {
    // Resetting before the null test means that a null ring also empties the slot.
    tressle::g_VectorEngraveResult = nullptr;
    if (ring == nullptr) return nullptr;
    try {
        CVectorEngraver engraver;
        engraver.oneWay = doubleDir == 0 ? 1 : 0;
        engraver.rowOrder = engraveDir == 0 ? 1 : 0;
        engraver.lineStep = lineStep;
        engraver.levelStep = levelStep;
        engraver.reverseOffset = reverseOffset;
        tressle::g_VectorEngraveResult = engraver.Engrave(ring);
    } catch (...) {
        tressle::g_VectorEngraveResult = nullptr;
    }
    return tressle::g_VectorEngraveResult;
}

// Keeps its result in a slot of its own, so this call and the two engraving calls do not overwrite
// each other's pointers.
TRESSLE_API PathObject* VectorObjectHiPoint(PathObject* ring, double spacing) {
    tressle::g_HiPointResult = nullptr;
    try {
        tressle::g_HiPointResult = tressle::MakeHiPoints(ring, spacing);
    } catch (...) {
        tressle::g_HiPointResult = nullptr;
    }
    return tressle::g_HiPointResult;
}

// Has no try block, so ReleaseResultSlots itself must not throw if exceptions are to stay inside
// the library.
TRESSLE_API void ObjectReleaseData(void) { tressle::ReleaseResultSlots(); }

} // extern "C"
