/*
 * Checks the reader of layered drawing text. InLayer wraps path operators in a layer; ReadAi runs
 * CAiReader alone, which keeps file units and numbers groups by colour index from 0, while LoadAi
 * goes through CFileImporter, which scales to millimetres and numbers groups from 1. test::Flatten
 * turns the linked rings into a vector, so that expected segments can be written as lists.
 */
#include "ai_reader.h"

#include "file_importer.h"
#include "ring_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fennick {
namespace {

using test::Segment;

// The lines inside one layer of an otherwise empty file.
std::string InLayer(const std::vector<std::string>& lines, const char* end = "\n")
{
    std::string text = std::string("%!PS-Adobe-3.0\n%%Creator: test\n%AI5_BeginLayer") + end;
    for (const auto& line : lines)
        text += line + end;
    // The filled path after the end marker lies outside the layer; if it were read, it would show
    // up as one more object.
    return text + "%AI5_EndLayer--" + end + "0 0 m 1 1 l f" + end;
}

AiDrawing ReadAi(const std::string& text)
{
    AiDrawing drawing = CAiReader().Read({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    EXPECT_EQ(test::CheckRings(drawing.groups.get()), "");
    return drawing;
}

ImportResult LoadAi(const std::string& text)
{
    return CFileImporter::LoadBytes(ImportFormat::Ai, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(AiReader, FilledPathKeepsItsClosingSideAndIsScaledToMillimetres)
{
    // Two sides are written and "f" adds the third, from (110,110) back to (10,10).
    ImportResult result = LoadAi(InLayer({"0 0 0 1 k", "10 10 m", "110 10 l", "110 110 l", "f"}));
    ASSERT_EQ(test::CheckResult(result), "");
    ASSERT_EQ(result.colourCount, 1);
    EXPECT_EQ(result.colours[0], 0x000000u);
    const auto objects = test::Flatten(result.layers);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].group, 1);
    EXPECT_EQ(objects[0].kind, PATH_POLYLINE);
    const double f = kAiPointToMm;
    EXPECT_EQ(objects[0].segments, (std::vector<Segment>{{10 * f, 10 * f, 110 * f, 10 * f},
                                                         {110 * f, 10 * f, 110 * f, 110 * f},
                                                         {110 * f, 110 * f, 10 * f, 10 * f}}));
    EXPECT_DOUBLE_EQ(objects[0].minX, 10 * f);
    EXPECT_DOUBLE_EQ(objects[0].maxY, 110 * f);
    ReleaseImportResult(result);
}

TEST(AiReader, WhichPaintingOperatorsClose)
{
    struct Case {
        const char* op;
        std::size_t segments;
    };
    // The path has two sides and ends away from its start, so a count of 3 means that the operator
    // closed it; of the six, S alone leaves it open.
    for (const Case c : {Case{"S", 2}, Case{"s", 3}, Case{"f", 3}, Case{"F", 3}, Case{"b", 3}, Case{"B", 3}}) {
        const AiDrawing d = ReadAi(InLayer({"0 0 m", "10 0 l", "10 10 l", c.op}));
        const auto objects = test::Flatten(d.groups.get());
        ASSERT_EQ(objects.size(), 1u) << c.op;
        EXPECT_EQ(objects[0].segments.size(), c.segments) << c.op;
    }
    // A path that returns to its start gets no second closing side.
    const auto closed = test::Flatten(ReadAi(InLayer({"0 0 m", "10 0 l", "0 0 l", "f"})).groups.get());
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].segments.size(), 2u);
}

TEST(AiReader, CurvesBecomeControlPolygonsAndLinesAfterThemANewPolyline)
{
    // One curve gives three segments, through both control points to its end (40,40). A kind
    // belongs to a whole object, so the line that follows starts a second object there.
    const AiDrawing d = ReadAi(InLayer({"10 10 m", "20 20 30 30 40 40 c", "50 50 l", "S"}));
    const auto objects = test::Flatten(d.groups.get());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].kind, PATH_BEZIER);
    EXPECT_EQ(objects[0].segments, (std::vector<Segment>{{10, 10, 20, 20}, {20, 20, 30, 30}, {30, 30, 40, 40}}));
    EXPECT_EQ(objects[1].kind, PATH_POLYLINE);
    EXPECT_EQ(objects[1].segments, (std::vector<Segment>{{40, 40, 50, 50}}));
}

TEST(AiReader, ShortCurveFormsTakeTheirMissingControlPoint)
{
    // "v" takes the current point (0,0) as its first control point and "y" takes its end (3,3) as
    // its second, which gives the two segments of no length. Curves in a row stay in one object.
    const AiDrawing d = ReadAi(InLayer({"0 0 m", "5 5 9 9 v", "1 1 3 3 y", "S"}));
    const auto objects = test::Flatten(d.groups.get());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].segments, (std::vector<Segment>{{0, 0, 0, 0}, {0, 0, 5, 5}, {5, 5, 9, 9},
                                                         {9, 9, 1, 1}, {1, 1, 3, 3}, {3, 3, 3, 3}}));
    // A curve before any other node of the path is dropped.
    EXPECT_EQ(ReadAi(InLayer({"1 2 3 4 5 6 c", "S"})).groups, nullptr);
}

TEST(AiReader, ColourOperators)
{
    struct Case {
        const char* line;
        std::uint32_t colour;
    };
    // Red stands in the low byte. 0.5 * 255 = 127.5 is cut to 127, or 0x7F, and 0.2 + 0.9 passes
    // 1, so that channel is held at 0.
    for (const Case c : {Case{"0.5 g", 0x7F7F7F}, Case{"1 0 0 XA", 0x0000FF}, Case{"0 1 1 0 k", 0x0000FF},
                         Case{"0.2 0.2 0.2 0.9 K", 0}, Case{"1 G", 0xFFFFFF}}) {
        // The first colour is a fallback: a refused line would leave 0.25 grey in use, so the last
        // colour tells whether the line counted.
        const AiDrawing d = ReadAi(InLayer({"0.25 g", c.line, "0 0 m", "1 1 l", "S"}));
        ASSERT_FALSE(d.colours.empty()) << c.line;
        EXPECT_EQ(d.colours.back(), c.colour) << c.line;
        EXPECT_EQ(d.groups->layer, static_cast<int>(d.colours.size()) - 1) << c.line;
    }
    // Out of range or a wrong count sets no colour.
    for (const char* line : {"1.5 g", "-0.2 g", "0.5 0.5 g", "1 0 0 k", "1 0 XA"}) {
        const AiDrawing d = ReadAi(InLayer({"0.25 g", line, "0 0 m", "1 1 l", "S"}));
        EXPECT_EQ(d.colours.size(), 1u) << line;
        EXPECT_EQ(d.groups->layer, 0) << line;
    }
}

TEST(AiReader, PathsOfOneColourShareAGroup)
{
    // White comes back after black and joins the first group, so the third path is second in the
    // flattened order.
    const AiDrawing d = ReadAi(InLayer({"1 g", "0 0 m", "1 1 l", "S", "0 g", "5 5 m", "6 6 l", "S", "1 g", "9 9 m",
                                        "8 8 l", "S"}));
    ASSERT_EQ(test::CountGroups(d.groups.get()), 2);
    const auto objects = test::Flatten(d.groups.get());
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].group, 0);
    EXPECT_EQ(objects[1].group, 0);
    EXPECT_EQ(objects[2].group, 1);
}

TEST(AiReader, ColoursBeyondTheTableShareOneGroup)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 302; ++i) {
        // The half step puts each value in the middle of a byte step, so it survives cutting: i =
        // 201 gives 1.5 and 1.5, bytes 1 and 1. All 302 colours differ.
        lines.push_back(std::to_string((i % 200 + 0.5) / 255) + " " + std::to_string((i / 200 + 0.5) / 255) + " 0 XA");
        lines.push_back(std::to_string(i) + " 0 m");
        lines.push_back(std::to_string(i) + " 1 l");
        lines.push_back("S");
    }
    ImportResult result = LoadAi(InLayer(lines));
    EXPECT_EQ(test::CheckResult(result), "");
    // The table holds 300 colours with groups 1 to 300; the last two paths, one segment each,
    // share group 301.
    EXPECT_EQ(result.colourCount, 300);
    EXPECT_EQ(test::CountGroups(result.layers), 301);
    EXPECT_EQ(result.layers->prev->layer, 301);
    std::size_t lastGroupSegments = 0;
    for (const auto& object : test::Flatten(result.layers))
        lastGroupSegments += object.group == 301 ? object.segments.size() : 0;
    EXPECT_EQ(lastGroupSegments, 2u);
    ReleaseImportResult(result);
}

TEST(AiReader, LineEndsAndTokens)
{
    for (const char* end : {"\n", "\r", "\r\n"}) {
        const AiDrawing d = ReadAi(InLayer({"0 0 m", "10  0   l  ", "S"}, end));
        EXPECT_EQ(test::CountSegments(test::Flatten(d.groups.get())), 1u) << int(end[0]);
    }
    // A '%' token discards the numbers before it; a line with too many numbers is dropped.
    std::string many;
    for (int i = 0; i < 1002; ++i)
        many += "1 ";
    // Neither the line with '%' nor the one with 1002 numbers draws, so the single side runs from
    // (0,0) straight to (20,20).
    const AiDrawing d = ReadAi(InLayer({"0 0 m", "5 % 10 10 l", many + "l", "20 20 l", "S"}));
    const auto objects = test::Flatten(d.groups.get());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].segments, (std::vector<Segment>{{0, 0, 20, 20}}));
}

TEST(AiReader, NothingOutsideLayersAndNoColoursWithoutPaths)
{
    EXPECT_EQ(ReadAi("0 0 m\n10 10 l\nf\n").groups, nullptr);
    // Prolog code naming the markers in a string opens no layer; a marker may carry one or two '%'.
    const std::string prolog = "(%AI5_BeginLayer) 1 (%AI5_EndLayer--) discard\n0 0 m\n9 9 l\nf\n";
    EXPECT_EQ(ReadAi(prolog).groups, nullptr);
    // The same prolog is read again with a true marker at the start of a line, and then the path
    // after it counts.
    const auto objects = test::Flatten(ReadAi(prolog + "%%AI5_BeginLayer\n1 1 m\n2 2 l\nS\n").groups.get());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].segments, (std::vector<Segment>{{1, 1, 2, 2}}));
    // Colours but no painted path: the empty result.
    const ImportResult result = LoadAi(InLayer({"0.5 g", "1 0 0 XA"}));
    EXPECT_EQ(result.layers, nullptr);
    EXPECT_EQ(result.colours, nullptr);
    EXPECT_EQ(result.colourCount, 0);
    // The PDF-based form is refused even when it carries layer lines.
    EXPECT_EQ(ReadAi("%PDF-1.5\n" + InLayer({"0 0 m", "1 1 l", "f"})).groups, nullptr);
}

} // namespace
} // namespace fennick

namespace fennick {
namespace {

TEST(AiReader, DrawingBeyondTheSegmentBudgetGivesNothing)
{
    // Three segments are made on the way: two sides and the trailing point that finishing removes.
    const std::string text = InLayer({"0 0 m", "1 0 l", "1 1 l", "S"});
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // A budget of 3 is just enough for the three segments; with 2 the colours go as well as the
    // groups.
    EXPECT_NE(CAiReader(3).Read(bytes).groups, nullptr);
    const AiDrawing refused = CAiReader(2).Read(bytes);
    EXPECT_EQ(refused.groups, nullptr);
    EXPECT_TRUE(refused.colours.empty());
}

} // namespace
} // namespace fennick
