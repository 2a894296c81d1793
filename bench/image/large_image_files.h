// A 10000 x 10000 24-bit PNG and JPEG for the image benchmarks, written row
// by row on first use (so writing them adds little to the peak memory) into
// a temporary folder that is removed at exit; and the peak-memory counter.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

namespace qm::bench {

constexpr std::uint32_t kLargeSide = 10000;

class LargeImageFiles {
public:
    LargeImageFiles();
    ~LargeImageFiles();
    LargeImageFiles(const LargeImageFiles&) = delete;
    LargeImageFiles& operator=(const LargeImageFiles&) = delete;
    std::filesystem::path png() const { return dir_ / "large.png"; }
    std::filesystem::path jpeg() const { return dir_ / "large.jpg"; }

private:
    std::filesystem::path dir_;
};

const LargeImageFiles& large_image_files();

// Sets the counter peak_rss_MB to the process's peak resident memory.
void report_peak(benchmark::State& state);

} // namespace qm::bench
