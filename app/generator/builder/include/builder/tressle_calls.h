// The path library's five exports as a table, so that tests can stand in a
// recording fake; the builders use the library itself by default.
#pragma once

#include "tressle/tressle.h"

#include <cstdint>

struct TressleCalls {
    PathObject* (*objectPathOptimize)(PathObject** ring, std::int32_t optimize, std::int32_t innerToOuter,
                                      std::int32_t autoStart, std::int32_t gapOptimize, std::int32_t startSide,
                                      double bandHeight, double startX, double startY);
    PathObject* (*imageObjectEngrave)(EngraveImage image, std::int32_t doubleDir, std::int32_t engraveDir,
                                      double lineStep, double levelStep, double reverseOffset);
    PathObject* (*vectorObjectEngrave)(PathObject* ring, std::int32_t doubleDir, std::int32_t engraveDir,
                                       double lineStep, double levelStep, double reverseOffset);
    PathObject* (*vectorObjectHiPoint)(PathObject* ring, double spacing);
    void (*objectReleaseData)();
};

// The exports of the library.
const TressleCalls& LibraryTressleCalls();
