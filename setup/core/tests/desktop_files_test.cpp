/*
 * Pins the exact text of desktop entries: how a program path is escaped in Exec, how the entry's
 * file name is formed, and the whole entry.
 */
#include "setup/desktop_files.h"

#include <gtest/gtest.h>

namespace qm::setup {
namespace {

TEST(DesktopFiles, ExecArgumentsAreQuotedEscapedAndKeyFileEscaped)
{
    // Two escapings stack up. Quoting turns "$" into "\$", then the key file rules double that
    // backslash; a single backslash therefore ends as four.
    struct Case {
        const char* argument;
        const char* exec;
    } cases[] = {
        {"/opt/q/Quillmark", "/opt/q/Quillmark"},
        {"/a b/Q", "\"/a b/Q\""},
        {"/a%b/Q", "/a%%b/Q"},
        {"/a$b/Q", "\"/a\\\\$b/Q\""},
        {"/a\"b/Q", "\"/a\\\\\"b/Q\""},
        {"/a\\b/Q", "\"/a\\\\\\\\b/Q\""},
        {"/a`b/Q", "\"/a\\\\`b/Q\""},
        {"/a'b/Q", "\"/a'b/Q\""},
        {"/中文/Q", "/中文/Q"},
        {"/a;b/Q", "\"/a;b/Q\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteExecArgument(c.argument), c.exec) << c.argument;
}

TEST(DesktopFiles, EntryNameAndText)
{
    EXPECT_EQ(DesktopEntryName("Quillmark"), "brantor-Quillmark.desktop");
    // Each UTF-8 byte outside the allowed set becomes "_", so "/" and the three bytes of the
    // Chinese character give four.
    EXPECT_EQ(DesktopEntryName("a b/中"), "brantor-a_b____.desktop");
    EXPECT_EQ(DesktopEntryText("Quillmark", "/o/Quillmark", "brantor-Quillmark"),
              "[Desktop Entry]\nType=Application\nName=Quillmark\nComment=/o/Quillmark\n"
              "Exec=/o/Quillmark %f\nIcon=brantor-Quillmark\nMimeType=application/x-brantor-xj;\nTerminal=false\n");
}

} // namespace
} // namespace qm::setup
