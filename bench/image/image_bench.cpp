// Loads a 10000 x 10000 24-bit PNG and JPEG, written row by row by the
// benchmark itself: once whole into an Image, once streamed into an 8-bit
// grey buffer the way an 8-bit consumer takes them. Each case reports the
// process's peak resident memory; run one case a process to read it alone
// (--benchmark_filter=...).
#include "image/image.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint32_t kSide = 10000;

void fill_row(std::uint32_t y, std::vector<std::uint8_t>& row)
{
    for (std::uint32_t x = 0; x < kSide; ++x) {
        row[3 * x] = static_cast<std::uint8_t>(x * 255 / kSide);
        row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / kSide);
        row[3 * x + 2] = static_cast<std::uint8_t>((x ^ y) >> 5);
    }
}

void write_png(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (file == nullptr || png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)))
        throw std::runtime_error("cannot write the benchmark PNG");
    png_init_io(png, file);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(kSide * 3);
    for (std::uint32_t y = 0; y < kSide; ++y) {
        fill_row(y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void write_jpeg(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write the benchmark JPEG");
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kSide;
    cinfo.image_height = kSide;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(kSide * 3);
    for (std::uint32_t y = 0; y < kSide; ++y) {
        fill_row(y, row);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

// The two files, written on first use and removed at exit.
class BenchFiles {
public:
    BenchFiles()
        : dir_(std::filesystem::temp_directory_path() / ("qm_image_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(dir_);
        write_png(png());
        write_jpeg(jpeg());
    }
    ~BenchFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path png() const { return dir_ / "large.png"; }
    std::filesystem::path jpeg() const { return dir_ / "large.jpg"; }

private:
    std::filesystem::path dir_;
};

const BenchFiles& files()
{
    static const BenchFiles instance;
    return instance;
}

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

void report_peak(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void read_whole(benchmark::State& state, const std::filesystem::path& path)
{
    for (auto _ : state) {
        qm::image::Image image;
        const auto status = qm::image::read_image_file(path, image);
        if (!status.ok())
            state.SkipWithError(status.message.c_str());
        benchmark::DoNotOptimize(image.bits().data());
    }
    report_peak(state);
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
    report_peak(state);
}

void BM_ReadPng24(benchmark::State& state)
{
    read_whole(state, files().png());
}
void BM_ReadJpeg24(benchmark::State& state)
{
    read_whole(state, files().jpeg());
}
void BM_StreamPngToGrey(benchmark::State& state)
{
    stream_grey(state, files().png());
}
void BM_StreamJpegToGrey(benchmark::State& state)
{
    stream_grey(state, files().jpeg());
}

BENCHMARK(BM_ReadPng24)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadJpeg24)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StreamPngToGrey)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StreamJpegToGrey)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
