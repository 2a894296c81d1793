// The DXF reader on small files built from group pairs: one fixture per
// behaviour, the rings compared as one line per object (see dxf_text.h).
#include "dxf_colours.h"
#include "dxf_geometry.h"
#include "dxf_names.h"
#include "dxf_pairs.h"
#include "dxf_text.h"
#include "file_importer.h"
#include "ring_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace fennick {
namespace {

using test::DxfLines;
using test::DxfText;
using test::EntitiesFile;
using test::Eof;
using test::LayerTable;
using test::Pairs;
using test::Section;
using Lines = std::vector<std::string>;

// One entity of an ENTITIES-only file and the rings it gives.
struct EntityCase {
    const char* name;
    // Goes into the file as it stands, so a case can hold pairs out of order, wrong counts or
    // missing groups that the helper functions below would not write.
    Pairs entity;
    // One string per object, in the order the reader gathers them rather than file order. An empty
    // list means that the entity must give nothing at all.
    Lines expected;
};

// The array is taken by reference so that its length is deduced. A mismatch is reported with the
// name of the case and the loop goes on, so one run shows every failing case.
template <std::size_t N> void ExpectRings(const EntityCase (&cases)[N])
{
    for (const EntityCase& c : cases)
        EXPECT_EQ(DxfLines(EntitiesFile(c.entity)), c.expected) << c.name;
}

// `extra` lands between the entity's opening pair and its coordinates, which is where the tests
// put a layer (8), a colour (62) or an extrusion (210, 220, 230). An entity's pairs run up to the
// next 0, so `extra` must not hold a 0 pair.
Pairs Line(double x1, double y1, double x2, double y2, const Pairs& extra = {})
{
    return Pairs{{0, "LINE"}} + extra +
           Pairs{{10, test::Number(x1)}, {20, test::Number(y1)}, {11, test::Number(x2)}, {21, test::Number(y2)}};
}

Pairs Circle(double x, double y, double r, const Pairs& extra = {})
{
    return Pairs{{0, "CIRCLE"}} + extra + Pairs{{10, test::Number(x)}, {20, test::Number(y)}, {40, test::Number(r)}};
}

// The angles are in degrees, counter-clockwise, as the file stores them. The expected lines show
// them differently: 360 minus the start angle, then the sweep with its sign turned round.
Pairs Arc(double x, double y, double r, double start, double end, const Pairs& extra = {})
{
    return Pairs{{0, "ARC"}} + extra +
           Pairs{{10, test::Number(x)}, {20, test::Number(y)}, {40, test::Number(r)}, {50, test::Number(start)},
                 {51, test::Number(end)}};
}

// The bulge belongs to the side that leaves this corner, and on a closed polyline the last
// corner's bulge shapes the closing side. It is the tangent of a quarter of the arc's angle: 0 is
// a straight side, 1 a half circle, and a negative value turns clockwise.
struct Corner {
    double x, y, bulge;
};

// The 90 pair always states the true number of corners, so cases about a wrong or absent count
// spell out their pairs by hand. Bit 1 of `flags` closes the polyline.
Pairs LwPolyline(const std::vector<Corner>& corners, int flags, const Pairs& extra = {})
{
    Pairs p = Pairs{{0, "LWPOLYLINE"}, {90, std::to_string(corners.size())}, {70, std::to_string(flags)}} + extra;
    for (const Corner& c : corners) {
        p = p + Pairs{{10, test::Number(c.x)}, {20, test::Number(c.y)}};
        // A straight side gets no 42 at all, so most cases also show that a missing bulge counts
        // as 0. The pair has to follow its own vertex's 10, since a 42 ahead of the first vertex
        // is ignored.
        if (c.bulge != 0.0)
            p.push_back({42, test::Number(c.bulge)});
    }
    return p;
}

// The number beside each name is the layer's colour, and a negative one switches the layer off.
// The order matters too: an entity without a layer at the start of the file falls on the first
// entry.
std::string WithLayers(const std::vector<std::pair<std::string, int>>& layers, const Pairs& entities)
{
    return DxfText(Section("TABLES", LayerTable(layers)) + Section("ENTITIES", entities) + Eof());
}

// ---- the group pairs

TEST(DxfPairs, LineEndsBlanksAndTheByteOrderMarkGiveTheSamePairs)
{
    const Pairs pairs = Line(0, 0, 10, 0) + Circle(5, 5, 2);
    const Lines expected = DxfLines(EntitiesFile(pairs));
    // Stops here if the plain file does not give both objects; otherwise the comparisons below
    // could pass by finding two empty lists equal.
    ASSERT_EQ(expected.size(), 2u);
    for (const char* eol : {"\r\n", "\r"}) {
        // PrintToString writes the line end as an escape, so a failure message shows which one was
        // in use.
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        EXPECT_EQ(DxfLines(DxfText(Section("ENTITIES", pairs) + Eof(), eol)), expected);
    }
    EXPECT_EQ(DxfLines("\xEF\xBB\xBF" + EntitiesFile(pairs)), expected);
    std::string blanks = EntitiesFile(pairs);
    // Pads each line that is just 10, whether it is a code or a value. The replacement is longer
    // than the match and holds no further match, and resuming at `at + 4` is still ahead of its
    // closing line end, which may open the next match.
    for (std::size_t at = blanks.find("\n10\n"); at != std::string::npos; at = blanks.find("\n10\n", at + 4))
        blanks.replace(at, 4, "\n  10 \n");
    EXPECT_EQ(DxfLines(blanks), expected);
}

TEST(DxfPairs, ACodeLineThatIsNotANumberIsPassedOverAndStartsNothing)
{
    // Read as a number, "x" would be code 0 and start a CIRCLE; it is passed
    // over, and so is "CIRCLE", which is no code either.
    const std::string stray = "x\nCIRCLE\n10\n1\n20\n1\n40\n1\n";
    // Once "x" and "CIRCLE" are passed over, the rest of the stray text reads as the pairs 10, 20
    // and 40. No entity is open to take them, so they vanish and the 0 of LINE is met in step.
    EXPECT_EQ(DxfLines("0\nSECTION\n2\nENTITIES\n" + stray + DxfText(Line(0, 0, 1, 0) + Pairs{{0, "ENDSEC"}} + Eof())),
              (Lines{"7 L (0,0) (1,0)"}));
    // A blank code line inside an entity: the pairs after it are read in step again.
    const std::string blank = "0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n3\n\n0\nCIRCLE\n10\n1\n20\n1\n40\n1\n";
    // The LINE holds only an 11, and its absent coordinates count as 0, hence (0,0) to (3,0). If
    // the blank line were taken as a code, it would swallow the following 0 as its value and the
    // CIRCLE would be lost.
    EXPECT_EQ(DxfLines(blank + DxfText(Pairs{{0, "ENDSEC"}} + Eof())), (Lines{"7 L (0,0) (3,0)", "7 C (1,1) r1"}));
}

TEST(DxfPairs, ReadingStopsAtEofAndDropsAValueWithoutLineEnd)
{
    // The second LINE is complete and each of its values has a line end, so only the EOF pair
    // before it keeps it out of the result.
    EXPECT_EQ(DxfLines(EntitiesFile(Line(0, 0, 1, 1)) + "0\nLINE\n10\n5\n20\n5\n11\n9\n21\n9\n"),
              (Lines{"7 L (0,0) (1,1)"}));
    // Bytes that end inside a section's opening pairs.
    for (const char* cut : {"0\nSECTION\n", "0\nSECTION\n2\xff\nE0\nMENTIT", "0\nSECTION\n2\n", "0\nSECTION\n2\nENTITIES\n0\n"})
        EXPECT_TRUE(DxfLines(cut).empty()) << cut;
    // The last value has no line end: the end point's y stays 0.
    EXPECT_EQ(DxfLines("0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n4\n21\n4"), (Lines{"7 L (0,0) (4,0)"}));
}

TEST(DxfPairs, LongLinesAreRead)
{
    const std::string longName(300, 'Q');
    // The 5000 characters sit in a 999 pair, a DXF comment, ahead of the entity, so a line cut
    // short there would put the reader out of step before LINE. The long layer name is in no
    // table, and the line gets the default colour 7.
    const Lines lines = DxfLines(EntitiesFile(Pairs{{999, std::string(5000, '#')}} + Line(0, 0, 1, 0, {{8, longName}})));
    EXPECT_EQ(lines, (Lines{"7 L (0,0) (1,0)"}));
}

TEST(DxfPairs, BinaryFilesAreRefusedBeforeAnyParse)
{
    // The length is given because the signature ends in a zero byte, at which a plain string
    // literal would be cut: 18 letters and blanks, CR, LF, 0x1A and the zero make 22.
    std::string binary("AutoCAD Binary DXF\r\n\x1a\0", 22);
    EXPECT_TRUE(IsBinaryDxf(test::Bytes(binary)));
    // A readable text drawing follows the signature, so an empty result shows that the file was
    // refused, not that there was nothing to find.
    binary += EntitiesFile(Line(0, 0, 1, 0));
    EXPECT_TRUE(DxfLines(binary).empty());
    // Without the closing zero byte, 21 bytes are not yet the signature.
    EXPECT_FALSE(IsBinaryDxf(test::Bytes(std::string("AutoCAD Binary DXF\r\n\x1a", 21))));
}

TEST(DxfPairs, LoneCrFilesReadInLinearTime)
{
    // 160,000 pairs with lone CR ends: reading them in quadratic time would
    // not end within the test's time limit.
    Pairs entities;
    for (int i = 0; i < 20000; ++i) {
        const Pairs line = Line(i, 0, i, 1);
        // Appends in place. Joining with `+` would copy the whole list on each of the 20,000
        // rounds and make the test itself quadratic.
        entities.insert(entities.end(), line.begin(), line.end());
    }
    EXPECT_EQ(DxfLines(DxfText(Section("ENTITIES", entities) + Eof(), "\r")).size(), 20000u);
}

// ---- sections, tables and layers

TEST(DxfSections, ALayerNamedEntitiesDoesNotCaptureTheSectionSearch)
{
    // In the table these layer names are group 2 values, just as section names are, so a search
    // for the pair 2/ENTITIES alone would stop inside TABLES. Colour 3 shows that the table was
    // read and the right section found.
    const std::string text = WithLayers({{"ENTITIES", 3}, {"BLOCKS", 4}}, Line(0, 0, 1, 0, {{8, "ENTITIES"}}));
    EXPECT_EQ(DxfLines(text), (Lines{"3 L (0,0) (1,0)"}));
}

TEST(DxfSections, EveryEntitiesSectionIsReadAndBlocksArePassedOver)
{
    // The block holds a LINE from (7,7) to (8,8), which would turn up as a third object if the
    // reader took entities from BLOCKS.
    const Pairs block{{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {10, "7"}, {20, "7"},
                      {11, "8"}, {21, "8"}, {0, "ENDBLK"}};
    const std::string text = DxfText(Section("ENTITIES", Line(0, 0, 1, 0)) + Section("BLOCKS", block) +
                                     Section("OBJECTS", {{0, "DICTIONARY"}}) + Section("ENTITIES", Line(2, 0, 3, 0)) +
                                     Eof());
    EXPECT_EQ(DxfLines(text), (Lines{"7 L (0,0) (1,0)", "7 L (2,0) (3,0)"}));
}

TEST(DxfSections, TheHeaderGivesTheUnitScale)
{
    auto withUnits = [](const std::string& units) {
        const Pairs header{{9, "$ACADVER"}, {1, "AC1015"}, {9, "$INSUNITS"}, {70, units}};
        return DxfText(Section("HEADER", header) +
                       Section("ENTITIES", LwPolyline({{0, 0, 1}, {1, 0, 0}}, 0) + Circle(1, 1, 0.5)) + Eof());
    };
    // Unit 5 multiplies coordinates and radii by 10. The half circle over the chord (0,0) to (1,0)
    // has its centre at (0.5,0) and radius 0.5, which become (5,0) and 5; the angles stay as they
    // are.
    EXPECT_EQ(DxfLines(withUnits("5")), (Lines{"7 A (5,0) r5 180 -180", "7 C (10,10) r5"}));
    for (const char* units : {"1", "4", "6"})
        EXPECT_EQ(DxfLines(withUnits(units)), (Lines{"7 A (0.5,0) r0.5 180 -180", "7 C (1,1) r0.5"})) << units;
    CDxfReader reader;
    reader.Read(test::Bytes(withUnits("5")));
    EXPECT_EQ(reader.Header().version, "AC1015");
    EXPECT_EQ(reader.Header().insertionUnits, 5);
}

TEST(DxfLayersTest, LayersComeFromTheEntriesPresentWhateverTheTableCount)
{
    // The table has two entries, so the stated counts are none, too few and too many. Layer B must
    // be found each time, or the line would lose its colour 5.
    for (int count : {0, 1, 9}) {
        const std::string text = DxfText(Section("TABLES", LayerTable({{"A", 3}, {"B", 5}}, count)) +
                                         Section("ENTITIES", Line(0, 0, 1, 0, {{8, "B"}})) + Eof());
        EXPECT_EQ(DxfLines(text), (Lines{"5 L (0,0) (1,0)"})) << count;
    }
}

TEST(DxfLayersTest, EntitiesWithoutALayerTakeThePreviousOneOrLayerZero)
{
    // No layers at all: layer "0", colour 7.
    EXPECT_EQ(DxfLines(EntitiesFile(Line(0, 0, 1, 0))), (Lines{"7 L (0,0) (1,0)"}));
    // A POINT without group 8 right after a LINE on B is on B.
    const std::string text = WithLayers({{"A", 3}, {"B", 5}},
                                        Line(0, 0, 1, 0, {{8, "B"}}) + Pairs{{0, "POINT"}, {10, "4"}, {20, "4"}});
    // If the POINT did not take over layer B, it would fall on the first layer, A, and show colour
    // 3. It is listed ahead of the LINE because points are gathered before lines within a layer.
    EXPECT_EQ(DxfLines(text), (Lines{"5 P (4,4) (4,4)", "5 L (0,0) (1,0)"}));
    // The first entity without one is on the first layer of the table.
    EXPECT_EQ(DxfLines(WithLayers({{"A", 3}}, Line(0, 0, 1, 0))), (Lines{"3 L (0,0) (1,0)"}));
}

TEST(DxfLayersTest, OffLayersAreLeftOutAndNamesCompareExactly)
{
    // "Wall" and "WALL" must stay two layers: matched without regard to case, either both lines or
    // neither would show. The circle has its own colour 4, which does not bring it back from a
    // layer that is off.
    const std::string text = WithLayers({{"Wall", 1}, {"WALL", -3}, {"Hidden", -2}},
                                        Line(0, 0, 1, 0, {{8, "Wall"}}) + Line(0, 0, 2, 0, {{8, "WALL"}}) +
                                            Circle(0, 0, 1, {{8, "Hidden"}, {62, "4"}}));
    EXPECT_EQ(DxfLines(text), (Lines{"1 L (0,0) (1,0)"}));
}

// ---- colours

TEST(DxfColours, EntityColoursResolveAgainstTheirLayer)
{
    struct Case {
        Pairs groups;
        // Written to the layer table as it is. A negative value turns the layer off, and then the
        // case checks only that nothing is drawn.
        int layerColour;
        int expected;
    } cases[] = {
        {{}, 3, 3},                         // BYLAYER when absent
        {{{62, "256"}}, 3, 3},              // BYLAYER written out
        {{{62, "0"}}, 3, 7},                // BYBLOCK at the top level
        {{{62, "5"}}, 3, 5},
        {{{62, "300"}}, 3, 7},              // out of range
        {{{62, "-4"}}, 3, 7},
        {{}, 0, 7},                         // a layer colour outside 1..255
        {{}, 999, 7},
        {{{62, "256"}}, -2000000000, 7},    // (the layer is off, see below)
    };
    for (const Case& c : cases) {
        const std::string text = WithLayers({{"L", c.layerColour}}, Line(0, 0, 1, 0, Pairs{{8, "L"}} + c.groups));
        const Lines lines = DxfLines(text);
        if (c.layerColour < 0) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // The groups are printed with the layer colour because these cases have no names.
        EXPECT_EQ(lines, (Lines{std::to_string(c.expected) + " L (0,0) (1,0)"}))
            << testing::PrintToString(c.groups) << " on " << c.layerColour;
    }
    // A 62 before group 8 is kept.
    EXPECT_EQ(DxfLines(WithLayers({{"L", 3}}, Line(0, 0, 1, 0, {{62, "6"}, {8, "L"}}))), (Lines{"6 L (0,0) (1,0)"}));
}

TEST(DxfColours, TableEntriesAndDefaults)
{
    // The colour has red in its lowest byte and blue in its highest: number 1, red, is 0x0000FF
    // and number 5, blue, is 0xFF0000. Numbers outside 1 to 255 give the same value as number 1.
    struct Case {
        int number;
        std::uint32_t rgb;
    } cases[] = {{1, 0x0000FF},  {5, 0xFF0000},  {7, 0xFFFFFF},  {8, 0x808080}, {9, 0xC0C0C0},
                 {10, 0x0000FF}, {11, 0x7078FF}, {99, 0x204820}, {100, 0x3FFF00}, {171, 0xFF7F7F},
                 {249, 0x2F2040}, {250, 0x2F2F2F}, {255, 0xFFFFFF}, {0, 0x0000FF}, {-1, 0x0000FF},
                 {256, 0x0000FF}, {1000, 0x0000FF}};
    for (const Case& c : cases)
        EXPECT_EQ(AciToRgb(c.number), c.rgb) << c.number;
    // 0 turns into 7, while 256 is passed through, since it means "by layer" and is still to be
    // replaced by the layer's own colour.
    EXPECT_EQ(DefaultAciColour(0), 7);
    EXPECT_EQ(DefaultAciColour(256), 256);
}

TEST(DxfColours, TheResultCarriesTheColoursOfItsGroupsInRingOrder)
{
    // Circles create their groups at the tail: 7, 1, 3 in reading order.
    const std::string text = EntitiesFile(Circle(0, 0, 1, {{62, "7"}}) + Circle(0, 0, 2, {{62, "1"}}) +
                                          Circle(0, 0, 3, {{62, "3"}}));
    ImportResult result = CFileImporter::LoadBytes(ImportFormat::Dxf, test::Bytes(text));
    EXPECT_EQ(test::CheckResult(result), "");
    ASSERT_EQ(result.colourCount, 3);
    EXPECT_EQ(std::vector<std::uint32_t>(result.colours, result.colours + 3),
              (std::vector<std::uint32_t>{AciToRgb(7), AciToRgb(1), AciToRgb(3)}));
    std::vector<int> numbers;
    const PathLayer* group = result.layers;
    // The groups form a ring, so the walk ends on coming back to the first one, not at a null
    // pointer. It reads a group before it tests, and so needs at least one.
    do {
        numbers.push_back(group->layer);
        group = group->next;
    } while (group != result.layers);
    // The groups are numbered from 1 in ring order, so group n takes its colour from `colours[n -
    // 1]`.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    ReleaseImportResult(result);
}

// ---- gathering order and groups

TEST(DxfGroups, LayerThenTypeThenFileOrder)
{
    const std::string text =
        WithLayers({{"A", 5}, {"B", 5}},
                   Circle(0, 0, 1, {{8, "A"}}) + Line(0, 0, 1, 0, {{8, "B"}}) + Line(0, 0, 2, 0, {{8, "A"}}) +
                       Line(0, 0, 3, 0, {{8, "A"}}) + Pairs{{0, "POINT"}, {8, "A"}, {10, "1"}, {20, "1"}});
    // Layer A comes first although B's line stands earlier in the file. Within A the order is
    // point, lines, circle, though the circle was written first, and the two lines keep their file
    // order.
    EXPECT_EQ(DxfLines(text), (Lines{"5 P (1,1) (1,1)", "5 L (0,0) (2,0)", "5 L (0,0) (3,0)", "5 C (0,0) r1",
                                     "5 L (0,0) (1,0)"}));
}

TEST(DxfGroups, LinesCreateGroupsInOrderArcsAtTheTail)
{
    // A line's group is put in its place by colour number, so 3 comes before 5 although 5 was read
    // first.
    EXPECT_EQ(DxfLines(EntitiesFile(Line(0, 0, 1, 0, {{62, "5"}}) + Line(0, 0, 2, 0, {{62, "3"}}))),
              (Lines{"3 L (0,0) (2,0)", "5 L (0,0) (1,0)"}));
    // The same two colours on arcs keep their reading order, 5 before 3, since each new group is
    // added at the end.
    EXPECT_EQ(DxfLines(EntitiesFile(Arc(0, 0, 1, 0, 90, {{62, "5"}}) + Arc(0, 0, 2, 0, 90, {{62, "3"}}))),
              (Lines{"5 A (0,0) r1 360 -90", "3 A (0,0) r2 360 -90"}));
    // Polyline pieces too go to a group made at the tail.
    EXPECT_EQ(DxfLines(EntitiesFile(LwPolyline({{0, 0, 0}, {1, 0, 0}}, 0, {{62, "5"}}) +
                                    Line(0, 0, 2, 0, {{62, "3"}}))),
              (Lines{"3 L (0,0) (2,0)", "5 L (0,0) (1,0)"}));
}

// ---- entities

TEST(DxfEntities, PlainEntities)
{
    // An arc from 30 to 90 prints as 330 -60: 360 - 30, then -(90 - 30). From 350 to 10 the sweep
    // passes 0 and is 20, so it prints as 10 -20. The XLINE is cut to 10 times its direction
    // (0,1), from (1,2) to (1,12). Circles need both centre coordinates, and numbers beyond 1e9 or
    // too large for a double drop the entity.
    const EntityCase cases[] = {
        {"point", {{0, "POINT"}, {10, "2"}, {20, "3"}, {30, "9"}}, {"7 P (2,3) (2,3)"}},
        {"xline", {{0, "XLINE"}, {10, "1"}, {20, "2"}, {11, "0"}, {21, "1"}}, {"7 L (1,2) (1,12)"}},
        {"circle", Circle(10, 10, 2), {"7 C (10,10) r2"}},
        {"arc 30..90", Arc(0, 0, 1, 30, 90), {"7 A (0,0) r1 330 -60"}},
        {"arc 0..360", Arc(0, 0, 1, 0, 360), {"7 A (0,0) r1 360 -360"}},
        {"arc across 0", Arc(0, 0, 1, 350, 10), {"7 A (0,0) r1 10 -20"}},
        {"arc of equal angles", Arc(0, 0, 1, 45, 45), {}},
        {"circle without centre", {{0, "CIRCLE"}, {40, "1"}}, {}},
        {"circle without y", {{0, "CIRCLE"}, {10, "1"}, {40, "1"}}, {}},
        {"circle of radius 0", Circle(1, 1, 0), {}},
        {"arc of radius -1", Arc(1, 1, -1, 0, 90), {}},
        {"line beyond 1e9", Line(0, 0, 2e9, 0), {}},
        {"line of 1e999", {{0, "LINE"}, {10, "1e999"}, {20, "0"}, {11, "1"}, {21, "1"}}, {}},
        {"circle of infinite radius", {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1e400"}}, {}},
    };
    ExpectRings(cases);
}

TEST(DxfEntities, StoredAnglesAreDegreesWhateverAunitsSays)
{
    for (const char* units : {"0", "1", "2", "3", "4"}) {
        const std::string text = DxfText(Section("HEADER", {{9, "$AUNITS"}, {70, units}}) +
                                         Section("ENTITIES", Arc(0, 0, 1, 45.3, 90)) + Eof());
        // 360 - 45.3 is 314.7 and 90 - 45.3 is 44.7, the same for each setting.
        EXPECT_EQ(DxfLines(text), (Lines{"7 A (0,0) r1 314.7 -44.7"})) << units;
    }
}

TEST(DxfEntities, HugeAnglesDoNotLoop)
{
    // Taking 360 away from 1e300 leaves the double unchanged, so a loop that reduces angles step
    // by step would not end. 1e999 overflows a double. Only the number of objects is checked; the
    // angles themselves are left open.
    const Lines lines = DxfLines(EntitiesFile(Arc(0, 0, 1, 1e300, -1e300) + Pairs{{0, "ARC"}, {10, "0"}, {20, "0"},
                                                                                    {40, "1"}, {50, "1e999"}}));
    EXPECT_EQ(lines.size(), 2u);
}

TEST(DxfEntities, SkippedTypesLoseNothingAroundThem)
{
    // The HATCH claims huge counts but holds a single 10, so a reader that skipped ahead by those
    // counts would swallow the second LINE. The SPLINE and ELLIPSE carry no points and so give
    // nothing either. The 3DFACE ends the list without any group, directly before the next entity.
    const Pairs skipped{{0, "TEXT"},  {8, "T"},        {10, "0"}, {1, "hello"}, {0, "HATCH"}, {91, "2147483647"},
                        {92, "2"},    {93, "99999"},   {10, "1"}, {0, "DIMENSION"}, {2, "*D1"}, {0, "SOLID"},
                        {10, "0"},    {0, "MTEXT"},    {1, "x"},  {0, "SPLINE"}, {73, "5"}, {0, "ELLIPSE"},
                        {0, "INSERT"}, {2, "B"},       {0, "3DFACE"}};
    EXPECT_EQ(DxfLines(EntitiesFile(Line(0, 0, 1, 0) + skipped + Line(0, 0, 2, 0))),
              (Lines{"7 L (0,0) (1,0)", "7 L (0,0) (2,0)"}));
}

// ---- polylines

TEST(DxfPolylines, LwPolylineCountsAndBulges)
{
    // In the square of half circles the second side runs from (2,0) to (2,2) about (2,1); it
    // starts at 270 degrees and prints as 360 - 270 = 90. With flags 129 the closing side from
    // (2,2) starts at 45 degrees, giving 315, and its negative bulge makes the sweep +180. The bar
    // in an expected line marks a gap inside one object. A bulge of 1e-10 over a chord of 1000
    // needs a radius of 1000 / 4e-10 = 2.5e12, past the 1e9 limit.
    const EntityCase cases[] = {
        {"closed square", LwPolyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 1),
         {"7 L (0,0) (2,0) (2,2) (0,2) (0,0)"}},
        {"square of half circles", LwPolyline({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}, 1),
         {"7 A (1,0) r1 180 -180", "7 A (2,1) r1 90 -180", "7 A (1,2) r1 360 -180", "7 A (0,1) r1 270 -180"}},
        {"flags 129 close, the closing side keeps the last bulge", LwPolyline({{0, 0, 0}, {2, 0, 0}, {2, 2, -1}}, 129),
         {"7 L (0,0) (2,0) (2,2)", "7 A (1,1) r1.41421 315 180"}},
        {"90 of 3 keeps three vertices",
         Pairs{{0, "LWPOLYLINE"}, {90, "3"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"},
               {10, "5"}, {20, "5"}},
         {"7 L (0,0) (1,0) (1,1)"}},
        {"90 of 2147483647", Pairs{{0, "LWPOLYLINE"}, {90, "2147483647"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}},
         {"7 L (0,0) (1,0)"}},
        {"90 of -5", Pairs{{0, "LWPOLYLINE"}, {90, "-5"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}, {}},
        {"no 90", Pairs{{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}, {"7 L (0,0) (1,0)"}},
        {"42 before the first vertex",
         Pairs{{0, "LWPOLYLINE"}, {42, "1"}, {10, "0"}, {20, "0"}, {10, "2"}, {20, "0"}}, {"7 L (0,0) (2,0)"}},
        {"one vertex", LwPolyline({{1, 1, 0}}, 1), {}},
        {"bulge below 1e-11 is straight", LwPolyline({{0, 0, 1e-12}, {2, 0, 0}}, 0), {"7 L (0,0) (2,0)"}},
        {"bulge above 1e6 is straight", LwPolyline({{0, 0, 2e6}, {2, 0, 0}}, 0), {"7 L (0,0) (2,0)"}},
        {"a short bulged side is dropped, the next side starts at its end",
         LwPolyline({{0, 0, 0}, {1, 0, 1}, {1.00005, 0, 0}, {3, 0, 0}}, 0),
         {"7 L (0,0) (1,0) | (1.00005,0) (3,0)"}},
        {"an arc whose circle reaches beyond 1e9 is its chord", LwPolyline({{0, 0, 1e-10}, {1000, 0, 0}}, 0),
         {"7 L (0,0) (1000,0)"}},
        {"repeated vertices are skipped", LwPolyline({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0), {"7 L (0,0) (1,0)"}},
    };
    ExpectRings(cases);
}

TEST(DxfPolylines, BulgedSidesRunFromTheirFirstVertexForBothSigns)
{
    for (double bulge : {1.0, -1.0, 0.5, -0.5, 3.0, -3.0}) {
        const std::string text = EntitiesFile(LwPolyline({{0, 0, bulge}, {2, 0, 0}}, 0));
        // The reader is a temporary and is gone after this statement, so the drawing has to stand
        // on its own.
        DxfDrawing drawing = CDxfReader().Read(test::Bytes(text));
        ASSERT_NE(drawing.groups, nullptr);
        const PathSegment& s = *drawing.groups->objects->segments;
        // Reading moves the drawing so that its lower left corner is at the origin; adding the
        // offset back allows a comparison with the vertices as written.
        auto shifted = [&](test::ArcPoint p) {
            return test::ArcPoint{p.x + drawing.offsetX, p.y + drawing.offsetY};
        };
        const test::ArcPoint first = shifted(test::PointOnArc(s, 0.0));
        const test::ArcPoint middle = shifted(test::PointOnArc(s, 0.5));
        const test::ArcPoint last = shifted(test::PointOnArc(s, 1.0));
        EXPECT_NEAR(first.x, 0.0, 1e-9) << bulge;
        EXPECT_NEAR(first.y, 0.0, 1e-9) << bulge;
        EXPECT_NEAR(last.x, 2.0, 1e-9) << bulge;
        EXPECT_NEAR(last.y, 0.0, 1e-9) << bulge;
        // The sagitta is bulge x half the chord, to the right of travel for a positive bulge.
        EXPECT_NEAR(middle.x, 1.0, 1e-9) << bulge;
        // Half the chord is 1, so bulge 0.5 puts the middle at (1,-0.5) and bulge -3 at (1,3), on
        // an arc larger than a half circle. A wrong sign would pass the checks of the end points
        // and fail here.
        EXPECT_NEAR(middle.y, -bulge, 1e-9) << bulge;
    }
}

TEST(DxfPolylines, OldStylePolylines)
{
    // `extra` follows the coordinates because a 42 ahead of the vertex's 10 is ignored, as one of
    // the cases below shows.
    auto vertex = [](double x, double y, const Pairs& extra = {}) {
        return Pairs{{0, "VERTEX"}, {10, test::Number(x)}, {20, test::Number(y)}} + extra;
    };
    const Pairs seqend{{0, "SEQEND"}, {8, "0"}};
    // The first case must stay first, as the check of the unit scale below reuses its entity.
    // Polyline flags 16 and 64 mark meshes, which give nothing. Among the vertices, flag 16 marks
    // points of the spline's frame, which are skipped, and flag 8 points of the curve, which are
    // kept.
    const EntityCase cases[] = {
        {"three vertices, bulge 1 on the second",
         Pairs{{0, "POLYLINE"}, {66, "1"}, {70, "0"}} + vertex(0, 0) + vertex(2, 0, {{42, "1"}}) + vertex(4, 0) + seqend,
         {"7 L (0,0) (2,0)", "7 A (3,0) r1 180 -180"}},
        {"closed", Pairs{{0, "POLYLINE"}, {70, "1"}} + vertex(0, 0) + vertex(2, 0) + vertex(2, 2) + seqend,
         {"7 L (0,0) (2,0) (2,2) (0,0)"}},
        {"without SEQEND, followed by a LINE",
         Pairs{{0, "POLYLINE"}, {70, "0"}} + vertex(0, 0) + vertex(1, 0) + Line(5, 5, 6, 6),
         {"7 L (5,5) (6,6)", "7 L (0,0) (1,0)"}}, // lines come before polylines
        {"20 and 42 before a VERTEX's 10 are ignored",
         Pairs{{0, "POLYLINE"}, {70, "0"}, {0, "VERTEX"}, {20, "9"}, {42, "1"}, {10, "0"}} + vertex(3, 0) + seqend,
         {"7 L (0,0) (3,0)"}},
        {"polyface mesh",
         Pairs{{0, "POLYLINE"}, {70, "64"}} + vertex(1, 1, {{70, "192"}}) + vertex(0, 0, {{70, "128"}, {71, "1"}}) +
             seqend,
         {}},
        {"polygon mesh", Pairs{{0, "POLYLINE"}, {70, "16"}} + vertex(1, 1) + vertex(2, 2) + seqend, {}},
        {"spline-frame vertices are skipped",
         Pairs{{0, "POLYLINE"}, {70, "4"}} + vertex(0, 0, {{70, "16"}}) + vertex(0, 0, {{70, "8"}}) +
             vertex(5, 9, {{70, "16"}}) + vertex(1, 0, {{70, "8"}}) + seqend,
         {"7 L (0,0) (1,0)"}},
    };
    ExpectRings(cases);
    // $INSUNITS 5 scales the coordinates, not the bulge.
    const std::string cm = DxfText(Section("HEADER", {{9, "$INSUNITS"}, {70, "5"}}) +
                                   Section("ENTITIES", cases[0].entity) + Eof());
    // The vertices move to 0, 20 and 40, so the half circle has its centre at 30 and radius 10.
    // Had the bulge been scaled as well, the sweep would no longer be 180.
    EXPECT_EQ(DxfLines(cm), (Lines{"7 L (0,0) (20,0)", "7 A (30,0) r10 180 -180"}));
}

TEST(DxfPolylines, NegativeExtrusionMirrorsX)
{
    const Pairs down{{210, "0"}, {220, "0"}, {230, "-1"}};
    // Mirroring x also reverses the turn. The side (0,0) to (2,0) with bulge 1 becomes (0,0) to
    // (-2,0) with bulge -1: centre (-1,0), start at 0 degrees shown as 360, and sweep +180. Lines
    // and 3D polylines (flag 8) store world coordinates, so the extrusion does not move them.
    const EntityCase cases[] = {
        {"circle", Circle(3, 4, 1, down), {"7 C (-3,4) r1"}},
        // OCS 0..90 about (3, 4) is WCS 90..180 about (-3, 4).
        {"arc", Arc(3, 4, 1, 0, 90, down), {"7 A (-3,4) r1 270 -90"}},
        {"lwpolyline", LwPolyline({{0, 0, 1}, {2, 0, 0}}, 0, down), {"7 A (-1,0) r1 360 180"}},
        {"2d polyline",
         Pairs{{0, "POLYLINE"}, {70, "0"}} + down + Pairs{{0, "VERTEX"}, {10, "0"}, {20, "0"}, {42, "1"},
                                                          {0, "VERTEX"}, {10, "2"}, {20, "0"}, {0, "SEQEND"}},
         {"7 A (-1,0) r1 360 180"}},
        {"3d polyline is not mirrored",
         Pairs{{0, "POLYLINE"}, {70, "8"}} + down + Pairs{{0, "VERTEX"}, {10, "1"}, {20, "0"}, {0, "VERTEX"},
                                                          {10, "2"}, {20, "0"}, {0, "SEQEND"}},
         {"7 L (1,0) (2,0)"}},
        {"line is not mirrored", Line(1, 0, 2, 0, down), {"7 L (1,0) (2,0)"}},
    };
    ExpectRings(cases);
}

// ---- geometry

TEST(DxfGeometry, CircleThroughPointsAndBulges)
{
    // The end vertex is passed first and the start vertex second. For bulge 1 the arc runs
    // counter-clockwise from (0,0), at -pi as seen from the centre (1,0), to (2,0) at 0.
    const CircleArc arc = BulgeToArc({2, 0}, {0, 0}, 1.0);
    ASSERT_TRUE(arc.valid);
    EXPECT_NEAR(arc.cx, 1.0, 1e-12);
    EXPECT_NEAR(arc.cy, 0.0, 1e-12);
    EXPECT_NEAR(arc.radius, 1.0, 1e-12);
    EXPECT_NEAR(arc.startAngle, -std::numbers::pi, 1e-12);
    EXPECT_NEAR(arc.endAngle, 0.0, 1e-12);
    // Counter-clockwise from the end vertex for a negative bulge.
    const CircleArc back = BulgeToArc({2, 0}, {0, 0}, -1.0);
    EXPECT_NEAR(back.cy, 0.0, 1e-12);
    EXPECT_NEAR(back.startAngle, 0.0, 1e-12);
    EXPECT_NEAR(back.endAngle, std::numbers::pi, 1e-12);
    // Points on one line, and below two points that coincide, define no circle; the result says so
    // through `valid`.
    EXPECT_FALSE(CircleThroughPoints({0, 0}, {1, 1}, {2, 2}).valid);
    EXPECT_FALSE(CircleThroughPoints({0, 0}, {0, 0}, {2, 2}).valid);
    EXPECT_EQ(ReduceAngle(5 * std::numbers::pi), std::fmod(5 * std::numbers::pi, 2 * std::numbers::pi));
    // A full turn stays 2 pi and does not become 0, which keeps it distinct from an angle of no
    // turn at all.
    EXPECT_EQ(ReduceAngle(2 * std::numbers::pi), 2 * std::numbers::pi);
    EXPECT_NEAR(ReduceAngle(-0.5), 2 * std::numbers::pi - 0.5, 1e-15);
}

// ---- names

TEST(DxfNames, NamesAreDecodedOnceSoTheyCompareAsText)
{
    EXPECT_EQ(CharsetOfCodePage("ANSI_1252"), "CP1252");
    EXPECT_EQ(CharsetOfCodePage("ansi_936"), "CP936");
    EXPECT_EQ(CharsetOfCodePage("DOS850"), "CP850");
    EXPECT_EQ(CharsetOfCodePage("ISO8859-2"), "ISO-8859-2");
    // An unknown code page falls back to CP1252, which is also what a decoder uses when none has
    // been set.
    EXPECT_EQ(CharsetOfCodePage("nonsense"), "CP1252");
    // An escape needs four hex digits, so the malformed one and the one cut off by the end of the
    // text stay as written. The expected literal is split after \xA9 because the b that follows
    // would otherwise be read as a further hex digit.
    EXPECT_EQ(DecodeUnicodeEscapes("a\\U+00E9b\\U+4E2D\\U+zz\\U+00"), "a\xC3\xA9" "b\xE4\xB8\xAD\\U+zz\\U+00");

    DxfNameDecoder latin;
    EXPECT_EQ(latin.Decode("Caf\xE9"), "Caf\xC3\xA9");
    DxfNameDecoder gbk;
    gbk.SetCodePage("ANSI_936");
    EXPECT_EQ(gbk.Decode("\xD6\xD0\xCE\xC4"), "\xE4\xB8\xAD\xE6\x96\x87"); // two Chinese characters
    EXPECT_EQ(gbk.Decode("\xD6"), "\xD6") << "a cut-off byte is kept";
    DxfNameDecoder utf8;
    // From this version on DXF text is UTF-8, so the two bytes of the accented letter must come
    // through unchanged and not be converted from CP1252.
    utf8.SetVersion("AC1021");
    EXPECT_EQ(utf8.Decode("Caf\xC3\xA9"), "Caf\xC3\xA9");

    // The table's name in the code page and the entity's escape are one layer.
    const std::string text = DxfText(Section("HEADER", {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"},
                                                        {3, "ANSI_1252"}}) +
                                     Section("TABLES", LayerTable({{"Caf\xE9", 4}})) +
                                     Section("ENTITIES", Line(0, 0, 1, 0, {{8, "Caf\\U+00E9"}})) + Eof());
    CDxfReader reader;
    reader.Read(test::Bytes(text));
    // If either spelling were left undecoded, the entity's name would not match the table's, and
    // the line would miss the layer's colour 4.
    ASSERT_EQ(reader.Layers().Count(), 1);
    EXPECT_EQ(reader.Layers().Layer(0).name, "Caf\xC3\xA9");
    EXPECT_EQ(DxfLines(text), (Lines{"4 L (0,0) (1,0)"}));
}

// ---- limits

TEST(DxfLimits, PassingTheSegmentBudgetGivesNothing)
{
    Pairs entities;
    for (int i = 0; i < 10; ++i)
        entities = entities + Line(0, 0, i + 1, 0);
    const std::string text = EntitiesFile(entities);
    // Ten lines make ten segments, which exactly fill a budget of 10. With 9 the whole drawing is
    // given up; the reader does not return the part that would have fitted.
    EXPECT_NE(CDxfReader(10).Read(test::Bytes(text)).groups, nullptr);
    EXPECT_EQ(CDxfReader(9).Read(test::Bytes(text)).groups, nullptr);
    // A spline of 1000 fit points needs at least 999 pieces: refused before it is fitted.
    Pairs fit{{0, "SPLINE"}, {71, "3"}};
    for (int i = 0; i < 1000; ++i)
        fit = fit + Pairs{{11, std::to_string(i)}, {21, std::to_string(i % 2)}};
    EXPECT_EQ(CDxfReader(500).Read(test::Bytes(EntitiesFile(fit))).groups, nullptr);
    // The same spline passes under the default budget, so the refusal above comes from the limit
    // and not from the fit points.
    EXPECT_NE(CDxfReader().Read(test::Bytes(EntitiesFile(fit))).groups, nullptr);
}

TEST(DxfLimits, TheDrawingMovesToTheOrigin)
{
    DxfDrawing drawing = CDxfReader().Read(test::Bytes(EntitiesFile(Circle(10, 10, 2))));
    ASSERT_NE(drawing.groups, nullptr);
    const PathObject& circle = *drawing.groups->objects;
    // The circle spans 8 to 12 on both axes, so moving it by 8 gives 0 to 4. These small whole
    // numbers are exact in a double, which is why the comparison needs no tolerance.
    EXPECT_EQ(circle.minX, 0.0);
    EXPECT_EQ(circle.minY, 0.0);
    EXPECT_EQ(circle.maxX, 4.0);
    EXPECT_EQ(circle.maxY, 4.0);
    EXPECT_EQ(drawing.offsetX, 8.0);
    EXPECT_EQ(drawing.offsetY, 8.0);
}

} // namespace
} // namespace fennick
