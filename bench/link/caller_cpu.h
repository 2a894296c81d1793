// The benchmark thread's own CPU time per iteration, beside the whole
// process's: on the link benchmarks that is the library's share (the caller
// reads its own replies), apart from the simulator's or the peer's thread;
// and of it the part spent in the kernel.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <ctime>
#include <string>

namespace qm::bench {

inline double ThreadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double ThreadSystemSeconds()
{
    rusage r{};
    ::getrusage(RUSAGE_THREAD, &r);
    return static_cast<double>(r.ru_stime.tv_sec) + static_cast<double>(r.ru_stime.tv_usec) * 1e-6;
}

// Counts the calling thread's CPU time from construction to destruction,
// per iteration, scaled to the counter's unit (1e6 for microseconds):
// "caller_<unit>" in all, "caller_sys_<unit>" in the kernel (sampled at
// the kernel's tick, so only over many iterations).
class CallerCpu {
public:
    CallerCpu(benchmark::State& state, const char* unit, double scale)
        : state_(state), unit_(unit), scale_(scale), start_(ThreadCpuSeconds()), start_sys_(ThreadSystemSeconds())
    {
    }
    ~CallerCpu()
    {
        if (state_.iterations() <= 0)
            return;
        const double per = scale_ / static_cast<double>(state_.iterations());
        state_.counters["caller_" + unit_] = (ThreadCpuSeconds() - start_) * per;
        state_.counters["caller_sys_" + unit_] = (ThreadSystemSeconds() - start_sys_) * per;
    }
    CallerCpu(const CallerCpu&) = delete;
    CallerCpu& operator=(const CallerCpu&) = delete;

private:
    benchmark::State& state_;
    std::string unit_;
    double scale_;
    double start_;
    double start_sys_;
};

} // namespace qm::bench
