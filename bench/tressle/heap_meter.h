// Live and peak heap bytes of this program (to within a MB a thread),
// counted by its own global
// operator new and delete.
#pragma once

#include <cstddef>

namespace bench {

std::size_t LiveHeapBytes();
// Starts a new peak at the bytes live now.
void ResetHeapPeak();
std::size_t PeakHeapBytes();

} // namespace bench
