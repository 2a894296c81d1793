// The two exports and the dispatcher behind them, through the shared library.
#include "fennick/fennick.h"

#include "file_importer.h"
#include "ring_checks.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace fennick {
namespace {

// Tests loading from the extension lookup up to the exported calls. The dispatcher tests use
// CFileImporter::LoadBytes, whose result the caller releases. The export tests write files to a
// temporary directory and call impLoadFile, which hands out one record that the next load or
// impReleaseFile overwrites, so each result is checked before the next call. Failed loads return
// that record with null pointers and zero counts, which is what IsEmpty tests.
bool IsEmpty(const ImportResult* r)
{
    return r->layers == nullptr && r->images == nullptr && r->buffer == nullptr && r->bufferCount == 0 &&
           r->colours == nullptr && r->colourCount == 0;
}

TEST(Dispatcher, ExtensionIsTheTextAfterTheLastDot)
{
    struct Case {
        const char* path;
        ImportFormat format;
    };
    // Case is ignored, and a path without a dot counts as an extension as a whole, so "dst"
    // matches and "noext" does not. Folders are not split off: "dir.dxf/plan" yields "dxf/plan",
    // which is unknown.
    const Case cases[] = {
        {"Drawing.DXF", ImportFormat::Dxf},    {"plan.old.ai", ImportFormat::Ai},   {"x.PLT", ImportFormat::Plt},
        {"dst", ImportFormat::Dst},            {"DsT", ImportFormat::Dst},          {".dxf", ImportFormat::Dxf},
        {"C:\\x.dxf\\plan", ImportFormat::Unknown}, {"dir.dxf/plan", ImportFormat::Unknown},
        {"file.", ImportFormat::Unknown},      {"noext", ImportFormat::Unknown},    {"a.hpgl", ImportFormat::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatOfExtension(PathExtension(c.path)), c.format) << c.path;
}

TEST(Dispatcher, PenColoursAreNumberedByFirstUse)
{
    struct Case {
        const char* text;
        std::vector<std::uint32_t> colours;
        std::vector<int> groups;
    };
    // Numbers follow colours, while groups follow pens. In the first row the return to pen 3 adds
    // no third group. In the second, pens 1 and 9 are both colour 0, so two groups share number 1.
    // Drawing before any SP uses colour 0, as the third row shows.
    const Case cases[] = {
        {"SP3;PD1,1;SP2;PD2,2;SP3;PD3,3;", {0x0000FF, 0xFF0000}, {1, 2}},
        {"SP1;PD1,1;SP9;PD2,2;", {0}, {1, 1}},
        {"PD1,1;SP4;PD2,2;SP5;PD1,1;SP6;PD1,1;SP7;PD1,1;SP8;PD1,1;", {0, 0x00FF00, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x7F7F7F},
         {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        ImportResult r = CFileImporter::LoadBytes(ImportFormat::Plt,
                                                  {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        EXPECT_EQ(test::CheckResult(r), "") << c.text;
        EXPECT_EQ(std::vector<std::uint32_t>(r.colours, r.colours + r.colourCount), c.colours) << c.text;
        std::vector<int> groups;
        // The groups form a ring, so the walk stops on returning to the first; the empty check
        // lets that first one through.
        for (const PathLayer* g = r.layers; g != nullptr && (groups.empty() || g != r.layers); g = g->next)
            groups.push_back(g->layer);
        EXPECT_EQ(groups, c.groups) << c.text;
        ReleaseImportResult(r);
    }
}

TEST(Exports, UnreadableFilesAndUnknownExtensionsGiveTheEmptyResult)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder.plt");
    // The svg file holds valid plotter text, so its extension alone must reject it, and the dxf
    // file is readable but has nothing to draw.
    const std::string paths[] = {dir.Write("drawing.svg", "PD1,1;"), (dir.path() / "missing.plt").string(),
                                 (dir.path() / "folder.plt").string(), dir.Write("plan.dxf", "0\nEOF\n"),
                                 dir.Write("empty.plt", ""), dir.Write("empty.ai", ""), dir.Write("empty.dst", "")};
    for (const std::string& path : paths) {
        const ImportResult* r = impLoadFile(path.c_str(), 1016.0);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(IsEmpty(r)) << path;
    }
    EXPECT_TRUE(IsEmpty(impLoadFile(nullptr, 1016.0)));
    EXPECT_EQ(impReleaseFile(), 1);
}

TEST(Exports, ANamedPipeGivesTheEmptyResultWithoutWaitingForAWriter)
{
    test::TempDir dir;
    const std::string path = (dir.path() / "x.plt").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // A blocking open of a pipe for reading waits for a writer, and none comes here, so such a
    // loader would hang the test.
    EXPECT_TRUE(IsEmpty(impLoadFile(path.c_str(), 1016.0)));
    EXPECT_EQ(impReleaseFile(), 1);
}

TEST(Exports, ResultIsHeldUntilTheNextLoadOrRelease)
{
    test::TempDir dir;
    const std::string plt = dir.Write("a.PLT", "SP2;PD10,10;PU;SP3;PD20,20");
    // The explicit length 9 keeps the zero bytes, which would otherwise end the string at the
    // second byte. The 512 spaces stand in the place of the DST header.
    const std::string dst = dir.Write("b.dst", std::string(512, ' ') + std::string("\x01\x00\x03\x01\x00\x03\x00\x00\xF3", 9));

    const ImportResult* first = impLoadFile(plt.c_str(), 1016.0);
    ASSERT_EQ(test::CheckResult(*first), "");
    EXPECT_EQ(test::CountGroups(first->layers), 2);
    EXPECT_EQ(std::vector<std::uint32_t>(first->colours, first->colours + first->colourCount),
              (std::vector<std::uint32_t>{0xFF0000, 0x0000FF}));

    // A second load without a release frees the first result and returns the same record.
    const ImportResult* second = impLoadFile(dst.c_str(), 1016.0);
    // Both pointers name the same record, so first now shows the second file, and its own checks
    // had to come earlier.
    EXPECT_EQ(second, first);
    ASSERT_EQ(test::CheckResult(*second), "");
    EXPECT_EQ(test::CountGroups(second->layers), 1);
    ASSERT_EQ(second->colourCount, 1);
    EXPECT_EQ(second->colours[0], 0u);
    EXPECT_EQ(second->layers->layer, 1);

    // The record itself outlives the release and only its contents go, so second can still be
    // read, and a repeated release also returns 1.
    EXPECT_EQ(impReleaseFile(), 1);
    EXPECT_TRUE(IsEmpty(second));
    EXPECT_EQ(impReleaseFile(), 1);
    EXPECT_TRUE(IsEmpty(second));
}

TEST(Exports, HostileFilesGiveTheEmptyResultOrWellFormedRings)
{
    test::TempDir dir;
    std::string random;
    std::uint32_t state = 12345;
    // The fixed seed gives the same bytes on each run, so a failing size can be repeated.
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        random.push_back(static_cast<char>(state >> 16));
    }
    for (const char* ext : {"plt", "dst", "ai"}) {
        // The sizes surround the DST layout: less than or exactly one 3-byte record, the 512-byte
        // header alone, then the header with one stray byte and with one whole record.
        for (std::size_t size : {0u, 1u, 2u, 3u, 512u, 513u, 515u, 4096u}) {
            const std::string path = dir.Write("f" + std::to_string(size) + "." + ext, random.substr(0, size));
            const ImportResult* r = impLoadFile(path.c_str(), 1016.0);
            EXPECT_EQ(test::CheckResult(*r), "") << path;
        }
    }
    // Each load frees the result before it, so one release after the loop is enough.
    impReleaseFile();
}

} // namespace
} // namespace fennick
