// QueryListing: one entry of the controller's program or file listing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller_link.h"

namespace zentrac {

inline constexpr std::uint16_t kListFirst = 0;
inline constexpr std::uint16_t kListNext = 0xFFFF;
inline constexpr std::uint16_t kListCurrent = 0xFFFE;
// Size of the caller's name buffer, terminator included.
inline constexpr std::size_t kListingNameCapacity = 256;

// The entry's name, zero-terminated, into name[kListingNameCapacity] and its
// value into *value when given. 2 for a null name buffer; 1 for a reply too
// short for the value; 100 (nothing copied) for a name that does not fit.
int QueryListing(ControllerLink& link, std::uint16_t code, std::uint16_t index, char* name, std::int32_t* value);

} // namespace zentrac
