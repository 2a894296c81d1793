#include "heap_meter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Scans allocate on several threads: each counts on its own and adds to the
// shared total in steps of kFlushBytes, so the peak is exact to within
// kFlushBytes a thread.
constexpr long kFlushBytes = 1 << 20;
std::atomic<long long> g_live{0}; // signed: a thread may free what others counted
std::atomic<long long> g_peak{0};

void Flush(long& unflushed) {
    const long long live = g_live.fetch_add(unflushed, std::memory_order_relaxed) + unflushed;
    unflushed = 0;
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

// What a thread has not added yet; added when the thread ends.
struct Unflushed {
    long bytes = 0;
    ~Unflushed() { Flush(bytes); }
};
thread_local Unflushed t_unflushed;

void Count(long bytes) {
    long& unflushed = t_unflushed.bytes;
    unflushed += bytes;
    if (unflushed >= kFlushBytes || unflushed <= -kFlushBytes) Flush(unflushed);
}
} // namespace

namespace bench {
std::size_t LiveHeapBytes() { return static_cast<std::size_t>(std::max(0LL, g_live.load())); }
void ResetHeapPeak() { g_peak = g_live.load(); }
std::size_t PeakHeapBytes() { return static_cast<std::size_t>(std::max(0LL, g_peak.load())); }
} // namespace bench

void* operator new(std::size_t n) {
    void* p = std::malloc(n != 0 ? n : 1);
    if (p == nullptr) throw std::bad_alloc();
    Count(static_cast<long>(malloc_usable_size(p)));
    return p;
}

void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    Count(-static_cast<long>(malloc_usable_size(p)));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
