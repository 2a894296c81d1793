/*
 * Patches sample workspaces and short hand-written ones, then checks the resulting XML and the
 * PatchResult reported for each. Tests about files call PatchCorelWorkspace in a temporary folder,
 * where an unexpected backup shows up as an extra entry. Tests about content alone call
 * PatchWorkspaceBytes, which hands its result back in a string. Canonical XML sorts attributes, so
 * comparing with a golden file proves the content but not the attribute order, which
 * AttributeOrder checks separately.
 */
#include "setup/workspace_patch.h"

#include "setup_test/setup_fixture.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>

namespace qm::setup {
namespace {

namespace fs = std::filesystem;
using qm::test::ReadAll;
using qm::test::TempFolder;
using qm::test::WriteAll;

const std::string kData = std::string(QM_SOURCE_DIR) + "/setup/core/tests/data/";

using test::Canonical;
using test::HaveXmllint;

std::string Golden(const std::string& name) { return test::GoldenWorkspace(name); }

// The attribute names of the first element with this name, in document order.
QStringList AttributeOrder(const std::string& utf8, const char* element)
{
    // Stops at the first match, so later elements of the same name are never looked at. An empty
    // list can mean an element without attributes, no such element, or XML that broke off before
    // it. Names keep their prefix, as in dt:dt.
    QXmlStreamReader reader(QByteArray::fromStdString(utf8));
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.qualifiedName() == QLatin1String(element)) {
            QStringList names;
            for (const QXmlStreamAttribute& a : reader.attributes())
                names << a.qualifiedName().toString();
            return names;
        }
    }
    return {};
}

TEST(WorkspacePatch, AddsTheThreeGroupsAsTheGoldenShows)
{
    // Without xmllint Canonical gives empty strings, and the comparison with the golden file would
    // have nothing to work on.
    if (!HaveXmllint())
        GTEST_SKIP() << "xmllint is not installed";
    TempFolder dir;
    for (const char* name : {"workspace", "workspace-selfclosing"}) {
        const std::string path = dir.File(std::string(name) + ".xml");
        // Kept in memory because the patch rewrites the file in place; the backup must equal these
        // bytes.
        const std::string original = ReadAll(kData + name + ".xml");
        WriteAll(path, original);
        std::string backup;
        ASSERT_EQ(PatchCorelWorkspace(path, &backup), PatchResult::Patched) << name;
        EXPECT_EQ(ReadAll(backup), original);
        // The golden text has its image filled in only in memory, so it is written out for
        // xmllint, which is given a path.
        WriteAll(dir.File("golden.xml"), Golden(std::string(name) + ".golden.xml"));
        const std::string canonical = Canonical(path);
        // Two failed xmllint runs would both give an empty string and compare equal, so one side
        // is checked first.
        ASSERT_FALSE(canonical.empty()) << name;
        EXPECT_EQ(canonical, Canonical(dir.File("golden.xml"))) << name;

        const std::string patched = ReadAll(path);
        // An added itemData has six attributes. In "workspace" the first itemData has only two, so
        // it isn't the added one; in the self-closing sample the added one comes first.
        EXPECT_EQ(AttributeOrder(patched, "itemData").size(), name == std::string("workspace") ? 2 : 6);
        EXPECT_EQ(AttributeOrder(Golden(std::string(name) + ".golden.xml"), "commandBar"),
                  AttributeOrder(patched, "commandBar"));
        // A rerun leaves the file as it is, without a new backup.
        const auto files = std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator());
        // The folder was counted after golden.xml and the first backup were written, so an
        // unchanged count means that this second run created nothing.
        EXPECT_EQ(PatchCorelWorkspace(path), PatchResult::AlreadyThere);
        EXPECT_EQ(ReadAll(path), patched);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), files);
    }
}

TEST(WorkspacePatch, AttributesComeInTheListedOrder)
{
    std::string out;
    ASSERT_EQ(PatchWorkspaceBytes(ReadAll(kData + "workspace-selfclosing.xml"), out), PatchResult::Patched);
    // This sample is used because its first itemData is the added one, and AttributeOrder sees
    // only the first.
    EXPECT_EQ(AttributeOrder(out, "itemData"), (QStringList{"guid", "dynamicCommand", "dynamicCategory", "bmpCol",
                                                            "bmpRow", "userToolTip"}));
    // The reader takes xmlns:dt as a declaration, not an attribute.
    EXPECT_EQ(AttributeOrder(out, "userSmallBitmap"), (QStringList{"dt:dt"}));
    // Searched as raw text, because the declaration doesn't appear in the reader's attribute list.
    EXPECT_NE(out.find("<userSmallBitmap xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">"),
              std::string::npos);
    EXPECT_EQ(AttributeOrder(out, "commandBarData"), (QStringList{"guid", "type", "dockingLocation",
                                                                  "nonLocalizableName", "userCaption", "userCreated"}));
    EXPECT_EQ(AttributeOrder(out, "commandBar"),
              (QStringList{"guidRef", "floatX", "floatY", "visible", "dockedOffset"}));
}

TEST(WorkspacePatch, FilesItCannotPatchStayByteIdentical)
{
    TempFolder dir;
    const std::string cases[] = {
        "<uiConfig><items></items><commandBars></commandBars><dockBar></uiConfig>",   // damaged
        "<uiConfig><items></items><commandBars></commandBars></uiConfig>",            // no dockBar
        "<uiConfig><items></items><dockBar/></uiConfig>",                             // no commandBars
        std::string("<uiConfig><items>\xff\xfe</items></uiConfig>"),                  // not UTF-8
        "",
    };
    // Matched to cases by index, so the two arrays must be changed together. Well-formed XML that
    // lacks a needed parent gives MissingParent; XML that can't be parsed, including an empty
    // file, gives Damaged.
    const PatchResult expected[] = {PatchResult::Damaged, PatchResult::MissingParent, PatchResult::MissingParent,
                                    PatchResult::Damaged, PatchResult::Damaged};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = dir.File("DRAWUIConfig.xml");
        WriteAll(path, cases[i]);
        EXPECT_EQ(PatchCorelWorkspace(path), expected[i]) << cases[i];
        EXPECT_EQ(ReadAll(path), cases[i]);
        // Each round overwrites the same file name, so a count of 1 shows that neither this case
        // nor an earlier one left a backup behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    }
    // A path with no file is reported apart from an empty file, which is Damaged.
    EXPECT_EQ(PatchCorelWorkspace(dir.File("none.xml")), PatchResult::NoFile);
}

TEST(WorkspacePatch, OnlyMissingGroupsAreAdded)
{
    // The button's item is already there, while the command bars and the dock bar are empty.
    const std::string half = std::string("<uiConfig><items><itemData guid=\"") + kButtonGuid +
                             "\"/></items><commandBars/><dockBar/></uiConfig>";
    std::string out;
    ASSERT_EQ(PatchWorkspaceBytes(half, out), PatchResult::Patched);
    // The first and the last match are the same one, so the existing item was not added a second
    // time.
    EXPECT_EQ(out.rfind("<itemData"), out.find("<itemData"));
    EXPECT_NE(out.find("commandBarData"), std::string::npos);
    EXPECT_NE(out.find("cmdBarLane"), std::string::npos);
}

TEST(WorkspacePatch, Utf16WithItsByteOrderMarkStaysSo)
{
    const QString text = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<uiConfig name=\"中文\">"
                                           "<items/><commandBars/><dockBar/></uiConfig>\r\n");
    QStringEncoder encoder(QStringConverter::Utf16LE);
    const QByteArray body = encoder.encode(text);
    // An encoder made for Utf16LE writes no byte order mark by default, so the mark is put in
    // front by hand.
    const std::string bytes = "\xFF\xFE" + body.toStdString();
    std::string out;
    ASSERT_EQ(PatchWorkspaceBytes(bytes, out), PatchResult::Patched);
    ASSERT_EQ(out.substr(0, 2), "\xFF\xFE");
    QStringDecoder decoder(QStringConverter::Utf16LE);
    // Starts after the two bytes of the mark, which were checked just above.
    const QString back = decoder.decode(QByteArrayView(out.data() + 2, static_cast<qsizetype>(out.size() - 2)));
    EXPECT_FALSE(decoder.hasError());
    EXPECT_TRUE(back.startsWith(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<uiConfig name=\"中文\">")));
    EXPECT_TRUE(back.contains(QLatin1String(kToolbarGuid)));
    // The self-closing dockBar was opened to take its group, and the line end after the root
    // element survived.
    EXPECT_TRUE(back.endsWith(QLatin1String("</dockBar></uiConfig>\r\n")));
    std::string again;
    // Finding the groups again has to work in UTF-16 as well, or a rerun would add them twice.
    EXPECT_EQ(PatchWorkspaceBytes(out, again), PatchResult::AlreadyThere);
}

TEST(WorkspacePatch, ButtonImageHasTheDrawingProgramsShape)
{
    const std::string& text = ButtonImageText();
    EXPECT_EQ(text.size(), 1865u);
    std::size_t groups = 0;
    std::size_t start = 0;
    std::string flat;
    while (start <= text.size()) {
        // When no blank is left, find gives npos and min turns it into the end of the text. The
        // last group then ends there, and start moves past the size, which stops the loop. A
        // trailing blank would count as one more, empty group.
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        const std::size_t length = blank - start;
        EXPECT_LE(length, 72u);
        flat += text.substr(start, length);
        ++groups;
        start = blank + 1;
    }
    EXPECT_EQ(groups, 26u);
    // The numbers agree: 1865 characters less 25 blanks leave 1840, which is 460 blocks of four or
    // 1380 bytes, less 2 for padding. With the abort option a bad character gives an empty result
    // instead of being skipped.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(flat), QByteArray::AbortOnBase64DecodingErrors).size(),
              1378);
}

} // namespace
} // namespace qm::setup
