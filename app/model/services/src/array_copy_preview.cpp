/*
 * Defines the one shared array-copy preview, all zero at the start.
 */
#include "services/array_copy_preview.h"

ArrayCopyPreview g_ArrayCopyPreview{};
