// Imports a generated HPGL file of about 10 bytes a pen move over 8 pens;
// the argument is the file size in MB. Reports throughput and peak memory.
// One untimed import comes first, so every size is timed with the memory of
// an earlier import at hand (as in a session after its first import) and a
// run of one iteration is not the only one to pay for fresh pages.
#include "bench_support/peak_memory.h"
#include "file_importer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> MakePlt(std::size_t bytes)
{
    std::string text = "IN;";
    text.reserve(bytes + 64);
    std::uint32_t state = 1;
    int move = 0;
    while (text.size() < bytes) {
        if (move % 1000 == 0)
            text += "SP" + std::to_string(1 + (move / 1000) % 8) + ";PU0,0;";
        state = state * 1664525u + 1013904223u;
        text += "PD" + std::to_string(state >> 20) + "," + std::to_string((state >> 8) & 0xFFF) + ";";
        ++move;
    }
    return {text.begin(), text.end()};
}

void BM_ImportPlt(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = MakePlt(static_cast<std::size_t>(state.range(0)) << 20);
    ImportResult first = fennick::CFileImporter::LoadBytes(fennick::ImportFormat::Plt, file);
    fennick::ReleaseImportResult(first);
    for (auto _ : state) {
        ImportResult result = fennick::CFileImporter::LoadBytes(fennick::ImportFormat::Plt, file);
        benchmark::DoNotOptimize(result.layers);
        state.PauseTiming();
        fennick::ReleaseImportResult(result);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["peak_rss_mb"] = qm::bench::PeakResidentMb();
}

BENCHMARK(BM_ImportPlt)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
