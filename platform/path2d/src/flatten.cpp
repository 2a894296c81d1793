#include "path2d/path.h"

#include "cubic_p.h"
#include "flatness_p.h"

#include <algorithm>
#include <array>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qm {

namespace {

// A cubic of a path: the index of its first control point, and its pieces.
struct Cubic {
    std::size_t at;
    int pieces;
};

// The cubics of a path, in path order: the first few kept in place, so
// that most paths need no allocation for them.
class Cubics {
public:
    void Add(Cubic c)
    {
        if (size_ < kInPlace)
            inPlace_[size_] = c;
        else
            more_.push_back(c);
        ++size_;
    }
    std::size_t Size() const { return size_; }
    const Cubic& operator[](std::size_t i) const { return i < kInPlace ? inPlace_[i] : more_[i - kInPlace]; }
    Cubic& operator[](std::size_t i) { return i < kInPlace ? inPlace_[i] : more_[i - kInPlace]; }

private:
    static constexpr std::size_t kInPlace = 64;
    std::array<Cubic, kInPlace> inPlace_;
    std::size_t size_ = 0;
    std::vector<Cubic> more_;
};

// Bit k set where point from + k (k < 16, from + k < end) is a Bezier point.
unsigned BezierBits(const std::uint8_t* types, std::size_t from, std::size_t end)
{
#if defined(__SSE2__)
    if (end - from >= 16) {
        const __m128i kinds = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(types + from)),
                                            _mm_set1_epi8(static_cast<char>(kPointKindMask)));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(kinds, _mm_set1_epi8(kPointBezier))));
    }
#endif
    unsigned bits = 0;
    for (std::size_t k = from; k < end && k < from + 16; ++k)
        bits |= static_cast<unsigned>(PointKind(types[k]) == kPointBezier) << (k - from);
    return bits;
}

// The cubics in path order, their pieces left to count. A cubic starts at a
// Bezier point that ends no cubic before it and has two points after it;
// any other point is a line point.
void FindCubics(std::span<const std::uint8_t> types, Cubics& cubics)
{
    const std::size_t count = types.size();
    std::size_t i = 0; // the first point not yet taken
    for (std::size_t from = 0; from < count; from += 16) {
        unsigned bits = BezierBits(types.data(), from, count);
        bits &= i > from ? ~0u << (i - from) : ~0u;
        while (bits != 0) {
            const std::size_t k = from + static_cast<std::size_t>(__builtin_ctz(bits));
            if (k + 2 >= count)
                return;
            cubics.Add({k, 0});
            i = k + 3;
            bits = i - from < 16 ? bits & (~0u << (i - from)) : 0;
        }
    }
}

// Counts the pieces of the cubics, two at a time, and returns the number of
// flattened points.
std::size_t CountPieces(std::span<const PointF> points, double flatness, Cubics& cubics)
{
    std::size_t total = points.size() - 3 * cubics.Size();
    std::size_t c = 0;
    for (; c + 1 < cubics.Size(); c += 2) {
        Cubic& a = cubics[c];
        Cubic& b = cubics[c + 1];
        detail::CubicPiecesPair(&points[a.at - 1], &points[b.at - 1], flatness, a.pieces, b.pieces);
        total += static_cast<std::size_t>(a.pieces) + static_cast<std::size_t>(b.pieces);
    }
    if (c < cubics.Size()) {
        Cubic& a = cubics[c];
        a.pieces = detail::CubicPieces(points[a.at - 1], points[a.at], points[a.at + 1], points[a.at + 2], flatness);
        total += static_cast<std::size_t>(a.pieces);
    }
    return total;
}

// The cubics and the number of flattened points.
std::size_t FlattenedCount(std::span<const PointF> points, std::span<const std::uint8_t> types, double flatness,
                           Cubics& cubics)
{
    FindCubics(types, cubics);
    return CountPieces(points, flatness, cubics);
}

// Writes the flattened points to `out`: the line points between cubics as
// they are, each cubic as its chords' ends. Calls lines(i, j, at) for each
// run [i, j) of line points written at `at`, curveEnd(i, at) for each cubic
// whose control points start at i, `at` past its last point.
template <class Lines, class CurveEnd>
void WriteFlattened(std::span<const PointF> points, const Cubics& cubics, PointF* out, Lines&& lines,
                    CurveEnd&& curveEnd)
{
    std::size_t i = 0;
    for (std::size_t c = 0; c < cubics.Size(); ++c) {
        const std::size_t k = cubics[c].at;
        lines(i, k, out);
        out = std::copy(points.begin() + i, points.begin() + k, out);
        out = detail::WriteCubicPoints(points[k - 1], points[k], points[k + 1], points[k + 2], cubics[c].pieces, out);
        curveEnd(k, out);
        i = k + 3;
    }
    lines(i, points.size(), out);
    std::copy(points.begin() + i, points.end(), out);
}

void WriteFlattenedPoints(std::span<const PointF> points, const Cubics& cubics, PointF* out)
{
    WriteFlattened(points, cubics, out, [](std::size_t, std::size_t, PointF*) {}, [](std::size_t, PointF*) {});
}

} // namespace

PathStatus Path::Flatten(float flatness)
{
    try {
        Cubics cubics;
        const std::size_t total = FlattenedCount(points_, types_, detail::UsableFlatness(flatness), cubics);
        if (cubics.Size() == 0)
            return PathStatus::Ok;
        std::vector<PointF> pts(total);
        std::vector<std::uint8_t> types(total, kPointLine);
        PointF* const begin = pts.data();
        WriteFlattened(
            points_, cubics, begin,
            [&](std::size_t i, std::size_t j, PointF* at) {
                std::copy(types_.begin() + i, types_.begin() + j, types.begin() + (at - begin));
            },
            [&](std::size_t k, PointF* at) {
                types[at - begin - 1] = static_cast<std::uint8_t>((types_[k + 2] & ~kPointKindMask) | kPointLine);
            });
        points_.swap(pts);
        types_.swap(types);
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        return Fail(PathStatus::OutOfMemory);
    }
}

PathStatus Path::FlattenedPoints(float flatness, std::vector<PointF>& out) const
{
    try {
        Cubics cubics;
        const std::size_t total = FlattenedCount(points_, types_, detail::UsableFlatness(flatness), cubics);
        // Written in place where `out` has the room, so that it is not
        // reallocated; otherwise into new storage, `out` untouched until done.
        if (total <= out.capacity()) {
            out.resize(total);
            WriteFlattenedPoints(points_, cubics, out.data());
        } else {
            std::vector<PointF> pts(total);
            WriteFlattenedPoints(points_, cubics, pts.data());
            out.swap(pts);
        }
        return PathStatus::Ok;
    } catch (const std::bad_alloc&) {
        return Fail(PathStatus::OutOfMemory);
    }
}

} // namespace qm
