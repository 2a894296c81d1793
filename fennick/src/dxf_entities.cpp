// The entity readers of CDxfReader: each reads its entity's pairs up to the
// next code 0 and turns the entity into ring objects at once.
#include "dxf_reader.h"

#include "dxf_colours.h"
#include "dxf_geometry.h"
#include "number_text.h"

#include <cmath>
#include <numbers>

namespace fennick {

namespace {

// Positions and lengths beyond this are taken as damage: the entity is dropped.
constexpr double kMaxCoordinate = 1e9;
constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Entity types that are read only to be passed over; their group 8 still
// names the layer of a following entity that has none.
bool IsPassedOverType(std::string_view type)
{
    for (std::string_view known : {"MLINE", "SPLINE", "ELLIPSE", "TEXT", "MTEXT", "INSERT", "HATCH", "DIMENSION"})
        if (type == known)
            return true;
    return false;
}

} // namespace

struct CDxfReader::Entity {
    int layer = -1; // -1: no group 8
    int colour = kDxfByLayer;
    double normalX = 0.0, normalY = 0.0, normalZ = 1.0;
    bool damaged = false;

    // Extrusion (0, 0, -1): the entity's own x axis points to -x.
    bool Mirrored() const { return normalZ < 0.0 && std::fabs(normalX) < 1e-9 && std::fabs(normalY) < 1e-9; }
};

double CDxfReader::Coordinate(std::string_view value) const
{
    return ParseDouble(value) * scale_;
}

namespace {

double Checked(double value, bool& damaged)
{
    if (!std::isfinite(value) || std::fabs(value) > kMaxCoordinate)
        damaged = true;
    return value;
}

} // namespace

bool CDxfReader::ReadCommon(const DxfPair& pair, Entity& entity)
{
    switch (pair.code) {
    case 8:
        entity.layer = LayerOf(pair.value);
        return true;
    case 62:
        entity.colour = ParseInt(pair.value);
        return true;
    case 210:
        entity.normalX = ParseDouble(pair.value);
        return true;
    case 220:
        entity.normalY = ParseDouble(pair.value);
        return true;
    case 230:
        entity.normalZ = ParseDouble(pair.value);
        return true;
    default:
        return false;
    }
}

void CDxfReader::ReadEntity(std::string_view type)
{
    if (type == "LINE")
        ReadLine(false);
    else if (type == "LWPOLYLINE")
        ReadLwPolyline();
    else if (type == "POLYLINE")
        ReadPolyline();
    else if (type == "ARC")
        ReadArc(false);
    else if (type == "CIRCLE")
        ReadArc(true);
    else if (type == "POINT")
        ReadPoint();
    else if (type == "XLINE")
        ReadLine(true);
    else if (IsPassedOverType(type))
        SkipEntity();
    else
        SkipEntityPairs();
}

void CDxfReader::SkipEntity()
{
    DxfPair pair;
    while (NextInEntity(pair))
        if (pair.code == 8)
            currentLayer_ = LayerOf(pair.value);
}

void CDxfReader::SkipEntityPairs()
{
    DxfPair pair;
    while (NextInEntity(pair)) {
    }
}

// An entity without group 8 goes to the layer of the entity before it, the
// first one to the first layer, or to layer "0" in a drawing without layers.
void CDxfReader::Keep(const Entity& entity, DxfEntityType type, OwnedObject objects)
{
    if (entity.layer >= 0)
        currentLayer_ = entity.layer;
    else if (currentLayer_ < 0)
        currentLayer_ = layers_.Count() > 0 ? 0 : layers_.FindOrAddLayer("0");
    if (entity.damaged || !objects)
        return;
    layers_.Add(currentLayer_, type, entity.colour, std::move(objects));
}

void CDxfReader::ReadPoint()
{
    Entity entity;
    double x = 0.0, y = 0.0;
    DxfPair pair;
    while (NextInEntity(pair)) {
        if (ReadCommon(pair, entity))
            continue;
        if (pair.code == 10)
            x = Checked(Coordinate(pair.value), entity.damaged);
        else if (pair.code == 20)
            y = Checked(Coordinate(pair.value), entity.damaged);
    }
    OwnedObject point = NewObject(PATH_POLYLINE);
    point->closed = 1;
    PathSegment* segment = AddSegment(*point, x, y, x, y);
    segment->startLevel = 255;
    segment->endLevel = 255;
    CountSegments(1);
    Keep(entity, DXF_POINT, std::move(point));
}

// LINE, or XLINE as the 10 units from its base point along its direction.
void CDxfReader::ReadLine(bool infinite)
{
    Entity entity;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    DxfPair pair;
    while (NextInEntity(pair)) {
        if (ReadCommon(pair, entity))
            continue;
        switch (pair.code) {
        case 10: x1 = Checked(Coordinate(pair.value), entity.damaged); break;
        case 20: y1 = Checked(Coordinate(pair.value), entity.damaged); break;
        case 11: x2 = Checked(Coordinate(pair.value), entity.damaged); break;
        case 21: y2 = Checked(Coordinate(pair.value), entity.damaged); break;
        default: break;
        }
    }
    if (infinite) {
        x2 = Checked(x1 + 10.0 * x2, entity.damaged);
        y2 = Checked(y1 + 10.0 * y2, entity.damaged);
    }
    OwnedObject line = NewObject(PATH_POLYLINE);
    AddSegment(*line, x1, y1, x2, y2);
    CountSegments(1);
    Keep(entity, infinite ? DXF_XLINE : DXF_LINE, std::move(line));
}

// ARC, or CIRCLE when full. Without a centre, or with a radius not above 0,
// nothing is made.
void CDxfReader::ReadArc(bool full)
{
    Entity entity;
    double cx = 0.0, cy = 0.0, radius = 0.0, start = 0.0, end = 0.0;
    bool hasX = false, hasY = false;
    DxfPair pair;
    while (NextInEntity(pair)) {
        if (ReadCommon(pair, entity))
            continue;
        switch (pair.code) {
        case 10: cx = Checked(Coordinate(pair.value), entity.damaged), hasX = true; break;
        case 20: cy = Checked(Coordinate(pair.value), entity.damaged), hasY = true; break;
        case 40: radius = Checked(Coordinate(pair.value), entity.damaged); break;
        case 50: start = ParseDouble(pair.value); break;
        case 51: end = ParseDouble(pair.value); break;
        default: break;
        }
    }
    if (!hasX || !hasY || !(radius > 0.0))
        entity.damaged = true;
    if (entity.Mirrored()) {
        cx = -cx;
        const double mirroredStart = 180.0 - end;
        end = 180.0 - start;
        start = mirroredStart;
    }
    OwnedObject object;
    if (!entity.damaged) {
        // Stored angles are degrees counter-clockwise (y up); the rings count clockwise.
        object = full ? MakeCircleObject(cx, cy, radius)
                      : MakeArcObject(cx, cy, radius, kTwoPi - start * kRadians, kTwoPi - end * kRadians, true);
        if (object)
            CountSegments(1);
    }
    Keep(entity, full ? DXF_CIRCLE : DXF_ARC, std::move(object));
}

// Group 90, when present, caps the vertices kept; 42 belongs to the vertex
// completed last and is ignored before the first.
void CDxfReader::ReadLwPolyline()
{
    Entity entity;
    int flags = 0;
    long long cap = -1;
    double x = 0.0;
    bool lastKept = false;
    vertices_.clear();
    DxfPair pair;
    while (NextInEntity(pair)) {
        if (ReadCommon(pair, entity))
            continue;
        switch (pair.code) {
        case 10:
            x = Checked(Coordinate(pair.value), entity.damaged);
            break;
        case 20:
            lastKept = cap < 0 || static_cast<long long>(vertices_.size()) < cap;
            if (lastKept)
                vertices_.push_back({x, Checked(Coordinate(pair.value), entity.damaged), 0.0});
            x = 0.0;
            break;
        case 42:
            if (lastKept)
                vertices_.back().bulge = ParseDouble(pair.value);
            break;
        case 70:
            flags = ParseInt(pair.value);
            break;
        case 90:
            cap = std::max(0, ParseInt(pair.value));
            if (static_cast<long long>(vertices_.size()) > cap)
                vertices_.resize(static_cast<std::size_t>(cap));
            lastKept = false;
            break;
        default:
            break;
        }
    }
    OwnedObject pieces;
    if (!entity.damaged)
        pieces = ConvertPolylineRecord(vertices_, (flags & 1) != 0, entity.Mirrored());
    Keep(entity, DXF_POLYLINE, std::move(pieces));
}

// A POLYLINE header, its VERTEX entries and SEQEND; without SEQEND it ends
// at the next entity. Polyface and polygon meshes (flags 64 and 16) are read
// and dropped, as are spline-frame vertices (vertex flag 16).
void CDxfReader::ReadPolyline()
{
    Entity entity;
    int flags = 0;
    DxfPair pair;
    while (NextInEntity(pair)) {
        if (ReadCommon(pair, entity))
            continue;
        if (pair.code == 70)
            flags = ParseInt(pair.value);
    }
    vertices_.clear();
    bool damaged = false;
    while (pairs_->Next(pair)) {
        if (pair.value == "VERTEX") {
            damaged = !ReadVertex() || damaged;
            continue;
        }
        if (pair.value == "SEQEND")
            SkipEntityPairs();
        else
            pairs_->Unread();
        break;
    }
    const bool mesh = (flags & (16 | 64)) != 0;
    const bool flat = (flags & 8) == 0;
    OwnedObject pieces;
    if (!mesh && !damaged && !entity.damaged)
        pieces = ConvertPolylineRecord(vertices_, (flags & 1) != 0, flat && entity.Mirrored());
    Keep(entity, DXF_POLYLINE, std::move(pieces));
}

// One VERTEX: 10 starts a vertex; 20 and 42 before it are ignored. False when
// a value is out of range.
bool CDxfReader::ReadVertex()
{
    const std::size_t first = vertices_.size();
    int flags = 0;
    bool started = false, damaged = false;
    DxfPair pair;
    while (NextInEntity(pair)) {
        switch (pair.code) {
        case 10:
            vertices_.push_back({Checked(Coordinate(pair.value), damaged), 0.0, 0.0});
            started = true;
            break;
        case 20:
            if (started)
                vertices_.back().y = Checked(Coordinate(pair.value), damaged);
            break;
        case 42:
            if (started)
                vertices_.back().bulge = ParseDouble(pair.value);
            break;
        case 70:
            flags = ParseInt(pair.value);
            break;
        default:
            break;
        }
    }
    if ((flags & 16) != 0)
        vertices_.resize(first);
    return !damaged;
}

} // namespace fennick
