/*
 * Turns plotter commands into a ring of pen groups. Read cuts the bytes at newlines and semicolons
 * and passes each piece to RunCommand, which picks a handler by its first two letters. The
 * handlers share the pen number, the current point and the open object, whose presence means that
 * the pen is down: PenDown opens it, LineTo extends it, and PenUp, a change of pen or the end of
 * the data closes it into its group. Pen, position and segment count carry over from one Read to
 * the next.
 */
#include "plt_reader.h"

#include "number_text.h"

#include <algorithm>

namespace fennick {

namespace {

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSeparator(char c)
{
    return c == ' ' || c == ',' || c == '\t' || c == '\r';
}

std::string_view SkipSpaces(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return text.substr(pos);
}

// Reads one coordinate at pos; plain integers are read here, anything else by ParseNumber.
// Returns false when no number starts at pos.
bool ReadCoordinate(std::string_view args, std::size_t& pos, int& value)
{
    std::size_t end = pos;
    const bool negative = end < args.size() && args[end] == '-';
    if (end < args.size() && (args[end] == '-' || args[end] == '+'))
        ++end;
    const std::size_t digits = end;
    long long whole = 0;
    // Ten digits stay below 10^10, so whole cannot overflow. An eleventh digit ends up in next and
    // sends the number to ParseNumber instead.
    while (end < args.size() && IsDigit(args[end]) && end - digits < 10)
        whole = whole * 10 + (args[end++] - '0');
    // At the end of the text a semicolon stands in, so "12" is finished here, while "12.5" goes to
    // ParseNumber and is cut to 12.
    const char next = end < args.size() ? args[end] : ';';
    if (end > digits && !IsDigit(next) && next != '.' && next != 'e' && next != 'E') {
        whole = negative ? -whole : whole;
        value = TruncateToInt(static_cast<double>(whole));
        pos = end;
        return true;
    }
    const ParsedNumber number = ParseNumber(args.substr(pos));
    if (number.length == 0)
        return false;
    value = TruncateToInt(number.value);
    pos += number.length;
    return true;
}

} // namespace

LayerRing CPltReader::Read(std::span<const std::uint8_t> data)
{
    const char* text = reinterpret_cast<const char*>(data.data());
    std::size_t start = 0;
    for (std::size_t i = 0; i < data.size() && !overBudget_; ++i) {
        if (text[i] == '\n' || text[i] == ';') {
            RunCommand(std::string_view(text + start, i - start));
            start = i + 1;
        }
    }
    // The last command runs even without a terminator.
    if (!overBudget_ && start < data.size())
        RunCommand(std::string_view(text + start, data.size() - start));
    // The data may end with the pen down; the open polyline still has to reach its group.
    FinishObject();
    if (overBudget_)
        return {};
    return groups_.Take();
}

void CPltReader::RunCommand(std::string_view command)
{
    std::size_t pos = 0;
    while (pos < command.size() && (command[pos] == ' ' || command[pos] == '\r'))
        ++pos;
    command.remove_prefix(pos);
    if (command.size() < 2)
        return;
    const char first = Upper(command[0]);
    const char second = command[1];
    const std::string_view args = command.substr(2);
    if (first == 'S' && Upper(second) == 'P')
        SelectPen(second, args);
    else if (first == 'P' && Upper(second) == 'U')
        PenUp(args);
    else if (first == 'P' && Upper(second) == 'D')
        PenDown(args);
    else if (first == 'P' && Upper(second) == 'A')
        PlotAbsolute(args);
}

template <typename Action> void CPltReader::ForEachPair(std::string_view args, Action action)
{
    std::size_t pos = 0;
    bool haveX = false;
    int x = 0;
    while (true) {
        while (pos < args.size() && IsSeparator(args[pos]))
            ++pos;
        int value = 0;
        // A successful read moves pos on, so the loop ends; text that is no number stops it, and
        // pairs after it are not read.
        if (!ReadCoordinate(args, pos, value))
            return;
        if (!haveX) {
            x = value;
            haveX = true;
        } else {
            action(Point{x, value});
            haveX = false;
        }
    }
}

void CPltReader::SelectPen(char second, std::string_view args)
{
    // An upper-case P needs a character after it; "Sp;" selects pen 0.
    if (second == 'P' && args.empty())
        return;
    const int pen = std::clamp(ParseInt(args), 0, kMaxPltPen);
    if (pen == pen_)
        return;
    // Closed before pen_ changes, since FinishObject files the object under pen_.
    FinishObject();
    pen_ = pen;
}

void CPltReader::PenUp(std::string_view args)
{
    FinishObject();
    const std::string_view rest = SkipSpaces(args);
    if (rest.empty() || !(rest[0] == '-' || IsDigit(rest[0])))
        return;
    ForEachPair(rest, [this](Point p) { current_ = p; });
}

void CPltReader::PenDown(std::string_view args)
{
    // PD without coordinates still opens the object, so a following PA draws.
    if (!object_)
        object_ = NewObject(PATH_POLYLINE);
    ForEachPair(args, [this](Point p) { LineTo(p); });
}

void CPltReader::PlotAbsolute(std::string_view args)
{
    ForEachPair(args, [this](Point p) {
        if (object_)
            LineTo(p);
        else
            current_ = p;
    });
}

void CPltReader::LineTo(Point to)
{
    if (overBudget_)
        return;
    // Counted before the segment is made: with a budget of 3 the fourth call sets the flag and
    // adds nothing.
    if (++segments_ > maxSegments_) {
        overBudget_ = true;
        return;
    }
    AddSegment(*object_, current_.x, current_.y, to.x, to.y);
    current_ = to;
}

void CPltReader::FinishObject()
{
    if (!object_)
        return;
    // PD followed by no point leaves an object without segments, which must not enter a group.
    if (object_->segments == nullptr) {
        object_.reset();
        return;
    }
    groups_.Add(pen_, std::move(object_));
}

} // namespace fennick
