/*
 * Runs INI text through parsing, lookup, editing and serializing, without touching a file. One
 * test fixes how names and values are matched, the others that text which was not edited comes
 * back byte for byte. Edits are checked twice, by the full text they produce and by reading the
 * value back, and a refused edit must leave the text as it was.
 */
#include "profile/profile_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::ProfileDocument;

// Nearly every line here exists for one row of the lookup table below. The repeated key and the
// repeated section differ from their first occurrence only in case, so they also prove that
// case-insensitive matching decides what is a duplicate.
const char kFile[] =
    "; settings\r\n"
    "orphan=0\r\n"
    "[SoftInfo]\r\n"
    "  IfPreview =  1  \r\n"
    "Quoted=\"a b\"\r\n"
    "Single='x'\r\n"
    "Half=\"x\r\n"
    "NameOnly\r\n"
    "; IfClosed=1\r\n"
    "Empty=\r\n"
    "ifpreview=2\r\n"
    "\r\n"
    "[ other ] trailing\r\n"
    "k=v=w\r\n"
    "[softinfo]\r\n"
    "Late=1\r\n";

TEST(ProfileDocument, ReadsByTheProfileRules)
{
    const ProfileDocument doc = ProfileDocument::Parse(kFile);
    const struct {
        const char* section;
        const char* key;
        const char* expected; // nullptr: not found
    } cases[] = {
        {"SoftInfo", "IfPreview", "1"},   // trimmed, first duplicate wins
        {"SOFTINFO", "ifPREVIEW", "1"},   // case-insensitive names
        {"SoftInfo", "Quoted", "a b"},    // quotes removed
        {"SoftInfo", "Single", "x"},
        {"SoftInfo", "Half", "\"x"},      // unmatched quote kept
        {"SoftInfo", "Empty", ""},
        {"SoftInfo", "NameOnly", nullptr},
        {"SoftInfo", "IfClosed", nullptr}, // comment
        {"SoftInfo", "Late", nullptr},     // second section of the same name
        {"SoftInfo", "orphan", nullptr},   // before the first section
        {"other", "k", "v=w"},
        {"Missing", "k", nullptr},
    };
    for (const auto& c : cases) {
        // The optional result separates an empty value from a missing one: "Empty=" yields an
        // empty string, while "NameOnly", which has no '=', yields nothing.
        const auto value = doc.Get(c.section, c.key);
        if (c.expected)
            EXPECT_EQ(value, std::string(c.expected)) << c.section << "/" << c.key;
        else
            EXPECT_FALSE(value.has_value()) << c.section << "/" << c.key;
    }
    // Section lines come back raw: spaces, quotes, duplicates and lines without '=' stay, while
    // line ends, comments and blank lines are left out. Callers that want names or values from
    // them must split and trim for themselves.
    EXPECT_EQ(doc.SectionLines("softinfo"),
              (std::vector<std::string>{"  IfPreview =  1  ", "Quoted=\"a b\"", "Single='x'",
                                        "Half=\"x", "NameOnly", "Empty=", "ifpreview=2"}));
    EXPECT_TRUE(doc.SectionLines("none").empty());
}

TEST(ProfileDocument, LineEndsAndByteOrderMarkParseAlike)
{
    // If the byte-order mark were taken as part of the first line, that line would not start with
    // '[' and the lookup would fail. The texts without a final line break must not gain one when
    // serialized.
    for (const char* text : {"[S]\r\nk=1\r\n", "[S]\nk=1\n", "[S]\nk=1", "\xEF\xBB\xBF[S]\r\nk=1"}) {
        const ProfileDocument doc = ProfileDocument::Parse(text);
        EXPECT_EQ(doc.Get("S", "k"), "1") << text;
        EXPECT_EQ(doc.Serialize(), text);
    }
}

TEST(ProfileDocument, WritesChangeOnlyWhatTheySet)
{
    // Added lines follow the line ending already in use, and an empty document gets "\r\n". A new
    // key goes directly after the last entry, so the blank line and the comment ahead of [T] stay
    // with [T]. In "[S]\na=1" the last line is unterminated and must first receive its "\n", or
    // the new header would be glued to it.
    const struct {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"new document", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"value in place, spelling and spacing kept", "[s]\nKEY = old  \n; c\n", "S", "key", "new",
         "[s]\nKEY = new\n; c\n"},
        {"same value leaves the line", "[S]\r\nk = 1   \r\n", "S", "k", "1", "[S]\r\nk = 1   \r\n"},
        {"new key after the last entry", "[S]\r\na=1\r\n\r\n; next\r\n[T]\r\n", "S", "b", "2",
         "[S]\r\na=1\r\nb=2\r\n\r\n; next\r\n[T]\r\n"},
        {"new key in an empty section", "[S]\n[T]\nx=1\n", "S", "b", "2", "[S]\nb=2\n[T]\nx=1\n"},
        {"new section at the end", "[S]\na=1", "T", "b", "", "[S]\na=1\n[T]\nb=\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "a", "2",
         "\xEF\xBB\xBF[S]\r\na=2\r\n"},
    };
    for (const auto& c : cases) {
        ProfileDocument doc = ProfileDocument::Parse(c.before);
        // Set reports whether the document now holds the value, not whether it changed, so storing
        // an equal value also returns true.
        EXPECT_TRUE(doc.Set(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(doc.Serialize(), c.after) << c.name;
        EXPECT_EQ(doc.Get(c.section, c.key), c.value) << c.name;
    }
}

TEST(ProfileDocument, RefusesNamesAndValuesThatWouldNotReadBack)
{
    // Each row would be read back as something else: ";k" as a comment, "[k" as a section header,
    // " k" trimmed to "k", and "a=b" split at its first '='. The value "v\r\nx=1" would smuggle in
    // a second entry.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"", "k", "v"},    {"S]", "k", "v"},   {"S", "", "v"},    {"S", "a=b", "v"},
        {"S", "k\n", "v"}, {"S", "k", "v\r\nx=1"}, {"S", ";k", "v"}, {"S", " k", "v"},
        {"S\n", "k", "v"}, {"S", "[k", "v"},
    };
    for (const auto& c : cases) {
        // A fresh document for each row keeps one wrongly accepted edit from affecting the rows
        // after it.
        ProfileDocument doc = ProfileDocument::Parse("[S]\r\n");
        EXPECT_FALSE(doc.Set(c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(doc.Serialize(), "[S]\r\n");
    }
}

} // namespace
