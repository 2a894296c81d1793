/* Compiled as C: the public header is plain C and the library is bound by name. */
#include <stdio.h>

#include "tressle/tressle.h"

int main(void) {
    struct PathObject* ring = NULL;
    EngraveImage image = {0};
    int failures = 0;
    image.prev = &image;
    image.next = &image;
    if (ObjectPathOptimize(NULL, 1, 1, 1, 0, 0, 0.0, 0.0, 0.0) != NULL) ++failures;
    if (ObjectPathOptimize(&ring, 1, 1, 1, 0, 0, 0.0, 0.0, 0.0) != NULL) ++failures;
    if (ImageObjectEngrave(image, 0, 0, 0.1, 0.0, 0.0) != NULL) ++failures;
    if (VectorObjectEngrave(ring, 0, 0, 0.1, 0.0, 0.0) != NULL) ++failures;
    if (VectorObjectHiPoint(ring, 1.0) != NULL) ++failures;
    ObjectReleaseData();
    if (failures != 0) {
        fprintf(stderr, "%d export(s) misbehaved\n", failures);
        return 1;
    }
    return 0;
}
