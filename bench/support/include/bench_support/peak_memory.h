// The process's peak resident memory so far, for benchmark counters.
#pragma once

#include <sys/resource.h>

namespace qm::bench {

inline double PeakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace qm::bench
