// A 10000 x 10000 24-bit PNG and JPEG loaded into the 8-bit image shape, and
// that shape's 1-bit halftone (ImageNet), each case reporting the process's
// peak resident memory against the 8-bit image's 100 MB. Run one case a
// process to read its peak alone (--benchmark_filter=...).
//
// Without a resolution the pixels are 0.25 mm; a line step of 0.3 mm keeps
// the halftone at the image's size (cell 4), one of 0.2 mm enlarges it by
// 1.25 (12500 x 12500), the grey rows blended as the halftone takes them.
#include "imageshape/image_file.h"
#include "imageshape/image_shape.h"
#include "large_image_files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kCellSize = 3;

void SetCounters(benchmark::State& state, std::int32_t greyBytes)
{
    qm::bench::report_peak(state);
    state.counters["grey_MB"] = static_cast<double>(greyBytes) / (1024.0 * 1024.0);
}

void LoadShape(benchmark::State& state, const std::filesystem::path& path)
{
    std::int32_t greyBytes = 0;
    for (auto _ : state) {
        SharedImage image;
        std::string message;
        if (LoadImageFile(path, &image, &message) == 0) {
            state.SkipWithError(message.c_str());
            return;
        }
        const CImageShape shape(std::move(image), 0.0f, 0.0f);
        benchmark::DoNotOptimize(shape.Image().Pixels());
        greyBytes = shape.Image().info.imageBytes;
    }
    SetCounters(state, greyBytes);
}

void Halftone(benchmark::State& state, const std::filesystem::path& path, double lineStep)
{
    SharedImage image;
    std::string message;
    if (LoadImageFile(path, &image, &message) == 0) {
        state.SkipWithError(message.c_str());
        return;
    }
    const CImageShape shape(image, 0.0f, 0.0f);
    for (auto _ : state) {
        std::unique_ptr<CImageShape> net(shape.CreateProcessedImage(kCellSize, lineStep));
        if (net == nullptr) {
            state.SkipWithError("no halftone");
            return;
        }
        benchmark::DoNotOptimize(net->Image().Pixels());
    }
    SetCounters(state, shape.Image().info.imageBytes);
}

void BM_PngToShape(benchmark::State& state) { LoadShape(state, qm::bench::large_image_files().png()); }
void BM_JpegToShape(benchmark::State& state) { LoadShape(state, qm::bench::large_image_files().jpeg()); }
void BM_PngShapeHalftone(benchmark::State& state) { Halftone(state, qm::bench::large_image_files().png(), 0.3); }
void BM_JpegShapeHalftone(benchmark::State& state) { Halftone(state, qm::bench::large_image_files().jpeg(), 0.3); }
void BM_PngShapeHalftoneEnlarged(benchmark::State& state)
{
    Halftone(state, qm::bench::large_image_files().png(), 0.2);
}

BENCHMARK(BM_PngToShape)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_JpegToShape)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PngShapeHalftone)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_JpegShapeHalftone)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PngShapeHalftoneEnlarged)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
