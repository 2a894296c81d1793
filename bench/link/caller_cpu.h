// The benchmark thread's own CPU time per iteration, beside the whole
// process's: on the link benchmarks that is the library's share (the caller
// reads its own replies), apart from the simulator's or the peer's thread.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

namespace qm::bench {

inline double ThreadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counts the calling thread's CPU time from construction to destruction,
// per iteration, scaled to the counter's unit (1e6 for "caller_us").
class CallerCpu {
public:
    CallerCpu(benchmark::State& state, const char* counter, double scale)
        : state_(state), counter_(counter), scale_(scale), start_(ThreadCpuSeconds())
    {
    }
    ~CallerCpu()
    {
        if (state_.iterations() > 0)
            state_.counters[counter_] =
                (ThreadCpuSeconds() - start_) * scale_ / static_cast<double>(state_.iterations());
    }
    CallerCpu(const CallerCpu&) = delete;
    CallerCpu& operator=(const CallerCpu&) = delete;

private:
    benchmark::State& state_;
    const char* counter_;
    double scale_;
    double start_;
};

} // namespace qm::bench
