/*
 * Defines the shared view scale, 1.0 until another value is stored.
 */
#include "services/draw_scale.h"

double g_DrawScale = 1.0;
