// Builds small DXF files from lists of group pairs, and shows the rings of a
// DXF drawing as one line per object for table comparisons.
#pragma once

#include "dxf_reader.h"
#include "rings/path_ring.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace fennick::test {

// Group pairs, joined with +.
struct Pairs : std::vector<std::pair<int, std::string>> {
    using vector::vector;
};

inline Pairs operator+(Pairs a, const Pairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string DxfText(const Pairs& pairs, const std::string& lineEnd = "\n")
{
    std::string text;
    for (const auto& [code, value] : pairs)
        text += std::to_string(code) + lineEnd + value + lineEnd;
    return text;
}

inline Pairs Section(const std::string& name, const Pairs& body)
{
    return Pairs{{0, "SECTION"}, {2, name}} + body + Pairs{{0, "ENDSEC"}};
}

inline Pairs Eof()
{
    return {{0, "EOF"}};
}

// A file of an ENTITIES section alone.
inline std::string EntitiesFile(const Pairs& entities)
{
    return DxfText(Section("ENTITIES", entities) + Eof());
}

// A LAYER table of (name, colour) entries.
inline Pairs LayerTable(const std::vector<std::pair<std::string, int>>& layers, int count = -1)
{
    Pairs table{{0, "TABLE"}, {2, "LAYER"}, {70, std::to_string(count < 0 ? layers.size() : count)}};
    for (const auto& [name, colour] : layers)
        table = table + Pairs{{0, "LAYER"}, {2, name}, {70, "0"}, {62, std::to_string(colour)}, {6, "CONTINUOUS"}};
    return table + Pairs{{0, "ENDTAB"}};
}

inline std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string Number(double v)
{
    if (std::fabs(v) < 1e-9)
        v = 0.0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// "<colour> L (x,y) (x,y) ..." for polylines, "|" marking a gap (P for a point), "<colour> A
// (cx,cy) r<radius> <start> <sweep>" for arcs, "<colour> C (cx,cy) r<radius>"
// for circles.
inline std::string ObjectLine(int group, const PathObject& object)
{
    const PathSegment* s = object.segments;
    std::string line = std::to_string(group) + " ";
    auto point = [](double x, double y) { return "(" + Number(x) + "," + Number(y) + ")"; };
    if (object.kind == PATH_POLYLINE) {
        const bool isPoint = object.closed == 1 && s->startLevel == 255 && s->endLevel == 255;
        line += isPoint ? "P " : "L ";
        line += point(s->startX, s->startY);
        const PathSegment* t = s;
        do {
            if (t != s && (t->startX != t->prev->endX || t->startY != t->prev->endY))
                line += " | " + point(t->startX, t->startY);
            line += " " + point(t->endX, t->endY);
            t = t->next;
        } while (t != s);
        return line;
    }
    const double cx = (s->startX + s->endX) / 2, cy = (s->startY + s->endY) / 2, r = (s->endX - s->startX) / 2;
    line += object.kind == PATH_ARC ? "A " : "C ";
    line += point(cx, cy) + " r" + Number(r);
    if (object.kind == PATH_ARC)
        line += " " + Number(s->startAngle) + " " + Number(s->sweep);
    return line;
}

inline std::vector<std::string> RingLines(const PathLayer* ring)
{
    std::vector<std::string> lines;
    if (ring == nullptr)
        return lines;
    const PathLayer* group = ring;
    do {
        const PathObject* object = group->objects;
        do {
            lines.push_back(ObjectLine(group->layer, *object));
            object = object->next;
        } while (object != group->objects);
        group = group->next;
    } while (group != ring);
    return lines;
}

// The rings of a DXF text before the move to the origin (the offset added back).
inline std::vector<std::string> DxfLines(const std::string& text)
{
    DxfDrawing drawing = CDxfReader().Read(Bytes(text));
    if (PathLayer* group = drawing.groups.get()) {
        do {
            TransformPathObjects(group->objects, 1.0, 1.0, drawing.offsetX, drawing.offsetY);
            group = group->next;
        } while (group != drawing.groups.get());
    }
    return RingLines(drawing.groups.get());
}

// The point of an arc segment at a fraction of its sweep, y up.
struct ArcPoint {
    double x, y;
};
inline ArcPoint PointOnArc(const PathSegment& s, double fraction)
{
    const double cx = (s.startX + s.endX) / 2, cy = (s.startY + s.endY) / 2, r = (s.endX - s.startX) / 2;
    const double a = (s.startAngle + fraction * s.sweep) * 3.14159265358979323846 / 180.0;
    return {cx + r * std::cos(a), cy - r * std::sin(a)};
}

} // namespace fennick::test
