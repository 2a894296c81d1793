/*
 * Works out a job's start or datum point from its rectangle and one of nine anchor positions. A
 * user origin, when set, replaces the result in the first two functions; GetAnchorDatum ignores it
 * and rejects anchors out of range instead.
 */
#include "builder/work_anchor.h"

#include "settings/settings_globals.h"

namespace {

constexpr double kDatumMargin = 0.002;

struct Anchor {
    double x = 0.0;
    double y = 0.0;
    int side = 1;
};

// Anchor point of the rectangle, with the datum's margins when asked for.
Anchor AnchorPoint(float rx, float ry, float rw, float rh, int anchor, bool datum)
{
    const double x = rx;
    const double y = ry;
    const double w = rw;
    const double h = rh;
    // The margin moves x outwards at the left and right anchors but y inwards at the upper and
    // lower ones: a 10 by 10 rectangle at 0, 0 has its left upper datum at -0.002, 0.002.
    const double m = datum ? kDatumMargin : 0.0;
    switch (anchor) {
    case HEAD_LEFT_UP: return {x - m, y + m, 1};
    case HEAD_UP: return {x + w / 2, y + m, 1};
    case HEAD_RIGHT_UP: return {x + w + m, y + m, 1};
    case HEAD_RIGHT_MIDDLE: return {x + w + m, y + h / 2, 1};
    case HEAD_RIGHT_DOWN: return {x + w + m, y + h - m, 0};
    case HEAD_DOWN: return {x + w / 2, y + h - m, 0};
    case HEAD_LEFT_DOWN: return {x - m, y + h - m, 0};
    case HEAD_LEFT_MIDDLE: return {x - m, y + h / 2, 0};
    case HEAD_CENTER: return {x + w / 2, y + h / 2, 1};
    // An unknown anchor gives the bare corner, without the margin even for a datum.
    default: return {x, y, 1};
    }
}

} // namespace

void GetWorkStartPoint(int* side, double* x, double* y, float rx, float ry, float rw, float rh, int anchor)
{
    if (g_UserOrigin.UserOriginSet != 0) {
        *side = 1;
        *x = g_UserOrigin.UserOriginX;
        *y = g_UserOrigin.UserOriginY;
        return;
    }
    const Anchor a = AnchorPoint(rx, ry, rw, rh, anchor, false);
    *side = a.side;
    *x = a.x;
    *y = a.y;
}

void GetDatumPoint(double* x, double* y, float rx, float ry, float rw, float rh, int anchor)
{
    if (g_UserOrigin.UserOriginSet != 0) {
        *x = g_UserOrigin.UserOriginX;
        *y = g_UserOrigin.UserOriginY;
        return;
    }
    const Anchor a = AnchorPoint(rx, ry, rw, rh, anchor, true);
    *x = a.x;
    *y = a.y;
}

bool GetAnchorDatum(double* x, double* y, float rx, float ry, float rw, float rh, int anchor)
{
    // On failure x and y keep what the caller had in them, so the result must be tested first.
    if (anchor < HEAD_LEFT_UP || anchor > HEAD_CENTER)
        return false;
    const Anchor a = AnchorPoint(rx, ry, rw, rh, anchor, true);
    *x = a.x;
    *y = a.y;
    return true;
}
