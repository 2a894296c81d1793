/*
 * Keeps an INI document as classified lines and does lookups and edits directly on them. Parse
 * cuts the bytes at LF, and MakeLine finds the kind of each line and where its name and value lie.
 * Serialize joins the byte-order mark, texts and line ends again, which gives back the parsed
 * bytes. Lookups and Set find the first matching header and scan up to the next one. Set checks
 * its arguments before it touches a line, so a refused call changes nothing.
 */
#include "profile/profile_document.h"

namespace qm {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string EntryValue(std::string_view text, std::size_t valueAt)
{
    std::string_view value = TrimBlanks(text.substr(valueAt));
    // The size test keeps a lone quote, which is its own front and back, as the value. Just one
    // pair goes: ""a"" becomes "a" with its quotes.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

} // namespace

// Names and values are stored as offsets because lines move when the vector grows or Set inserts
// one, and views into their text could then dangle. For "  key = v" nameAt is 2, nameLength 3 and
// valueAt 8.
ProfileDocument::Line ProfileDocument::MakeLine(std::string text, std::string end)
{
    Line line{std::move(text), std::move(end)};
    // Taken from line.text after the move, since setName subtracts pointers and both must point
    // into the same string.
    const std::string_view all = line.text;
    const std::string_view body = TrimBlanks(all);
    const auto setName = [&line, &all](std::string_view name) {
        line.nameAt = static_cast<std::size_t>(name.data() - all.data());
        line.nameLength = name.size();
    };
    if (body.empty())
        return line;
    if (body.front() == ';') {
        line.kind = Kind::Comment;
        return line;
    }
    if (body.front() == '[') {
        const auto close = body.find(']');
        // A '[' without a ']' is no header and falls through, so "[a=b" becomes an entry with the
        // key "[a".
        if (close != std::string_view::npos) {
            line.kind = Kind::Header;
            setName(TrimBlanks(body.substr(1, close - 1)));
            return line;
        }
    }
    // Searched in the whole text rather than the trimmed body, so that eq and valueAt are offsets
    // into line.text.
    const auto eq = all.find('=');
    if (eq == std::string_view::npos) {
        line.kind = Kind::NameOnly;
        setName(body);
        return line;
    }
    line.kind = Kind::Entry;
    setName(TrimBlanks(all.substr(0, eq)));
    // Blanks after '=' stay before valueAt, which lets Set keep the spacing of "key = value".
    std::size_t at = eq + 1;
    while (at < all.size() && IsBlank(all[at]))
        ++at;
    line.valueAt = at;
    return line;
}

std::string_view ProfileDocument::Name(const Line& line)
{
    return std::string_view(line.text).substr(line.nameAt, line.nameLength);
}

ProfileDocument ProfileDocument::Parse(std::string_view bytes)
{
    ProfileDocument doc;
    if (bytes.substr(0, kBom.size()) == kBom) {
        doc.bom_ = kBom;
        bytes.remove_prefix(kBom.size());
    }
    bool newlineSeen = false;
    while (!bytes.empty()) {
        const auto lf = bytes.find('\n');
        std::string text;
        std::string end;
        // Bytes after the last LF form a line with an empty end, so Serialize adds no line break.
        // Input that ends in LF gets no extra empty line.
        if (lf == std::string_view::npos) {
            text = bytes;
            bytes = {};
        } else {
            const bool cr = lf > 0 && bytes[lf - 1] == '\r';
            text = bytes.substr(0, cr ? lf - 1 : lf);
            end = cr ? "\r\n" : "\n";
            bytes.remove_prefix(lf + 1);
            // The first line end decides what Set uses for new lines, even in a file that mixes
            // both kinds.
            if (!newlineSeen) {
                doc.newline_ = end;
                newlineSeen = true;
            }
        }
        doc.lines_.push_back(MakeLine(std::move(text), std::move(end)));
    }
    return doc;
}

std::string ProfileDocument::Serialize() const
{
    std::string out = bom_;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.end;
    }
    return out;
}

std::size_t ProfileDocument::FindSection(std::string_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Header && SameName(Name(lines_[i]), section))
            return i;
    }
    return kNone;
}

// Index one past the section's last line: the next header, or lines_.size() for the last section.
// The header itself is not part of the range.
std::size_t ProfileDocument::SectionEnd(std::size_t header) const
{
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Header)
        ++i;
    return i;
}

std::optional<std::string> ProfileDocument::Get(std::string_view section, std::string_view key) const
{
    const std::size_t header = FindSection(section);
    // A line such as "=v" is an entry with an empty name; an empty key must not find it.
    if (header == kNone || key.empty())
        return std::nullopt;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Entry && SameName(Name(lines_[i]), key))
            return EntryValue(lines_[i].text, lines_[i].valueAt);
    }
    return std::nullopt;
}

std::vector<std::string> ProfileDocument::SectionLines(std::string_view section) const
{
    std::vector<std::string> out;
    const std::size_t header = FindSection(section);
    if (header == kNone)
        return out;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Entry || lines_[i].kind == Kind::NameOnly)
            out.push_back(lines_[i].text);
    }
    return out;
}

std::vector<std::string> ProfileDocument::SectionNames() const
{
    std::vector<std::string> out;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Header)
            out.emplace_back(Name(line));
    }
    return out;
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view trimmedSection = TrimBlanks(section);
    // MakeLine trims names, so one with outer blanks would be stored under a different name than
    // the one asked for.
    if (trimmedSection.empty() || trimmedSection != section || HasLineBreak(section) ||
        section.find(']') != std::string_view::npos)
        return false;
    const std::string_view trimmedKey = TrimBlanks(key);
    // A line that starts with '[' or ';' can be read as a header or a comment, so such a key might
    // not be found again.
    if (trimmedKey.empty() || trimmedKey != key || HasLineBreak(key) ||
        key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';')
        return false;
    if (HasLineBreak(value))
        return false;

    const std::string entry = std::string(key) + '=' + std::string(value);
    const std::size_t header = FindSection(section);
    if (header == kNone) {
        // A last line without a line end gets one first; otherwise the new header would run on
        // from its text.
        if (!lines_.empty() && lines_.back().end.empty())
            lines_.back().end = newline_;
        lines_.push_back(MakeLine('[' + std::string(section) + ']', newline_));
        lines_.push_back(MakeLine(entry, newline_));
        return true;
    }

    const std::size_t end = SectionEnd(header);
    // Starting at the header puts the first key of an empty section right below it. Blank and
    // comment lines that close a section stay after the new key.
    std::size_t lastEntry = header;
    for (std::size_t i = header + 1; i < end; ++i) {
        Line& line = lines_[i];
        if (line.kind == Kind::Entry && SameName(Name(line), key)) {
            // Compared with its quotes still on: setting a on the line key="a" does rewrite it to
            // key=a. An equal value leaves the line untouched, blanks at its end included.
            const std::string_view current = TrimBlanks(std::string_view(line.text).substr(line.valueAt));
            if (current != value) {
                // Cuts at the value and keeps what is before it: "Key = old" has valueAt 6 and
                // becomes "Key = new". The name lies before the cut, so its offsets stay valid.
                line.text.resize(line.valueAt);
                line.text += value;
            }
            return true;
        }
        if (line.kind == Kind::Entry || line.kind == Kind::NameOnly)
            lastEntry = i;
    }
    // The entry to insert after may be the last line of the file and lack a line end, which would
    // join the two.
    if (lines_[lastEntry].end.empty())
        lines_[lastEntry].end = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1), MakeLine(entry, newline_));
    return true;
}

} // namespace qm
