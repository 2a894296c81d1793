/*
 * Generates the two test pictures and hands out their location. The first call of
 * large_image_files builds the one shared instance, whose constructor makes a folder and runs both
 * writers; these take their rows from fill_row, so the PNG and the JPEG start from identical
 * pixels. The paths are good only while that instance lives, because its destructor deletes the
 * folder.
 */
#include "large_image_files.h"

#include "bench_support/peak_memory.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qm::bench {
namespace {

// The row must already hold 3 * kLargeSide bytes. The first two channels run from 0 to 254, as
// 9999 * 255 / 10000 is 254. The third is cut to its low 8 bits: x = 9999, y = 0 gives 312, stored
// as 56.
void fill_row(std::uint32_t y, std::vector<std::uint8_t>& row)
{
    for (std::uint32_t x = 0; x < kLargeSide; ++x) {
        row[3 * x] = static_cast<std::uint8_t>(x * 255 / kLargeSide);
        row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / kLargeSide);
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
    png_set_IHDR(png, info, kLargeSide, kLargeSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(kLargeSide * 3);
    for (std::uint32_t y = 0; y < kLargeSide; ++y) {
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
    // The error handler has to be set before jpeg_create_compress, and the input colour space
    // before jpeg_set_defaults, which derives the file's colour space from it. Quality follows the
    // defaults, which would otherwise overwrite it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kLargeSide;
    cinfo.image_height = kLargeSide;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(kLargeSide * 3);
    for (std::uint32_t y = 0; y < kLargeSide; ++y) {
        fill_row(y, row);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

} // namespace

LargeImageFiles::LargeImageFiles()
    : dir_(std::filesystem::temp_directory_path() / ("qm_image_bench_" + std::to_string(::getpid())))
{
    std::filesystem::create_directories(dir_);
    write_png(png());
    write_jpeg(jpeg());
}

LargeImageFiles::~LargeImageFiles()
{
    // Given an error code, remove_all reports file system errors there instead of throwing, which
    // in a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

const LargeImageFiles& large_image_files()
{
    static const LargeImageFiles instance;
    return instance;
}

void report_peak(benchmark::State& state)
{
    state.counters["peak_rss_MB"] = PeakResidentMb();
}

} // namespace qm::bench
