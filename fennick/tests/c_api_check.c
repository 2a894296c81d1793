/* Built as C: imports a drawing by name through the two exports. */
#include "fennick/fennick.h"

#include <stdio.h>

/* Exits with 0 when the checks hold, 1 when one fails and 2 without a drawing name. */
int main(int argc, char** argv)
{
    ImportResult* result;
    if (argc < 2) {
        fprintf(stderr, "usage: %s drawing\n", argv[0]);
        return 2;
    }
    result = impLoadFile(argv[1], 1016.0);
    if (result == NULL || result->layers == NULL || result->colours == NULL || result->colourCount < 1) {
        fprintf(stderr, "%s: nothing imported\n", argv[1]);
        return 1;
    }
    printf("%s: %d colours, first 0x%06x\n", argv[1], (int)result->colourCount, (unsigned)result->colours[0]);
    /* The record itself outlives the release, so its fields can still be read and must be cleared. */
    if (impReleaseFile() != 1 || result->layers != NULL || result->colourCount != 0)
        return 1;
    /* A file that is not there gives an empty record, not null. */
    result = impLoadFile("no-such-drawing.svg", 1016.0);
    if (result == NULL || result->layers != NULL || result->colourCount != 0)
        return 1;
    return impReleaseFile() == 1 ? 0 : 1;
}
