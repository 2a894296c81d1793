// Loads a 10000 x 10000 24-bit PNG and JPEG, written row by row by the
// benchmark itself: once whole into an Image, once streamed into an 8-bit
// grey buffer the way an 8-bit consumer takes them. Each case reports the
// process's peak resident memory; run one case a process to read it alone
// (--benchmark_filter=...).
#include "image/image.h"
#include "large_image_files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

// 24-bit rows to one grey byte a pixel, DWORD-aligned, bottom row first.
class GreyRows final : public qm::image::RowSink {
public:
    bool begin(const qm::image::ImageInfo& info) override
    {
        if (info.bits_per_pixel != 24)
            return false;
        width_ = static_cast<std::size_t>(info.width);
        stride_ = (width_ + 3) / 4 * 4;
        grey_.assign(stride_ * static_cast<std::size_t>(info.height), 0);
        return true;
    }
    void row(std::int32_t from_bottom, std::span<const std::uint8_t> bits) override
    {
        std::uint8_t* out = grey_.data() + static_cast<std::size_t>(from_bottom) * stride_;
        for (std::size_t x = 0; x < width_; ++x)
            out[x] = static_cast<std::uint8_t>((11u * bits[3 * x] + 59u * bits[3 * x + 1] + 30u * bits[3 * x + 2]) / 100u);
    }
    const std::vector<std::uint8_t>& grey() const { return grey_; }

private:
    std::size_t width_ = 0;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> grey_;
};

void read_whole(benchmark::State& state, const std::filesystem::path& path)
{
    for (auto _ : state) {
        qm::image::Image image;
        const auto status = qm::image::read_image_file(path, image);
        if (!status.ok())
            state.SkipWithError(status.message.c_str());
        benchmark::DoNotOptimize(image.bits().data());
    }
    qm::bench::report_peak(state);
}

void stream_grey(benchmark::State& state, const std::filesystem::path& path)
{
    for (auto _ : state) {
        GreyRows sink;
        const auto status = qm::image::decode_image_file(path, sink);
        if (!status.ok())
            state.SkipWithError(status.message.c_str());
        benchmark::DoNotOptimize(sink.grey().data());
    }
    qm::bench::report_peak(state);
}

void BM_ReadPng24(benchmark::State& state)
{
    read_whole(state, qm::bench::large_image_files().png());
}
void BM_ReadJpeg24(benchmark::State& state)
{
    read_whole(state, qm::bench::large_image_files().jpeg());
}
void BM_StreamPngToGrey(benchmark::State& state)
{
    stream_grey(state, qm::bench::large_image_files().png());
}
void BM_StreamJpegToGrey(benchmark::State& state)
{
    stream_grey(state, qm::bench::large_image_files().jpeg());
}

BENCHMARK(BM_ReadPng24)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadJpeg24)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StreamPngToGrey)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StreamJpegToGrey)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
