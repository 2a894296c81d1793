/*
 * Works out scan lines, engraving levels and even-odd fills the plain, slow way, as expected
 * values for tests. Each row or scan line is computed from scratch, and the level passes read from
 * a full copy of the image, so no result depends on the order of visits within a pass. Outlines go
 * through AllEdges and CrossingsOf, which the line and fill references share. SegmentsOf turns
 * linked segments into plain values that can be compared.
 */
#include "engrave_reference.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tressle/image_bits.h"

namespace tressle::test {

std::vector<Seg> SegmentsOf(const PathSegment* ring) {
    std::vector<Seg> out;
    // The do loop needs at least one segment, so null is answered with an empty list first.
    if (ring == nullptr) return out;
    const PathSegment* s = ring;
    do {
        out.push_back({s->startX, s->startY, s->endX, s->endY, s->runFlag, s->startLevel, s->endLevel});
        s = s->next;
    } while (s != ring);
    return out;
}

std::vector<Seg> SegmentsOf(const PathObject* object) {
    return object == nullptr ? std::vector<Seg>{} : SegmentsOf(object->segments);
}

std::string Describe(const std::vector<Seg>& segs) {
    std::ostringstream out;
    for (const Seg& s : segs)
        out << "(" << s.x0 << "," << s.y0 << ")->(" << s.x1 << "," << s.y1 << ") f" << s.flag << " " << s.startLevel
            << "/" << s.endLevel << "\n";
    return out.str();
}

std::vector<Seg> ReferenceScanRows(const BitImage& image, double step, int rowOrder, int oneWay) {
    std::vector<Seg> out;
    const int h = static_cast<int>(image.size());
    bool forward = true;
    double t = 0.0;
    // The step must be above zero, since only t reaching h ends the loop. A step of 0.5 reads each
    // row twice and a step of 2 every second row.
    while (static_cast<int>(std::trunc(t)) < h) {
        const int k = static_cast<int>(std::trunc(t));
        // With h = 6, rowOrder 1 starts at stored row 0 with y = 6 and falls; otherwise the start
        // is stored row 5 with y = 0, and y rises.
        const std::vector<bool>& row = image[static_cast<std::size_t>(rowOrder == 1 ? k : h - 1 - k)];
        const double y = rowOrder == 1 ? h - t : t;
        const int w = static_cast<int>(row.size());
        std::vector<Seg> line;
        for (int c = 0; c < w; ++c) {
            if (!row[static_cast<std::size_t>(c)]) continue;
            int e = c;
            while (e < w && row[static_cast<std::size_t>(e)]) ++e;
            line.push_back({double(c), y, double(e), y, 0, 255, 255});
            // Column e is clear or past the end, so the loop's own increment may skip it.
            c = e;
        }
        const bool goForward = oneWay != 0 || forward;
        if (!goForward) {
            std::reverse(line.begin(), line.end());
            for (Seg& s : line) std::swap(s.x0, s.x1);
        }
        out.insert(out.end(), line.begin(), line.end());
        // An empty line keeps the direction, so turns alternate over the lines that have runs.
        if (!line.empty() && oneWay == 0) forward = !forward;
        t += step;
    }
    return out;
}

namespace {

bool Inside(const LevelImage& im, int c, int r) { return c >= 0 && r >= 0 && c < im.width && r < im.height; }

// Equal neighbours are allowed. The level v is passed in because SpreadRidge asks this about a
// neighbour's surroundings with the ridge pixel's level.
bool RefIsLocalMax(const LevelImage& im, int c, int r, int v) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            if (Inside(im, c + dx, r + dy) && im.at(c + dx, r + dy) > v) return false;
        }
    return true;
}

void SpreadRidge(const LevelImage& copy, LevelImage& image, int c, int r, int len, int depth, int b, int step) {
    // The caller passes the previous value and each level of the recursion takes one step off; an
    // incoming 255 restarts from len * step instead.
    b = b == 255 ? len * step : b - step;
    if (len <= 0 || depth <= 0) return;
    // lower-left, lower, lower-right, left, right, upper-left, upper, upper-right; lower = next stored row
    static const int order[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (const auto& d : order) {
        const int nc = c + d[0], nr = r + d[1];
        if (!Inside(copy, nc, nr)) continue;
        // Each move goes to a strictly lower level in the copy, so the spread cannot come back to
        // a pixel on its path.
        if (copy.at(nc, nr) < copy.at(c, r) && RefIsLocalMax(copy, nc, nr, copy.at(c, r)))
            SpreadRidge(copy, image, nc, nr, len - 1, depth - 1, b, step);
    }
    // Written after the recursion, so this pixel's value replaces what the calls below may have
    // stored here.
    image.at(c, r) = static_cast<std::uint8_t>(b);
}

} // namespace

void ReferenceComputeLevels(LevelImage& image, int rings) {
    if (rings < 1 || rings > 254) return;
    const int s = 255 / rings;
    int a = 0;
    for (int i = 0; i < rings; ++i) {
        // Four rings give s = 63 and the levels 63, 126, 189 and 255; the last is set outright
        // because 4 * 63 is only 252.
        const int b = i == rings - 1 ? 255 : a + s;
        // Neighbours are read from this copy, so a pixel changed in this round cannot pull in the
        // next one during the same round.
        const LevelImage before = image;
        for (int r = 0; r < image.height; ++r)
            for (int c = 0; c < image.width; ++c) {
                if (before.at(c, r) != 255) continue;
                bool touches = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx != 0 || dy != 0) && Inside(before, c + dx, r + dy) && before.at(c + dx, r + dy) == a)
                            touches = true;
                if (touches) image.at(c, r) = static_cast<std::uint8_t>(b);
            }
        a = b;
    }
    ReferenceRaiseRidges(image, rings);
}

void ReferenceRaiseRidges(LevelImage& image, int rings) {
    const int s = 255 / rings;
    // More than 255 rings would make s zero and the division d / s below impossible.
    if (s < 1) return;
    const LevelImage copy = image;
    for (int r = 0; r < copy.height; ++r)
        for (int c = 0; c < copy.width; ++c) {
            const int d = copy.at(c, r);
            if (!(d > 0 && d < 150) || !RefIsLocalMax(copy, c, r, d)) continue;
            const int k = d / s;
            if (k < 1) continue;
            // With s = 63 and d = 126, k is 2, e is 126 + 43 = 169 and step is 84. The ridge pixel
            // gets 169, its lower neighbours 85, and the spread ends there because len has reached
            // 0.
            const int e = d + (255 - d) / 3;
            const int step = e / k;
            SpreadRidge(copy, image, c, r, k, 8, e + step, step);
        }
}

namespace {

struct RefEdge {
    double yLow, xLow, yHigh, slope;
};

std::vector<RefEdge> AllEdges(const PathObject* ring) {
    std::vector<RefEdge> edges;
    const PathObject* o = ring;
    do {
        const PathSegment* first = o->segments;
        // Only an object whose last end equals its first start exactly counts as closed; others
        // give no edges.
        if (first != nullptr && first->startX == first->prev->endX && first->startY == first->prev->endY) {
            const PathSegment* s = first;
            do {
                // Horizontal edges are left out, which also keeps the slope's divisor from being
                // zero.
                if (s->startY != s->endY) {
                    const bool up = s->startY < s->endY;
                    const double x0 = up ? s->startX : s->endX, y0 = up ? s->startY : s->endY;
                    const double x1 = up ? s->endX : s->startX, y1 = up ? s->endY : s->startY;
                    edges.push_back({y0, x0, y1, (x1 - x0) / (y1 - y0)});
                }
                s = s->next;
            } while (s != first);
        }
        o = o->next;
    } while (o != ring);
    return edges;
}

std::vector<double> CrossingsOf(const std::vector<RefEdge>& edges, double y) {
    std::vector<double> xs;
    for (const RefEdge& e : edges)
        if (e.yLow <= y && y < e.yHigh) xs.push_back(e.xLow + e.slope * (y - e.yLow));
    std::sort(xs.begin(), xs.end());
    return xs;
}

void Turn(std::vector<Seg>& line) {
    std::reverse(line.begin(), line.end());
    for (Seg& s : line) std::swap(s.x0, s.x1);
}

} // namespace

std::vector<Seg> ReferenceScanIntersect(PathObject* ring, double step, int oneWay, int rowOrder) {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    GetPathObjectsBounds(ring, &minX, &minY, &maxX, &maxY);
    const std::vector<RefEdge> edges = AllEdges(ring);
    const long r = std::max(1L, static_cast<long>(std::trunc(step + 0.5)));
    std::vector<std::vector<Seg>> lines;
    for (long i = 0; i <= static_cast<long>(std::trunc(maxY - minY)); i += r) {
        const double y = minY + static_cast<double>(i);
        const std::vector<double> xs = CrossingsOf(edges, y);
        std::vector<Seg> line;
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            if (!(xs[k] < xs[k + 1])) continue;
            if (!line.empty() && line.back().x1 == xs[k])
                line.back().x1 = xs[k + 1];
            else
                line.push_back({xs[k], y, xs[k + 1], y, 0, 255, 255});
        }
        // Empty lines are not stored, so the odd n below counts only lines with segments.
        if (!line.empty()) lines.push_back(line);
    }
    if (rowOrder == 1) {
        std::reverse(lines.begin(), lines.end());
        // Reversing the list alone would keep every line left to right; turning each one as well
        // makes the whole path run backwards.
        for (auto& line : lines) Turn(line);
    }
    std::vector<Seg> out;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (oneWay == 0 && n % 2 == 1) Turn(lines[n]);
        out.insert(out.end(), lines[n].begin(), lines[n].end());
    }
    return out;
}

void ReferenceFillEvenOdd(Raster& image, const PathObject* ring, const ScanBox& box) {
    const std::vector<RefEdge> edges = AllEdges(ring);
    const int w = image.info.widthPx, h = image.info.heightPx;
    for (long i = 0; i <= static_cast<long>(std::trunc(box.maxY - box.minY)); ++i) {
        const long row = h - 1 - i;
        if (row < 0 || row >= h) continue;
        const std::vector<double> xs = CrossingsOf(edges, box.minY + static_cast<double>(i));
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Both ends are rounded and included: crossings 2.4 and 6.5 from the left edge toggle
            // columns 2..7.
            const long c0 = static_cast<long>(std::trunc(xs[k] - box.minX + 0.5));
            const long c1 = static_cast<long>(std::trunc(xs[k + 1] - box.minX + 0.5));
            for (long c = c0; c <= c1; ++c) {
                if (c < 0 || c >= w) continue;
                std::uint8_t& byte = image.pixels[static_cast<std::size_t>(row * image.info.rowBytes + c / 8)];
                // Column 0 is the highest bit of its byte, so column 10 is bit 5 of byte 1.
                const int bit = 7 - static_cast<int>(c % 8);
                byte = SetByteBit(byte, bit, ((byte >> bit) & 1) == 0);
            }
        }
    }
}

} // namespace tressle::test
