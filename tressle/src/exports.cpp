// The five exports. No exception leaves them: a failure is a null result, and
// ObjectPathOptimize then leaves the caller's ring whole.
#include "tressle/tressle.h"

#include "path_optimizer.h"
#include "result_slots.h"
#include "rings/path_ring.h"

using tressle::CPathOptimizer;

extern "C" {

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
        optimizer.startSide = startSide != 0 ? 1 : 0;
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
        return *ring;
    }
}

TRESSLE_API PathObject* ImageObjectEngrave(EngraveImage image, int32_t doubleDir, int32_t engraveDir,
                                           double lineStep, double levelStep, double reverseOffset) {
    (void)image, (void)doubleDir, (void)engraveDir, (void)lineStep, (void)levelStep, (void)reverseOffset;
    tressle::g_ImageEngraveResult = nullptr;
    return nullptr;
}

TRESSLE_API PathObject* VectorObjectEngrave(PathObject* ring, int32_t doubleDir, int32_t engraveDir,
                                            double lineStep, double levelStep, double reverseOffset) {
    (void)ring, (void)doubleDir, (void)engraveDir, (void)lineStep, (void)levelStep, (void)reverseOffset;
    tressle::g_VectorEngraveResult = nullptr;
    return nullptr;
}

TRESSLE_API PathObject* VectorObjectHiPoint(PathObject* ring, double spacing) {
    (void)ring, (void)spacing;
    tressle::g_HiPointResult = nullptr;
    return nullptr;
}

TRESSLE_API void ObjectReleaseData(void) { tressle::ReleaseResultSlots(); }

} // extern "C"
