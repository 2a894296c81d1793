/*
 * Copies ring objects through an affine map and builds the maps that place blocks. MapObjects
 * walks the ring and sends each object that has segments either to the polyline copy, which maps
 * both ends of each segment, or to the curve copy. The curve copy keeps a curve when the map
 * allows it and otherwise falls back to flattening. Both add to the caller's segment count and
 * hand back new objects, leaving the source untouched. Ring angles run clockwise in degrees while
 * y points up, which explains most of the sign changes.
 */
#include "dxf_affine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fennick {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kDegrees = 180.0 / std::numbers::pi;
// Largest distance of a flattened piece from its curve, in drawing units.
constexpr double kChordTolerance = 0.00055;
constexpr std::size_t kMaxPiecesPerCurve = 1 << 16;

bool Near(double u, double v, double scale)
{
    return std::fabs(u - v) <= 1e-9 * scale;
}

// A ring curve: the centre and half axes of its segment's box and the
// object's rotation (degrees, clockwise as the rings count).
struct Curve {
    // The half axes keep the sign of the box, so they are negative when it runs backwards; code
    // that needs a length takes fabs.
    double cx, cy, a, b, rotation;

    explicit Curve(const PathObject& object)
    {
        const PathSegment& s = *object.segments;
        cx = (s.startX + s.endX) / 2;
        cy = (s.startY + s.endY) / 2;
        a = (s.endX - s.startX) / 2;
        b = (s.endY - s.startY) / 2;
        rotation = object.kind == PATH_ELLIPSE ? object.rotation : 0.0;
    }
    bool Round() const { return a == b && rotation == 0.0; }
    // The point at a ring parameter (degrees), y up.
    void Point(double degrees, double& x, double& y) const
    {
        // The minus signs turn clockwise ring angles into a y-up plane: at 90 degrees an unrotated
        // curve is at (cx, cy - b).
        const double t = degrees * kRadians, r = -rotation * kRadians;
        const double u = a * std::cos(t), v = -b * std::sin(t);
        x = cx + u * std::cos(r) - v * std::sin(r);
        y = cy + u * std::sin(r) + v * std::cos(r);
    }
};

// Inverse of Curve::Point for a round, unrotated curve: a point straight below the centre gives
// 90. Negative results of atan2 are moved up by a full turn.
double RingAngle(double cx, double cy, double x, double y)
{
    double degrees = std::atan2(-(y - cy), x - cx) * kDegrees;
    if (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}

void SetBox(PathObject& object)
{
    PathObject* single = &object;
    // Recalculation runs over the ring the object heads; keep it alone.
    PathObject* prev = object.prev;
    // Both links are saved so that the object returns to the same place in its ring.
    PathObject* next = object.next;
    object.prev = object.next = single;
    RecalcPathObjectBoxes(single);
    object.prev = prev;
    object.next = next;
}

void Append(OwnedObject& ring, OwnedObject object)
{
    // The ring is released first because the call works on a raw head and may set it, as for an
    // empty ring; ring then owns whatever head results.
    PathObject* head = ring.release();
    AppendPathObject(&head, object.release());
    ring.reset(head);
}

// A curve mapped as straight pieces.
OwnedObject FlattenedCurve(const PathObject& source, const DxfAffine& m, std::size_t& segments)
{
    const PathSegment& s = *source.segments;
    const Curve curve(source);
    // The longest stretch of the map bounds the radius of the mapped curve.
    const double stretch = std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
    const double radius = std::max(std::fabs(curve.a), std::fabs(curve.b)) * stretch;
    // A chord over an angle step strays from a circle by radius * (1 - cos(step / 2)), solved here
    // for the step. A circle of radius 10 under the identity has a bound of about 14.14, a step of
    // about 1.01 degrees and so 357 pieces. The inner max avoids dividing by a zero radius.
    double step = 2.0 * std::acos(std::max(-1.0, 1.0 - kChordTolerance / std::max(radius, kChordTolerance)));
    // For a huge radius the cosine rounds to 1 and the step to 0; this floor keeps the division
    // below finite, and the piece cap then applies.
    step = std::max(step * kDegrees, 1e-9);
    // A sweep of 0 stands for a full turn.
    const double sweep = s.sweep == 0.0 ? -360.0 : s.sweep;
    const std::size_t pieces =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(std::fabs(sweep) / step)), 4, kMaxPiecesPerCurve);
    OwnedObject line = NewObject(PATH_POLYLINE);
    double px = 0.0, py = 0.0;
    curve.Point(s.startAngle, px, py);
    m.Apply(px, py);
    for (std::size_t i = 1; i <= pieces; ++i) {
        double x = 0.0, y = 0.0;
        curve.Point(s.startAngle + sweep * static_cast<double>(i) / static_cast<double>(pieces), x, y);
        m.Apply(x, y);
        AddSegment(*line, px, py, x, y);
        px = x;
        py = y;
    }
    segments += pieces;
    return line;
}

// Under a map that keeps shapes: arcs and circles by their centre and start
// point, ellipses turned with the map (mirrored ones are flattened).
OwnedObject MappedCurve(const PathObject& source, const DxfAffine& m, std::size_t& segments)
{
    const PathSegment& s = *source.segments;
    const Curve curve(source);
    const bool mirror = m.Determinant() < 0.0;
    // A full circle looks the same after a mirror, so it is the one ellipse object that need not
    // be flattened then.
    const bool fullCircle = source.kind == PATH_ELLIPSE && curve.Round() && std::fabs(s.sweep) >= 360.0;
    if (!m.KeepsShape() || (source.kind == PATH_ELLIPSE && mirror && !fullCircle))
        return FlattenedCurve(source, m, segments);
    double ncx = curve.cx, ncy = curve.cy;
    m.Apply(ncx, ncy);
    // The determinant is the area factor, so its root is the length factor: an even scale of 2
    // gives 4 and then k = 2.
    const double k = std::sqrt(std::fabs(m.Determinant()));
    const double na = std::fabs(curve.a) * k, nb = std::fabs(curve.b) * k;
    OwnedObject copy = NewObject(static_cast<PathObjectKind>(source.kind));
    PathSegment* t = AddSegment(*copy, ncx - na, ncy - nb, ncx + na, ncy + nb);
    t->startAngle = s.startAngle;
    t->sweep = s.sweep;
    if (source.kind == PATH_ARC) {
        // Ends map to ends; a mirror turns the direction of travel.
        double x = 0.0, y = 0.0;
        curve.Point(s.startAngle, x, y);
        m.Apply(x, y);
        t->startAngle = RingAngle(ncx, ncy, x, y);
        if (mirror)
            t->sweep = -s.sweep;
    } else if (!fullCircle) {
        // The map's turn is counter-clockwise and the stored rotation clockwise, hence the
        // subtraction: a turn of 30 degrees takes rotation 0 to -30. Start angle and sweep count
        // from the ellipse's own axis and stay.
        copy->rotation = source.rotation - std::atan2(m.c, m.a) * kDegrees;
    }
    segments += 1;
    return copy;
}

OwnedObject MappedPolyline(const PathObject& source, const DxfAffine& m, std::size_t& segments)
{
    OwnedObject copy = NewObject(PATH_POLYLINE);
    copy->closed = source.closed;
    const PathSegment* s = source.segments;
    // The segments form a ring, so the loop ends on return to the first; the caller has made sure
    // there is one.
    do {
        double sx = s->startX, sy = s->startY, ex = s->endX, ey = s->endY;
        m.Apply(sx, sy);
        m.Apply(ex, ey);
        PathSegment* t = AddSegment(*copy, sx, sy, ex, ey);
        t->runFlag = s->runFlag;
        t->startLevel = s->startLevel;
        t->endLevel = s->endLevel;
        ++segments;
        s = s->next;
    } while (s != source.segments);
    SetBox(*copy);
    return copy;
}

} // namespace

// The images of the two unit axes must be equally long and perpendicular. Squared lengths are
// compared, so the tolerance scales with the square of the largest entry. Scales 2 and 2 pass, 2
// and 1 fail with 4 against 1.
bool DxfAffine::KeepsShape() const
{
    const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)});
    return Near(a * a + c * c, b * b + d * d, scale * scale) && Near(a * b + c * d, 0.0, scale * scale);
}

bool DxfAffine::Usable() const
{
    for (double v : {a, b, c, d, tx, ty})
        if (!std::isfinite(v))
            return false;
    return Determinant() != 0.0;
}

// The inner shift passes through the outer map before the outer shift is added. Doubling after a
// shift of 5 shifts by 10, while the reverse order shifts by 5.
DxfAffine Compose(const DxfAffine& o, const DxfAffine& i)
{
    DxfAffine r;
    r.a = o.a * i.a + o.b * i.c;
    r.b = o.a * i.b + o.b * i.d;
    r.c = o.c * i.a + o.d * i.c;
    r.d = o.c * i.b + o.d * i.d;
    r.tx = o.a * i.tx + o.b * i.ty + o.tx;
    r.ty = o.c * i.tx + o.d * i.ty + o.ty;
    return r;
}

DxfAffine InsertMap(double insertX, double insertY, double baseX, double baseY, double sx, double sy,
                    double rotationDegrees, bool mirrored)
{
    const double theta = rotationDegrees * kRadians;
    const double cs = std::cos(theta), sn = std::sin(theta);
    DxfAffine m;
    m.a = cs * sx;
    m.b = -sn * sy;
    m.c = sn * sx;
    m.d = cs * sy;
    // Chosen so that the base point lands on the insertion point: with insertion 10, base 3, scale
    // 2 and no turn, tx is 4 and 3 maps to 10.
    m.tx = insertX - (m.a * baseX + m.b * baseY);
    m.ty = insertY - (m.c * baseX + m.d * baseY);
    // The whole x row changes sign, shift included, so the insertion point is mirrored too.
    if (mirrored) {
        m.a = -m.a;
        m.b = -m.b;
        m.tx = -m.tx;
    }
    return m;
}

OwnedObject MapObjects(const PathObject* ring, const DxfAffine& m, std::size_t& segments)
{
    OwnedObject result;
    if (ring == nullptr)
        return result;
    const PathObject* o = ring;
    do {
        // Both copy functions read the first segment unchecked, so empty objects are left out
        // here. A ring of nothing else gives null.
        if (o->segments != nullptr) {
            if (o->kind == PATH_ARC || o->kind == PATH_ELLIPSE)
                Append(result, MappedCurve(*o, m, segments));
            else
                Append(result, MappedPolyline(*o, m, segments));
        }
        o = o->next;
    } while (o != ring);
    return result;
}

} // namespace fennick
