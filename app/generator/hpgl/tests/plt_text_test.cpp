/*
 * These tests pin the exact plotter text that FormatPltText returns for pens, each a list of
 * pointers to paths. One compares a whole square with a stored file; the others build the expected
 * text from a fixed header, one SP line per pen with its strokes, and a closing SP0. All pass 1016
 * units per inch, which is 40 units per millimetre, so expected coordinates can be checked by
 * hand.
 */
#include "hpgl/plt_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

const std::string kHeader =
    "IN;\nVS32,1;\nVS32,2;\nVS32,3;\nVS32,4;\nVS32,5;\nVS32,6;\nVS32,7;\nVS32,8;\n"
    "WU0;\nPW0.350,1;\nPW0.350,2;\nPW0.350,3;\nPW0.350,4;\nPW0.350,5;\nPW0.350,6;\nPW0.350,7;\nPW0.350,8;\n";

// Binary mode keeps line endings as stored, so the comparison really is byte for byte. A file that
// cannot be opened yields an empty string, which makes the comparison fail rather than the read.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

qm::Path Polygon(std::initializer_list<qm::PointF> points, bool closed)
{
    qm::Path path;
    path.AddLines(std::vector<qm::PointF>(points));
    if (closed)
        path.CloseFigure();
    return path;
}

TEST(PltText, SquareIsByteForByteTheGoldenText)
{
    const qm::Path square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const std::vector<PltPen> pens = {{&square}};
    const auto text = FormatPltText(pens, 10.0f, 1016.0f);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, ReadFile(std::string(QM_SOURCE_DIR) + "/app/generator/hpgl/tests/data/square.plt"));
}

TEST(PltText, PensCoordinatesAndFigures)
{
    struct Case {
        const char* name;
        std::vector<qm::Path> shapes; // all on pen 1
        float height;
        std::string body; // after "SP1;\n", before "SP0;"
    };
    // Each closed triangle must draw its own way back to its start, and the second must begin with
    // a pen-up move. Its start (2, 2) at height 10 becomes x = 2 * 40 = 80 and y = (10 - 2) * 40 =
    // 320.
    qm::Path twoFigures = Polygon({{0, 0}, {10, 0}, {10, 10}}, true);
    twoFigures.AddPath(Polygon({{2, 2}, {4, 2}, {4, 4}}, true), false);
    const Case cases[] = {
        {"y mirrored against the height only", {Polygon({{0, 100}, {10, 150}}, false)}, 50.0f,
         "LT;\nPU0 -2000;\nPD400 -4000;\n"},
        {"truncated toward zero", {Polygon({{0.0249f, 0}, {1, 0}}, false)}, 0.0f, "LT;\nPU0 0;\nPD40 0;\n"},
        {"single point writes nothing", {Polygon({{3, 3}}, false)}, 0.0f, ""},
        {"closed path ending at its start adds no move", {Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true)}, 0.0f,
         "LT;\nPU0 0;\nPD40 0;\nPD40 -40;\nPD0 0;\n"},
        {"figures are not joined by a stroke", {twoFigures}, 10.0f,
         "LT;\nPU0 400;\nPD400 400;\nPD400 0;\nPD0 400;\nPU80 320;\nPD160 320;\nPD160 240;\nPD80 320;\n"},
    };
    for (const Case& c : cases) {
        std::vector<PltPen> pens(1);
        // The pen stores addresses, so the loop must bind by reference. A copied path would be
        // gone before FormatPltText reads it.
        for (const qm::Path& p : c.shapes)
            pens[0].push_back(&p);
        const auto text = FormatPltText(pens, c.height, 1016.0f);
        ASSERT_TRUE(text.has_value()) << c.name;
        EXPECT_EQ(*text, kHeader + "SP1;\n" + c.body + "SP0;") << c.name;
    }
}

TEST(PltText, EmptyPensStillGetTheirLineAndHugeValuesFail)
{
    // The unused middle pen still produces its SP2 line, so the pens after it keep their numbers.
    const qm::Path line = Polygon({{0, 0}, {1, 0}}, false);
    const std::vector<PltPen> pens = {{&line}, {}, {&line}};
    const auto text = FormatPltText(pens, 0.0f, 1016.0f);
    ASSERT_TRUE(text.has_value());
    const std::string shape = "LT;\nPU0 0;\nPD40 0;\n";
    EXPECT_EQ(*text, kHeader + "SP1;\n" + shape + "SP2;\nSP3;\n" + shape + "SP0;");

    // 1e8 mm times 40 is 4e9, more than a signed 32-bit integer can hold, so no text at all is
    // expected.
    const qm::Path far = Polygon({{0, 0}, {1e8f, 0}}, false);
    const std::vector<PltPen> farPens = {{&far}};
    EXPECT_FALSE(FormatPltText(farPens, 0.0f, 1016.0f).has_value());
}

} // namespace
