// The DXF colour numbers (1..255) and the rules that resolve an entity's
// colour number to one of them.
#pragma once

#include <cstdint>

namespace fennick {

inline constexpr int kDxfByBlock = 0;
inline constexpr int kDxfByLayer = 256;

// 0x00BBGGRR of a colour number; numbers outside 1..255 give the colour of 1.
std::uint32_t AciToRgb(int colour);

// 7 for 0, the number itself otherwise.
int DefaultAciColour(int colour);

// A colour number usable as a group: 1..255, anything else 7.
int ClampAciColour(int colour);

// The group colour of an entity: its own number, the layer's for BYLAYER
// (256), 7 for BYBLOCK (0) and for numbers outside 1..255.
int ResolveEntityColour(int entityColour, int layerColour);

} // namespace fennick
