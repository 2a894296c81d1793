// Globals, a message recorder and small bitmaps for the image shape tests.
#pragma once

#include "imageshape/image_shape.h"
#include "services/draw_scale.h"
#include "services/message_sink.h"
#include "shape/project_file_version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class MessageRecorder final : public MessageSink {
public:
    void ShowMessage(std::string_view text, std::string_view caption) override
    {
        // Copies both texts, since a string_view does not keep its characters alive after the
        // call.
        shown.emplace_back(std::string(text), std::string(caption));
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

class ImageShapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        // The sink is a bare pointer to a member of this fixture, so TearDown must clear it before
        // the fixture is destroyed.
        SetMessageSink(&messages);
    }
    void TearDown() override
    {
        SetMessageSink(nullptr);
        Reset();
    }
    // Runs before and after a test, so a changed draw scale or group number does not carry over
    // into the next one.
    static void Reset()
    {
        g_DrawScale = 1.0;
        g_ProjectFileVersion = PROJECT_FILE_MAGIC;
        g_NextArrayGroup = 1;
    }
    MessageRecorder messages;
};

// A width x height 8-bit image whose pixel (x, row) is x + 10 * row.
inline SharedImage Ramp8(std::int32_t width, std::int32_t height, std::int32_t ppm = 4000)
{
    const auto rowBytes = static_cast<std::size_t>(ImageRowBytes(width, 8));
    Bytes pixels(rowBytes * static_cast<std::size_t>(height), 0);
    for (std::int32_t r = 0; r < height; ++r)
        for (std::int32_t x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(r) * rowBytes + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(x + 10 * r);
    // The default of 4000 pixels per metre makes a pixel 0.25 mm. Row 0 is the bottom one, and
    // fill bytes stay 0.
    return MakeSharedImage(width, height, 8, std::move(pixels), ppm, ppm);
}

// The count may run past the width into the fill bytes, but in the last row it must stay within
// the row bytes.
inline Bytes RowBytesOf(const SharedImage& image, std::int32_t row, std::size_t count)
{
    return Bytes(image.Row(row), image.Row(row) + count);
}
