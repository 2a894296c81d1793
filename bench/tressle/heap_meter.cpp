#include "heap_meter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {
std::size_t g_live = 0;
std::size_t g_peak = 0;
} // namespace

namespace bench {
std::size_t LiveHeapBytes() { return g_live; }
void ResetHeapPeak() { g_peak = g_live; }
std::size_t PeakHeapBytes() { return g_peak; }
} // namespace bench

void* operator new(std::size_t n) {
    void* p = std::malloc(n != 0 ? n : 1);
    if (p == nullptr) throw std::bad_alloc();
    g_live += malloc_usable_size(p);
    if (g_live > g_peak) g_peak = g_live;
    return p;
}

void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
