/*
 * Reads the text form of an AI drawing and turns its paths into polyline and Bezier objects
 * grouped by colour. Read cuts the data into lines, and inside a layer RunLine splits each into
 * numbers and a trailing operator for RunOperator. Path operators only queue nodes in pending_;
 * the painting operator that follows decides whether subpaths are closed, and BuildPending then
 * makes the objects. An object stays open in object_ until FinishObject passes it to groups_.
 * Exceeding the segment limit sets overBudget_, which ends the reading with an empty result. Read
 * resets neither that flag nor the segment count, so each drawing needs a fresh reader.
 */
#include "ai_reader.h"

#include "number_text.h"

#include <algorithm>

namespace fennick {

namespace {

constexpr std::string_view kBeginLayer = "AI5_BeginLayer";
constexpr std::string_view kEndLayer = "AI5_EndLayer";
constexpr std::string_view kPdfSignature = "%PDF-";

// RunLine takes the text after the last space as the operator, so a trailing space would leave it
// empty.
std::string_view TrimTrailing(std::string_view line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// A layer marker is a comment line of its own; prolog code that merely
// mentions a marker in a string does not open a layer.
bool IsMarker(std::string_view line, std::string_view marker)
{
    std::size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string_view::npos || line[pos] != '%')
        return false;
    // Any number of percent signs may lead, and only the beginning of the rest is compared, so
    // text after the marker does no harm.
    pos = line.find_first_not_of('%', pos);
    return pos != std::string_view::npos && line.substr(pos).starts_with(marker);
}

// True for an empty list, which SetColour then refuses by its count. NaN fails both comparisons
// and gives false.
bool InUnitRange(const std::vector<double>& numbers)
{
    return std::all_of(numbers.begin(), numbers.end(), [](double v) { return v >= 0.0 && v <= 1.0; });
}

// Cuts off rather than rounds: 0.5 gives 127.5 and so 127, and 1.0 gives 255.
int Component(double fraction)
{
    return static_cast<int>(fraction * 255.0);
}

// Red goes in the lowest byte: r = 255, g = 127, b = 0 gives 0x00007FFF.
std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

} // namespace

AiDrawing CAiReader::Read(std::span<const std::uint8_t> data)
{
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    // The PDF-based form holds no path data this reader can use.
    if (text.starts_with(kPdfSignature))
        return {};
    bool insideLayer = false;
    auto handleLine = [&](std::string_view line) {
        if (IsMarker(line, kBeginLayer))
            insideLayer = true;
        else if (IsMarker(line, kEndLayer))
            insideLayer = false;
        else if (insideLayer)
            RunLine(line);
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size() && !overBudget_; ++i) {
        // Either character ends a line. A CR LF pair yields an extra empty line, which has no
        // effect.
        if (text[i] == '\n' || text[i] == '\r') {
            handleLine(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last line may lack a line end.
    if (!overBudget_ && start < text.size())
        handleLine(text.substr(start));
    // Nodes still waiting without a painting operator are built as an open path. FinishObject then
    // hands over the last object, which no later MoveTo would do.
    BuildPending(false);
    FinishObject();
    // A drawing over the limit is given up whole instead of being returned in part.
    if (overBudget_)
        return {};
    AiDrawing drawing;
    drawing.groups = groups_.Take();
    drawing.colours = std::move(colours_);
    return drawing;
}

void CAiReader::RunLine(std::string_view line)
{
    line = TrimTrailing(line);
    if (line.empty())
        return;
    // "10 20 m" gives the operator m with the numbers 10 and 20; a line without a space is all
    // operator.
    const std::size_t lastSpace = line.rfind(' ');
    const std::string_view op = lastSpace == std::string_view::npos ? line : line.substr(lastSpace + 1);
    numbers_.clear();
    if (lastSpace != std::string_view::npos) {
        std::string_view rest = line.substr(0, lastSpace);
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            const std::string_view token = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            // Two spaces in a row produce an empty token, which is not a number.
            if (token.empty())
                continue;
            // A percent sign discards the numbers read so far, but the operator still runs: "10 20
            // % x m" reaches AddPathNode with no numbers and is refused there.
            if (token.front() == '%') {
                numbers_.clear();
                break;
            }
            // Further numbers are dropped, so one long line cannot grow the list without limit.
            if (numbers_.size() < kMaxAiNumbersPerLine)
                numbers_.push_back(ParseDouble(token));
        }
    }
    RunOperator(op, numbers_);
}

void CAiReader::RunOperator(std::string_view op, const std::vector<double>& numbers)
{
    // Upper and lower case set the same single colour, so the latest one counts whichever it was.
    if (op == "G" || op == "g" || op == "K" || op == "k" || op == "XA" || op == "Xa") {
        SetColour(op, numbers);
    } else if (op == "m" || op == "l" || op == "L" || op == "c" || op == "C" || op == "v" || op == "V" ||
               op == "y" || op == "Y") {
        AddPathNode(op, numbers);
    } else if (op == "s" || op == "S" || op == "b" || op == "B" || op == "f" || op == "F") {
        // With numbers in front the line is not taken as a painting operator, and the queued nodes
        // stay.
        if (!numbers.empty())
            return;
        // Every painting operator but a plain stroke closes the path (a fill implies it).
        BuildPending(op != "S");
        pending_.clear();
    }
}

// Returns false and keeps the current colour when a value lies outside 0 to 1 or the count does
// not fit the operator. The count test also guards the indexing.
bool CAiReader::SetColour(std::string_view op, const std::vector<double>& n)
{
    if (!InUnitRange(n))
        return false;
    if ((op == "G" || op == "g") && n.size() == 1) {
        const int v = Component(n[0]);
        UseColour(Rgb(v, v, v));
    } else if ((op == "K" || op == "k") && n.size() == 4) {
        // Black is added to each ink and the sum is capped at 1, so no component goes negative.
        // The values 0.25 0.5 1 0.25 give red 127, green 63 and blue 0.
        UseColour(Rgb(Component(1.0 - std::min(1.0, n[0] + n[3])), Component(1.0 - std::min(1.0, n[1] + n[3])),
                      Component(1.0 - std::min(1.0, n[2] + n[3]))));
    } else if ((op == "XA" || op == "Xa") && n.size() == 3) {
        UseColour(Rgb(Component(n[0]), Component(n[1]), Component(n[2])));
    } else {
        return false;
    }
    return true;
}

void CAiReader::UseColour(std::uint32_t colour)
{
    const auto found = std::find(colours_.begin(), colours_.end(), colour);
    if (found != colours_.end()) {
        colourIndex_ = static_cast<int>(found - colours_.begin());
    } else if (colours_.size() < kMaxAiColours) {
        colours_.push_back(colour);
        colourIndex_ = static_cast<int>(colours_.size() - 1);
    } else {
        // Once the table is full, all further new colours share this one index, which has no entry
        // in colours_.
        colourIndex_ = static_cast<int>(kMaxAiColours);
    }
}

void CAiReader::AddPathNode(std::string_view op, const std::vector<double>& n)
{
    Node node{};
    if (op == "m" || op == "l" || op == "L") {
        if (n.size() != 2)
            return;
        node.type = op == "m" ? NodeType::MoveTo : NodeType::LineTo;
        node.x[0] = n[0];
        node.y[0] = n[1];
    } else {
        const bool full = op == "c" || op == "C";
        // A curve starts at the current point, so it is refused when no node comes before it.
        if (n.size() != (full ? 6u : 4u) || pending_.empty())
            return;
        node.type = NodeType::Curve;
        if (full) {
            node.x[0] = n[0], node.y[0] = n[1], node.x[1] = n[2], node.y[1] = n[3], node.x[2] = n[4], node.y[2] = n[5];
        } else if (op == "v" || op == "V") {
            // The first control point is the current point, which is known only when the path is
            // built, so it is marked here and looked up in BuildPending.
            node.firstFromCurrent = true;
            node.x[1] = n[0], node.y[1] = n[1], node.x[2] = n[2], node.y[2] = n[3];
        } else {
            // The end point doubles as the second control point: "1 2 5 6 y" has the controls (1,
            // 2) and (5, 6) and ends at (5, 6).
            node.x[0] = n[0], node.y[0] = n[1], node.x[1] = n[2], node.y[1] = n[3], node.x[2] = n[2], node.y[2] = n[3];
        }
    }
    pending_.push_back(node);
}

void CAiReader::BuildPending(bool close)
{
    // Forgets the start left by the previous path, whose object may still be open; otherwise the
    // first MoveTo could close that one.
    haveSubpathStart_ = false;
    for (const Node& node : pending_) {
        if (overBudget_)
            return;
        switch (node.type) {
        case NodeType::MoveTo:
            // Must come before MoveTo, which finishes the object that the closing line belongs to.
            if (close)
                CloseSubpath();
            MoveTo({node.x[0], node.y[0]});
            break;
        case NodeType::LineTo:
            LineTo({node.x[0], node.y[0]});
            break;
        case NodeType::Curve:
            // CurveTo uses object_ without a test, so a curve with no object open is skipped here.
            if (object_) {
                const Point first = node.firstFromCurrent ? LastPoint() : Point{node.x[0], node.y[0]};
                CurveTo(first, {node.x[1], node.y[1]}, {node.x[2], node.y[2]});
            }
            break;
        }
    }
    if (close)
        CloseSubpath();
}

void CAiReader::CloseSubpath()
{
    if (!haveSubpathStart_ || !object_)
        return;
    // Cleared first, so a subpath is closed once at most. A path already back at its start gets no
    // extra line.
    haveSubpathStart_ = false;
    const Point last = LastPoint();
    if (last.x != subpathStart_.x || last.y != subpathStart_.y)
        LineTo(subpathStart_);
}

void CAiReader::MoveTo(Point p)
{
    FinishObject();
    StartObject(PATH_POLYLINE);
    // A zero-length segment holds the current point until LineTo stretches it or FinishObject
    // removes it.
    AddSegmentToObject(p, p);
    haveSubpathStart_ = true;
    subpathStart_ = p;
}

void CAiReader::LineTo(Point p)
{
    if (!object_)
        return;
    // An object holds one kind only, so a line after a curve starts a new polyline at the curve's
    // end.
    if (object_->kind == PATH_BEZIER) {
        const Point from = LastPoint();
        FinishObject();
        StartObject(PATH_POLYLINE);
        AddSegmentToObject(from, p);
        return;
    }
    PathSegment* last = LastSegment(*object_);
    if (last == nullptr)
        return;
    // Stretches the placeholder to p, and the call below adds a new one there. From (0, 0), a line
    // to (5, 0) leaves (0, 0)-(5, 0) and (5, 0)-(5, 0). The end is written directly, so the box is
    // grown here as well.
    if (last->startX == last->endX && last->startY == last->endY) {
        last->endX = p.x;
        last->endY = p.y;
        GrowBox(*object_, p.x, p.y);
    }
    AddSegmentToObject({last->endX, last->endY}, p);
}

void CAiReader::CurveTo(Point c1, Point c2, Point end)
{
    // Read before FinishObject gives the object away. A polyline holding only its placeholder
    // vanishes there, so a path that begins with a curve leaves no empty object.
    const Point from = LastPoint();
    if (object_->kind != PATH_BEZIER) {
        FinishObject();
        StartObject(PATH_BEZIER);
    }
    // Each curve is stored as three segments joining its four points, and curves in a row share
    // one object.
    AddSegmentToObject(from, c1);
    AddSegmentToObject(c1, c2);
    AddSegmentToObject(c2, end);
}

void CAiReader::StartObject(PathObjectKind kind)
{
    object_ = NewObject(kind);
    // The colour in force when the object is built counts, so a colour set between a path's nodes
    // and its painting operator still applies.
    objectColour_ = colourIndex_;
}

void CAiReader::AddSegmentToObject(Point from, Point to)
{
    // With a limit of 3 the fourth segment sets the flag and is not added; placeholders count too.
    if (overBudget_ || ++segments_ > maxSegments_) {
        overBudget_ = true;
        return;
    }
    AddSegment(*object_, from.x, from.y, to.x, to.y);
}

// Falls back to (0, 0) when there is no object or it has no segment, as after the limit was hit.
CAiReader::Point CAiReader::LastPoint() const
{
    const PathSegment* last = object_ ? LastSegment(*object_) : nullptr;
    return last != nullptr ? Point{last->endX, last->endY} : Point{0.0, 0.0};
}

void CAiReader::FinishObject()
{
    if (!object_)
        return;
    // Only polylines carry a placeholder. In a Bezier a zero-length segment is a real control leg,
    // and removing it would break the groups of three.
    if (object_->kind == PATH_POLYLINE) {
        const PathSegment* last = LastSegment(*object_);
        if (last != nullptr && last->startX == last->endX && last->startY == last->endY)
            RemoveLastSegment(*object_);
    }
    // A lone MoveTo leaves nothing after that removal and makes no object.
    if (object_->segments == nullptr) {
        object_.reset();
        return;
    }
    groups_.Add(objectColour_, std::move(object_));
}

} // namespace fennick
