// The view scale: drawing units (mm) per device unit. The view stores it
// before it draws the objects; a device coordinate is a drawing coordinate
// divided by it. It is always positive.
#pragma once

extern double g_DrawScale;
