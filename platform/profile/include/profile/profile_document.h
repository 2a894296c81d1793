// An INI (profile) document kept as its lines, so that a rewrite changes only
// the values it sets.
//
// Rules:
// - Lines end at LF; a CR before the LF belongs to the line end. A UTF-8
//   byte-order mark at the start is skipped and kept. Bytes are not decoded.
// - "[name]" (blanks allowed before it) starts a section; the name is the
//   trimmed text up to the first ']'. Lines before the first section belong
//   to none. ';' starts a comment line.
// - An entry is "key=value": the key is the text before the first '=', the
//   value the text after it, both trimmed of blanks and tabs; one pair of
//   matching quotes (' or ") around the value is removed. A line without '='
//   names a key without a value and is found by no lookup.
// - Section and key names match without regard to ASCII case; the first
//   matching section and the first matching key decide.
// - Set replaces the value of an existing key in place and keeps the rest of
//   its line, appends a new key after the last entry of its section, and
//   appends a new section at the end. Every other line stays byte for byte.
//   New lines use the document's own line end (the first one it holds, CR LF
//   for an empty document).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class ProfileDocument {
public:
    static ProfileDocument Parse(std::string_view bytes);
    std::string Serialize() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // The entry lines of the section in file order, without their line ends;
    // blank and comment lines are left out. Empty when there is no section.
    std::vector<std::string> SectionLines(std::string_view section) const;
    // The names of the sections in file order.
    std::vector<std::string> SectionNames() const;
    // False, changing nothing, when a name is empty or a text would not read
    // back as given (a line break anywhere, '=' in the key, ']' in the section).
    bool Set(std::string_view section, std::string_view key, std::string_view value);

private:
    enum class Kind : unsigned char { Blank, Comment, Header, Entry, NameOnly };
    struct Line {
        std::string text;
        std::string end;
        Kind kind = Kind::Blank;
        std::size_t nameAt = 0; // section name or key
        std::size_t nameLength = 0;
        std::size_t valueAt = 0; // entries: where the value text starts
    };

    static Line MakeLine(std::string text, std::string end);
    static std::string_view Name(const Line& line);

    std::size_t FindSection(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;

    std::string bom_;
    std::vector<Line> lines_;
    std::string newline_ = "\r\n";
};

} // namespace qm
