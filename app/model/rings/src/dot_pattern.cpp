#include "rings/path_ring.h"

void ApplyDotPattern(const PathObject* source, PathObject** result, bool, bool, double, double, double)
{
    CopyPathObjects(source, result);
}
