#include "path2d/path.h"

#include "cubic_p.h"
#include "flatness_p.h"

#include <algorithm>
#include <array>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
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

// The pieces of cubics, each with its control points from `at`.
using PieceCounter = void (*)(const PointF* points, Cubics& cubics, std::size_t from, double flatness);

// Counts the pieces of cubics from `from` on, two at a time.
void CountPiecesPairs(const PointF* points, Cubics& cubics, std::size_t from, double flatness)
{
    std::size_t c = from;
    for (; c + 1 < cubics.Size(); c += 2) {
        Cubic& a = cubics[c];
        Cubic& b = cubics[c + 1];
        detail::CubicPiecesPair(points + a.at - 1, points + b.at - 1, flatness, a.pieces, b.pieces);
    }
    if (c < cubics.Size()) {
        Cubic& a = cubics[c];
        const PointF* q = points + a.at - 1;
        a.pieces = detail::CubicPieces(q[0], q[1], q[2], q[3], flatness);
    }
}

#if defined(__x86_64__)
// CountPiecesPairs four at a time: the same operations lane by lane, with
// the square roots and divisions of the four cubics side by side. Only for
// processors with AVX.
__attribute__((target("avx"))) void CountPiecesQuads(const PointF* points, Cubics& cubics, std::size_t from,
                                                     double flatness)
{
    std::size_t c = from;
    const auto point = [](PointF v) {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v))));
    };
    // [x, y] of a second difference, then both squares added.
    const auto second = [&](const PointF* q) {
        return _mm_add_pd(_mm_sub_pd(point(q[0]), _mm_mul_pd(_mm_set1_pd(2.0), point(q[1]))), point(q[2]));
    };
    const auto squares = [](__m128d a, __m128d b) {
        const __m128d a2 = _mm_mul_pd(a, a), b2 = _mm_mul_pd(b, b);
        return _mm_add_pd(_mm_unpacklo_pd(a2, b2), _mm_unpackhi_pd(a2, b2));
    };
    const auto pieces = [](double v) {
        if (!(v > 0.0))
            return 1;
        if (v > detail::kMaxCubicPieces - 1)
            return detail::kMaxCubicPieces;
        const int t = static_cast<int>(v);
        return t + (t < v ? 1 : 0);
    };
    for (; c + 3 < cubics.Size(); c += 4) {
        const PointF* q[4];
        for (int j = 0; j < 4; ++j)
            q[j] = points + cubics[c + j].at - 1;
        const __m256d su = _mm256_set_m128d(squares(second(q[2]), second(q[3])), squares(second(q[0]), second(q[1])));
        const __m256d sv =
            _mm256_set_m128d(squares(second(q[2] + 1), second(q[3] + 1)), squares(second(q[0] + 1), second(q[1] + 1)));
        const __m256d m = _mm256_sqrt_pd(_mm256_max_pd(sv, su)); // as std::max(su, sv)
        const __m256d s = _mm256_sqrt_pd(_mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(0.75), m), _mm256_set1_pd(flatness)));
        alignas(32) double v[4];
        _mm256_store_pd(v, s);
        for (int j = 0; j < 4; ++j)
            cubics[c + j].pieces = pieces(v[j]);
    }
    CountPiecesPairs(points, cubics, c, flatness);
}
#endif

// Counts the pieces of the cubics and returns the number of flattened points.
std::size_t CountPieces(std::span<const PointF> points, double flatness, Cubics& cubics)
{
    PieceCounter count = CountPiecesPairs;
#if defined(__x86_64__)
    if (cubics.Size() >= 4 && __builtin_cpu_supports("avx"))
        count = CountPiecesQuads;
#endif
    count(points.data(), cubics, 0, flatness);
    std::size_t total = points.size() - 3 * cubics.Size();
    for (std::size_t c = 0; c < cubics.Size(); ++c)
        total += static_cast<std::size_t>(cubics[c].pieces);
    return total;
}

// The cubics and the number of flattened points.
std::size_t FlattenedCount(std::span<const PointF> points, std::span<const std::uint8_t> types, double flatness,
                           Cubics& cubics)
{
    FindCubics(types, cubics);
    return CountPieces(points, flatness, cubics);
}

// Writes the flattened points of one cubic; see WriteCubicPoints.
using CubicWriter = PointF* (*)(PointF, PointF, PointF, PointF, int, PointF*);

#if defined(__x86_64__)
// WriteCubicPoints two points at a time: each lane pair goes through the
// operations of the SSE2 form (no fused multiply-add), so the points are
// the same. Only for processors with AVX.
__attribute__((target("avx"))) PointF* WriteCubicPointsAvx(PointF p0, PointF p1, PointF p2, PointF p3, int n,
                                                           PointF* out)
{
    const __m128d a = _mm_set_pd(p0.y, p0.x);
    const __m128d b = _mm_mul_pd(_mm_set1_pd(3.0), _mm_sub_pd(_mm_set_pd(p1.y, p1.x), a));
    const __m128d c = _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(3.0), _mm_sub_pd(_mm_set_pd(p2.y, p2.x), _mm_set_pd(p1.y, p1.x))), b);
    const __m128d d = _mm_sub_pd(_mm_sub_pd(_mm_sub_pd(_mm_set_pd(p3.y, p3.x), a), b), c);
    const __m256d a2 = _mm256_set_m128d(a, a), b2 = _mm256_set_m128d(b, b), c2 = _mm256_set_m128d(c, c),
                  d2 = _mm256_set_m128d(d, d);
    const double step = 1.0 / n;
    int i = 1;
    for (; i + 1 < n; i += 2) {
        const __m256d t = _mm256_set_m128d(_mm_set1_pd((i + 1) * step), _mm_set1_pd(i * step));
        const __m256d v =
            _mm256_add_pd(_mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(d2, t), c2), t), b2), t), a2);
        _mm_storeu_ps(reinterpret_cast<float*>(out), _mm256_cvtpd_ps(v));
        out += 2;
    }
    if (i < n) {
        const __m128d t = _mm_set1_pd(i * step);
        const __m128d v = _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(d, t), c), t), b), t), a);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out++), _mm_castps_si128(_mm_cvtpd_ps(v)));
    }
    *out++ = p3;
    return out;
}
#endif

// The widest cubic writer this processor runs.
CubicWriter ChooseCubicWriter()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx"))
        return WriteCubicPointsAvx;
#endif
    return detail::WriteCubicPoints;
}

// Writes the flattened points to `out`: the line points between cubics as
// they are, each cubic as its chords' ends. Calls lines(i, j, at) for each
// run [i, j) of line points written at `at`, curveEnd(i, at) for each cubic
// whose control points start at i, `at` past its last point.
template <class Lines, class CurveEnd>
void WriteFlattened(std::span<const PointF> points, const Cubics& cubics, PointF* out, Lines&& lines,
                    CurveEnd&& curveEnd)
{
    const CubicWriter writeCubic = cubics.Size() != 0 ? ChooseCubicWriter() : detail::WriteCubicPoints;
    std::size_t i = 0;
    for (std::size_t c = 0; c < cubics.Size(); ++c) {
        const std::size_t k = cubics[c].at;
        lines(i, k, out);
        out = std::copy(points.begin() + i, points.begin() + k, out);
        out = writeCubic(points[k - 1], points[k], points[k + 1], points[k + 2], cubics[c].pieces, out);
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
