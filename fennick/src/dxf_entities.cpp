// The entity readers of CDxfReader: each reads its entity's pairs up to the
// next code 0 and turns the entity into ring objects at once.
#include "dxf_reader.h"

#include "dxf_colours.h"
#include "dxf_geometry.h"
#include "dxf_spline.h"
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
    for (std::string_view known : {"TEXT", "MTEXT", "HATCH", "DIMENSION"})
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
    else if (type == "INSERT")
        ReadInsert();
    else if (type == "ELLIPSE")
        ReadEllipse();
    else if (type == "SPLINE")
        ReadSpline();
    else if (type == "MLINE")
        ReadMLine();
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
// In a block it goes to layer "0" and stays in block coordinates.
DxfBlockItem* CDxfReader::Keep(const Entity& entity, DxfEntityType type, OwnedObject objects)
{
    if (block_ != nullptr) {
        if (entity.damaged || !objects)
            return nullptr;
        DxfBlockItem item;
        item.objects = std::move(objects);
        item.layer = entity.layer >= 0 ? entity.layer : LayerZero();
        item.colour = entity.colour;
        block_->items.push_back(std::move(item));
        return &block_->items.back();
    }
    if (entity.layer >= 0)
        currentLayer_ = entity.layer;
    else if (currentLayer_ < 0)
        currentLayer_ = layers_.Count() > 0 ? 0 : layers_.FindOrAddLayer("0");
    if (entity.damaged || !objects)
        return nullptr;
    layers_.Add(currentLayer_, type, entity.colour, std::move(objects));
    return nullptr;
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


// ELLIPSE: centre, major axis (relative to the centre), ratio and start and
// end parameters (0 and 2pi when absent). Without a centre or an axis
// nothing is made.
void CDxfReader::ReadEllipse()
{
    Entity entity;
    double cx = 0.0, cy = 0.0, mx = 0.0, my = 0.0, ratio = 1.0, start = 0.0, end = kTwoPi;
    bool hasCentre = false;
    DxfPair pair;
    while (NextInEntity(pair)) {
        if (ReadCommon(pair, entity))
            continue;
        switch (pair.code) {
        case 10: cx = Checked(Coordinate(pair.value), entity.damaged), hasCentre = true; break;
        case 20: cy = Checked(Coordinate(pair.value), entity.damaged); break;
        case 11: mx = Checked(Coordinate(pair.value), entity.damaged); break;
        case 21: my = Checked(Coordinate(pair.value), entity.damaged); break;
        case 40: ratio = ParseDouble(pair.value); break;
        case 41: start = ParseDouble(pair.value); break;
        case 42: end = ParseDouble(pair.value); break;
        default: break;
        }
    }
    // The start and end parameters are plain radians; beyond a few turns they are damage.
    if (!hasCentre || !(std::fabs(start) <= 1e6) || !(std::fabs(end) <= 1e6))
        entity.damaged = true;
    OwnedObject object;
    if (!entity.damaged) {
        object = MakeEllipseObject(cx, cy, mx, my, ratio, start, end, entity.Mirrored());
        if (object)
            CountSegments(1);
    }
    Keep(entity, DXF_ELLIPSE, std::move(object));
}

// SPLINE: degree (71), knots (40), weights (41), control points (10, 20),
// fit points (11, 21) and end tangents (12, 22 and 13, 23), each list from
// the entries present whatever the counts say; a point starts at its x.
// Points are drawing coordinates, whatever the extrusion. A spline with
// control points is flattened as a NURBS curve; one with fit points only
// as the cubic through them (the polyline through them when that has no
// solution).
void CDxfReader::ReadSpline()
{
    Entity entity;
    SplineData spline;
    std::vector<SplinePoint> fit;
    SplinePoint tangents[2];
    bool hasTangent[2] = {false, false};
    DxfPair pair;
    while (NextInEntity(pair)) {
        if (ReadCommon(pair, entity))
            continue;
        switch (pair.code) {
        case 71: spline.degree = ParseInt(pair.value); break;
        case 40: spline.knots.push_back(ParseDouble(pair.value)); break;
        case 41: spline.weights.push_back(ParseDouble(pair.value)); break;
        case 10: spline.control.push_back({Checked(Coordinate(pair.value), entity.damaged), 0.0}); break;
        case 20:
            if (!spline.control.empty())
                spline.control.back().y = Checked(Coordinate(pair.value), entity.damaged);
            break;
        case 11: fit.push_back({Checked(Coordinate(pair.value), entity.damaged), 0.0}); break;
        case 21:
            if (!fit.empty())
                fit.back().y = Checked(Coordinate(pair.value), entity.damaged);
            break;
        case 12: tangents[0].x = ParseDouble(pair.value); hasTangent[0] = true; break;
        case 22: tangents[0].y = ParseDouble(pair.value); break;
        case 13: tangents[1].x = ParseDouble(pair.value); hasTangent[1] = true; break;
        case 23: tangents[1].y = ParseDouble(pair.value); break;
        default: break;
        }
    }
    if (entity.damaged) {
        Keep(entity, DXF_SPLINE, nullptr);
        return;
    }
    // The curve through n fit points has at least n - 1 pieces: a list past
    // the budget gives up before the interpolation's system is built.
    if (spline.control.empty() && fit.size() >= 2)
        NeedSegments(fit.size() - 1);
    const bool fitted = spline.control.empty() &&
                        InterpolateFitPoints(fit, hasTangent[0] ? &tangents[0] : nullptr,
                                             hasTangent[1] ? &tangents[1] : nullptr, spline);
    if ((fitted || !spline.control.empty()) && PrepareSpline(spline)) {
        OwnedObject line = SplinePolyline(spline, kSplineTolerance, true);
        if (DxfBlockItem* item = Keep(entity, DXF_SPLINE, std::move(line)))
            item->spline = std::make_shared<const SplineData>(std::move(spline));
        return;
    }
    OwnedObject line;
    if (spline.control.empty() && fit.size() >= 2) {
        line = NewObject(PATH_POLYLINE);
        for (std::size_t i = 1; i < fit.size(); ++i)
            AddSegment(*line, fit[i - 1].x, fit[i - 1].y, fit[i].x, fit[i].y);
        CountSegments(fit.size() - 1);
    }
    Keep(entity, DXF_SPLINE, std::move(line));
}

// A prepared spline flattened to tolerance as one polyline, its segments
// counted when asked; null when it gives fewer than two points.
OwnedObject CDxfReader::SplinePolyline(const SplineData& spline, double tolerance, bool counted)
{
    ++splineFlattenings_;
    const std::vector<SplinePoint> points =
        FlattenSpline(spline, tolerance, maxSegments_ - std::min(segments_, maxSegments_) + 2);
    if (points.size() < 2)
        return nullptr;
    OwnedObject line = NewObject(PATH_POLYLINE);
    for (std::size_t i = 1; i < points.size(); ++i)
        AddSegment(*line, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    if (counted)
        CountSegments(points.size() - 1);
    return line;
}

namespace {

// Most elements a multiline may have.
constexpr std::size_t kMaxMLineElements = 1024;

struct MLineVertex {
    double x = 0.0, y = 0.0;
    double dx = 0.0, dy = 0.0; // direction
    double mx = 0.0, my = 0.0; // miter
    std::vector<std::vector<double>> parameters; // per element: along the miter, along the direction
};

void Unit(double& x, double& y)
{
    const double length = std::hypot(x, y);
    if (length > 0.0 && std::isfinite(length)) {
        x /= length;
        y /= length;
    } else {
        x = y = 0.0;
    }
}

} // namespace

// MLINE: vertices (11, 21) with their direction (12, 22) and miter (13,
// 23) vectors, and per vertex and element the parameter list (74 its
// count, 41 its values). A vertex starts at 11; a missing parameter reads
// as 0; flag 2 closes. Each element becomes one polyline: vertex j of
// element k is V + p1 * unit(D) + p0 * unit(M).
void CDxfReader::ReadMLine()
{
    Entity entity;
    int flags = 0;
    long long elementCount = -1;
    std::vector<MLineVertex> vertices;
    DxfPair pair;
    auto current = [&]() -> MLineVertex* { return vertices.empty() ? nullptr : &vertices.back(); };
    while (NextInEntity(pair)) {
        if (ReadCommon(pair, entity))
            continue;
        MLineVertex* v = current();
        switch (pair.code) {
        case 71: flags = ParseInt(pair.value); break;
        case 73: elementCount = ParseInt(pair.value); break;
        case 11: vertices.push_back({}); vertices.back().x = Checked(Coordinate(pair.value), entity.damaged); break;
        case 21: if (v) v->y = Checked(Coordinate(pair.value), entity.damaged); break;
        case 12: if (v) v->dx = ParseDouble(pair.value); break;
        case 22: if (v) v->dy = ParseDouble(pair.value); break;
        case 13: if (v) v->mx = ParseDouble(pair.value); break;
        case 23: if (v) v->my = ParseDouble(pair.value); break;
        case 74:
            if (v && v->parameters.size() < kMaxMLineElements)
                v->parameters.emplace_back();
            break;
        case 41:
            if (v && !v->parameters.empty() && v->parameters.back().size() < 2)
                v->parameters.back().push_back(Checked(Coordinate(pair.value), entity.damaged));
            break;
        default: break;
        }
    }
    std::size_t elements = 0;
    if (elementCount > 0)
        elements = static_cast<std::size_t>(std::min<long long>(elementCount, kMaxMLineElements));
    else
        for (const MLineVertex& v : vertices)
            elements = std::max(elements, v.parameters.size());
    OwnedObject lines;
    if (!entity.damaged && vertices.size() >= 2) {
        for (MLineVertex& v : vertices) {
            Unit(v.dx, v.dy);
            Unit(v.mx, v.my);
        }
        const bool closed = (flags & 2) != 0;
        for (std::size_t k = 0; k < elements; ++k) {
            auto point = [&](const MLineVertex& v, double& x, double& y) {
                const std::vector<double>* p = k < v.parameters.size() ? &v.parameters[k] : nullptr;
                const double along = p && p->size() > 1 ? (*p)[1] : 0.0;
                const double across = p && !p->empty() ? (*p)[0] : 0.0;
                x = v.x + along * v.dx + across * v.mx;
                y = v.y + along * v.dy + across * v.my;
            };
            OwnedObject line = NewObject(PATH_POLYLINE);
            double px = 0.0, py = 0.0;
            point(vertices[0], px, py);
            const double firstX = px, firstY = py;
            for (std::size_t j = 1; j <= vertices.size(); ++j) {
                if (j == vertices.size() && !closed)
                    break;
                double x = firstX, y = firstY;
                if (j < vertices.size())
                    point(vertices[j], x, y);
                AddSegment(*line, px, py, x, y);
                px = x;
                py = y;
            }
            CountSegments(vertices.size() - (closed ? 0 : 1));
            PathObject* head = lines.release();
            AppendPathObject(&head, line.release());
            lines.reset(head);
        }
    }
    Keep(entity, DXF_MLINE, std::move(lines));
}

// INSERT: block name, insertion point, x and y scales (1 when absent), and
// rotation in degrees. MINSERT columns and rows (70, 71) are not read: an
// array insert gives its first copy. Without a block name nothing is made.
void CDxfReader::ReadInsert()
{
    Entity entity;
    double x = 0.0, y = 0.0, sx = 1.0, sy = 1.0, rotation = 0.0;
    std::string_view rawName;
    DxfPair pair;
    while (NextInEntity(pair)) {
        if (ReadCommon(pair, entity))
            continue;
        switch (pair.code) {
        case 2: rawName = pair.value; break;
        case 10: x = Checked(Coordinate(pair.value), entity.damaged); break;
        case 20: y = Checked(Coordinate(pair.value), entity.damaged); break;
        case 41: sx = Checked(ParseDouble(pair.value), entity.damaged); break;
        case 42: sy = Checked(ParseDouble(pair.value), entity.damaged); break;
        case 50: rotation = ParseDouble(pair.value); break;
        default: break;
        }
    }
    if (!std::isfinite(rotation) || std::fabs(rotation) > kMaxCoordinate)
        entity.damaged = true;
    DxfInsert insert;
    insert.blockKey = DxfBlocks::Key(names_.Decode(rawName));
    insert.colour = entity.colour;
    // The base point is the block's, known once the whole file is read: the
    // map here is the one for base (0, 0), moved at expansion.
    insert.map = InsertMap(x, y, 0.0, 0.0, sx, sy, rotation, entity.Mirrored());
    if (block_ != nullptr) {
        insert.layer = entity.layer >= 0 ? entity.layer : LayerZero();
        if (entity.damaged || rawName.empty() || !insert.map.Usable())
            return;
        DxfBlockItem item;
        item.insert = std::move(insert);
        item.layer = item.insert.layer;
        item.colour = item.insert.colour;
        block_->items.push_back(std::move(item));
        return;
    }
    Keep(entity, DXF_INSERT, nullptr);
    insert.layer = currentLayer_;
    if (!entity.damaged && !rawName.empty() && insert.map.Usable())
        inserts_.push_back(std::move(insert));
}

} // namespace fennick
