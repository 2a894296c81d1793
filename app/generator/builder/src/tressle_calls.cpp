/*
 * Hands out one shared table of library function pointers, built on the first call.
 */
#include "builder/tressle_calls.h"

const TressleCalls& LibraryTressleCalls()
{
    static const TressleCalls calls{&ObjectPathOptimize, &ImageObjectEngrave, &VectorObjectEngrave,
                                    &VectorObjectHiPoint, &ObjectReleaseData};
    return calls;
}
