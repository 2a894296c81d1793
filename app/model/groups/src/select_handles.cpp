// The selection's handles in device units, from its integer bounds.
#include "groups/select_shape.h"

namespace {

struct HandlePlace {
    int code;
    int x; // top-left corner of the 8 x 8 hit square
    int y;
};

// Tested in this order: the eight places from the top-left clockwise, then
// the centre.
std::array<HandlePlace, 9> HitPlaces(const RectI& b)
{
    const int x = b.x, y = b.y, w = b.width, h = b.height;
    return {{
        {SELECT_HANDLE_TOP_LEFT, x - 10, y - 10},
        {SELECT_HANDLE_TOP, x + w / 2 - 4, y - 10},
        {SELECT_HANDLE_TOP_RIGHT, x + w + 2, y - 10},
        {SELECT_HANDLE_RIGHT, x + w + 2, y + h / 2 - 4},
        {SELECT_HANDLE_BOTTOM_RIGHT, x + w + 2, y + h + 2},
        {SELECT_HANDLE_BOTTOM, x + w / 2 - 4, y + h + 2},
        {SELECT_HANDLE_BOTTOM_LEFT, x - 10, y + h + 2},
        {SELECT_HANDLE_LEFT, x - 10, y + h / 2 - 4},
        {SELECT_HANDLE_CENTER, (w + 2 * x) / 2 - 4, (h + 2 * y) / 2 - 4},
    }};
}

constexpr int kHitSize = 8;
constexpr int kDrawSize = 4;
// The drawn square sits 2 units inside the hit square.
constexpr int kDrawInset = 2;

} // namespace

std::array<RectI, 9> CSelectShape::GetHandleRects() const
{
    std::array<RectI, 9> rects{};
    const auto places = HitPlaces(GetBounds());
    for (std::size_t i = 0; i < places.size(); ++i)
        rects[i] = {places[i].x + kDrawInset, places[i].y + kDrawInset, kDrawSize, kDrawSize};
    return rects;
}

int CSelectShape::HitHandle(int x, int y) const
{
    if (IsEmpty())
        return SELECT_HANDLE_NONE;
    for (const HandlePlace& place : HitPlaces(GetBounds()))
        if (x >= place.x && x < place.x + kHitSize && y >= place.y && y < place.y + kHitSize)
            return place.code;
    return SELECT_HANDLE_NONE;
}

HandleCursor CSelectShape::GetHandleCursor(int code)
{
    switch (code) {
    case SELECT_HANDLE_CENTER:
        return HandleCursor::Move;
    case SELECT_HANDLE_TOP:
    case SELECT_HANDLE_BOTTOM:
        return HandleCursor::SizeNorthSouth;
    case SELECT_HANDLE_TOP_RIGHT:
    case SELECT_HANDLE_BOTTOM_LEFT:
        return HandleCursor::SizeNorthEastSouthWest;
    case SELECT_HANDLE_RIGHT:
    case SELECT_HANDLE_LEFT:
        return HandleCursor::SizeWestEast;
    default:
        return HandleCursor::SizeNorthWestSouthEast;
    }
}
