/*
 * Shapes are recorded once as flat figures of points and painted from that record through
 * PixelRaster. A round starts with BeginRound, takes one Find per shape in list order and ends
 * with EndRound, which records the new or changed shapes, on several threads when there are
 * enough, and only then makes the places Find returned valid for At. The cache's drawings share
 * one figure array and one point array, in which each entry owns a range. Replaced drawings leave
 * gaps there until Tidy has them compacted. A drawing the raster can't reproduce is kept as
 * unusable, so the caller has to paint that shape another way.
 */
#include "view/outline_cache.h"

#include "shape/shape.h"
#include "view/path_figures.h"
#include "view/pixel_raster.h"
#include "view/qt_canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <typeinfo>

namespace {

constexpr std::uint32_t kRgb = 0xFFFFFFu;

// The band of 32 view rows a row lies in: the order the drawings are kept in.
int RowBand(double row)
{
    // The clamp and the NaN test come before the cast, since converting a double outside the int
    // range is undefined. Row 70 gives band 2; row -1 gives band -1, not 0, because of the floor.
    constexpr double kRows = 32.0, kLimit = 1e9;
    if (std::isnan(row))
        return 0;
    return static_cast<int>(std::floor(std::clamp(row, -kLimit, kLimit) / kRows));
}

// Takes the shape's canvas calls down as figures.
class RecordingCanvas final : public Canvas {
public:
    explicit RecordingCanvas(ShapeDrawing& drawing) : drawing_(drawing) {}

    // Once set, the failure stays: the remaining calls of the shape add nothing, and Record throws
    // away what was taken down before it.
    bool Failed() const { return failed_; }

    void DrawPath(const qm::Path& path, const CanvasPen& pen) override
    {
        if (!Thin(pen))
            return;
        ForEachFlatFigure(path, QtCanvas::kFlatness, [&](std::span<const qm::PointF> points, bool closed) {
            // A closed figure of a single point is kept as a polyline, which the raster paints as
            // one pixel.
            drawing_.AddFigure(points, closed && points.size() > 1 ? ShapeDrawing::Kind::Polygon
                                                                   : ShapeDrawing::Kind::Polyline,
                               pen.color);
        });
    }
    void DrawLine(qm::PointF from, qm::PointF to, const CanvasPen& pen) override
    {
        if (!Thin(pen))
            return;
        const qm::PointF points[] = {from, to};
        drawing_.AddFigure(points, ShapeDrawing::Kind::Polyline, pen.color);
    }
    void DrawRectangle(const qm::RectF& rect, const CanvasPen& pen, ArgbColor fill) override
    {
        // A fill of 0 means none; any other fill must be fully opaque, because the raster writes
        // pixels without blending.
        if (!Thin(pen) || (fill != 0 && (fill >> 24) != 0xFF))
            return void(failed_ = true);
        // The second point holds width and height, not a corner. PixelBox and DrawFigures rely on
        // this layout.
        const qm::PointF points[] = {{rect.x, rect.y}, {rect.width, rect.height}};
        drawing_.AddFigure(points, ShapeDrawing::Kind::Rectangle, pen.color, fill);
    }
    void DrawBitmap(const CanvasBitmap&, int, int, int, int) override { failed_ = true; }

private:
    // A 1-pixel opaque pen, as the pixel raster draws it.
    bool Thin(const CanvasPen& pen)
    {
        if (pen.width > 1.0f || (pen.color >> 24) != 0xFF)
            failed_ = true;
        return !failed_;
    }

    ShapeDrawing& drawing_;
    bool failed_ = false;
};

// The pixels a figure may touch, a pixel of slack around its points.
QRect PixelBox(std::span<const qm::PointF> points, ShapeDrawing::Kind kind)
{
    // Starts inverted, so that the first point taken sets all four sides.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    auto take = [&](float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    if (kind == ShapeDrawing::Kind::Rectangle) {
        // Both corners go through min and max, so a negative width or height still gives a proper
        // box.
        take(points[0].x, points[0].y);
        take(points[0].x + points[1].x, points[0].y + points[1].y);
    } else {
        for (const qm::PointF& p : points)
            take(p.x, p.y);
    }
    constexpr float kLimit = 1e9f;
    // Coordinates too large for int get a box that covers practically everything, so the figure is
    // not culled by mistake.
    if (!(x0 > -kLimit && y0 > -kLimit && x1 < kLimit && y1 < kLimit))
        return QRect(QPoint(-1 << 30, -1 << 30), QPoint(1 << 30, 1 << 30));
    // Points from x 2.5 to 7.2 give the pixels 1 to 8.
    return QRect(QPoint(static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1),
                 QPoint(static_cast<int>(std::floor(x1)) + 1, static_cast<int>(std::floor(y1)) + 1));
}

} // namespace

void ShapeDrawing::AddFigure(std::span<const qm::PointF> points, Kind kind, ArgbColor pen, ArgbColor fill)
{
    if (points.empty())
        return;
    // The figure takes the point count as its start, so it has to be added before its points are.
    figures_.push_back({static_cast<std::uint32_t>(points_.size()), static_cast<std::uint32_t>(points.size()), pen,
                        fill, kind});
    points_.insert(points_.end(), points.begin(), points.end());
    box_ |= PixelBox(points, kind);
}

void ShapeDrawing::Record(const CShape& shape)
{
    // One ShapeDrawing may record many shapes in turn; everything of the previous one has to go
    // first.
    points_.clear();
    figures_.clear();
    box_ = QRect();
    RecordingCanvas canvas(*this);
    shape.DrawLeadInOut(canvas);
    usable_ = !canvas.Failed();
    if (!usable_) {
        points_.clear();
        figures_.clear();
        box_ = QRect();
    }
}

namespace {

// Each figure's start counts from `points`, so the figures and the point array must belong
// together: both from one ShapeDrawing or both from the cache.
void DrawFigures(std::span<const ShapeDrawing::Figure> figures, const qm::PointF* points, PixelRaster& raster)
{
    for (const ShapeDrawing::Figure& f : figures) {
        const std::span<const qm::PointF> at(points + f.first, f.count);
        if (f.kind == ShapeDrawing::Kind::Rectangle) {
            // The test for a fill uses the full value: opaque black, 0xFF000000, is a fill
            // although its masked colour is 0.
            const std::uint32_t fill = f.fill & kRgb;
            raster.Rectangle({at[0].x, at[0].y, at[1].x, at[1].y}, f.pen & kRgb, f.fill != 0 ? &fill : nullptr);
        } else {
            raster.Polyline(at, f.kind == ShapeDrawing::Kind::Polygon, f.pen & kRgb);
        }
    }
}

} // namespace

void ShapeDrawing::Draw(PixelRaster& raster) const
{
    if (!box_.isEmpty() && raster.Reaches(box_))
        DrawFigures(figures_, points_.data(), raster);
}

bool OutlineCache::Holds(const CShape& shape)
{
    // The exact type is compared, so a class derived from CShape is refused. Neither Find nor
    // DrawShape asks this; it is up to their caller.
    return typeid(shape) == typeid(CShape) && shape.IsShown() != 0 && shape.Lead().Valid == 0;
}

OutlineCache::Key OutlineCache::KeyOf(const CShape& shape)
{
    // Colours are baked into the recorded figures, so a changed colour or selection makes a
    // drawing stale just as a changed outline does.
    return {shape.OutlineStamp(), shape.GetColor(), shape.IsSelected()};
}

void OutlineCache::BeginRound(double mmPerPixel)
{
    // Recorded points fit one scale only, so any change of it, however small, drops all drawings.
    if (mmPerPixel != scale_) {
        entries_.clear();
        figures_.clear();
        points_.clear();
        index_.clear();
        indexed_ = false;
        storedSinceCompact_ = 0;
        scale_ = mmPerPixel;
    }
    // entries_ stays as the list to look up in while next_ is filled; a round that was never ended
    // is dropped here.
    next_.clear();
    next_.reserve(entries_.size());
    stale_.clear();
    cursor_ = 0;
}

std::uint32_t OutlineCache::Lookup(const CShape& shape)
{
    // With an unchanged list each lookup hits at the cursor and no index is built. If B goes from
    // A B C D, C misses at place 1, the index finds it at 2, and D hits at 3 again. Only addresses
    // are compared, so shapes of old entries may already be gone.
    if (cursor_ < entries_.size() && entries_[cursor_].shape == &shape)
        return static_cast<std::uint32_t>(cursor_++);
    if (!indexed_) {
        index_.clear();
        index_.reserve(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i)
            index_.emplace(entries_[i].shape, static_cast<std::uint32_t>(i));
        indexed_ = true;
    }
    const auto it = index_.find(&shape);
    // A shape not found leaves the cursor alone, so the shape after a newly inserted one still
    // hits directly.
    if (it == index_.end())
        return kNone;
    cursor_ = it->second + 1u; // the list most likely goes on from there
    return it->second;
}

std::uint32_t OutlineCache::Find(const CShape& shape)
{
    const Key key = KeyOf(shape);
    const std::uint32_t old = Lookup(shape);
    const auto place = static_cast<std::uint32_t>(next_.size());
    if (old != kNone && entries_[old].key == key) {
        // The copy still points at its range in figures_, so Tidy must not run between Find and
        // EndRound: Compact updates the ranges of entries_ only.
        next_.push_back(entries_[old]);
    } else {
        Entry made;
        // EndRound reads the shape through this pointer, so it must live unchanged until then.
        made.shape = &shape;
        made.key = key;
        next_.push_back(made);
        stale_.push_back(place);
    }
    return place;
}

void OutlineCache::EndRound(int threads)
{
    // Each part records its share of the stale drawings into figures and
    // points of its own; they are then appended part by part.
    struct Part {
        std::vector<ShapeDrawing::Figure> figures;
        std::vector<qm::PointF> points;
    };
    const bool everything = !stale_.empty() && stale_.size() == next_.size();
    if (everything) {
        // All new (a new zoom): recorded in the order Compact gives, by the
        // rows of the shapes' tops, so that none is needed.
        std::vector<std::pair<int, std::uint32_t>> order;
        order.reserve(stale_.size());
        for (const std::uint32_t place : stale_)
            order.emplace_back(RowBand(std::floor(next_[place].shape->GetBoundsF().y / scale_)), place);
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Only the recording order changes; the places in next_, which Find has handed out, stay
        // as they are.
        for (std::size_t i = 0; i < order.size(); ++i)
            stale_[i] = order[i].second;
    }
    // At least 256 drawings per part: 1000 stale ones with 8 threads make 3 parts, and fewer than
    // 512 stay on the calling thread.
    const std::size_t count = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1,
                                                      std::max<std::size_t>(1, stale_.size() / 256));
    std::vector<Part> parts(count);
    auto range = [&](std::size_t part) {
        // Neighbouring parts share their bound, so nothing is left out or done twice: 1000 in 3
        // parts gives 0-333, 333-666 and 666-1000, each end excluded.
        return std::pair(stale_.size() * part / count, stale_.size() * (part + 1) / count);
    };
    // Runs on several threads at once. Each writes only its own Part and the entries its range of
    // stale_ names, while DrawLeadInOut must allow different shapes to be drawn at the same time.
    auto record = [&](std::size_t part) {
        ShapeDrawing drawing;
        Part& mine = parts[part];
        for (std::size_t i = range(part).first; i < range(part).second; ++i) {
            Entry& entry = next_[stale_[i]];
            drawing.Record(*entry.shape);
            entry.usable = drawing.Usable();
            entry.box = drawing.Box();
            entry.firstFigure = static_cast<std::uint32_t>(mine.figures.size());
            entry.figureCount = static_cast<std::uint32_t>(drawing.Figures().size());
            const auto base = static_cast<std::uint32_t>(mine.points.size());
            for (ShapeDrawing::Figure f : drawing.Figures()) {
                // Starts are moved twice: here from the drawing to the part, later from the part
                // to the cache. Start 4 with 100 points already in the part becomes 104, and 5104
                // behind 5000 cached points.
                f.first += base;
                mine.figures.push_back(f);
            }
            mine.points.insert(mine.points.end(), drawing.Points().begin(), drawing.Points().end());
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t part = 1; part < count; ++part)
        workers.emplace_back(record, part);
    record(0);
    for (std::thread& t : workers)
        t.join();
    std::size_t figureCount = figures_.size(), pointCount = points_.size();
    for (const Part& part : parts) {
        figureCount += part.figures.size();
        pointCount += part.points.size();
    }
    figures_.reserve(figureCount);
    points_.reserve(pointCount);
    for (std::size_t part = 0; part < count; ++part) {
        const auto figureBase = static_cast<std::uint32_t>(figures_.size());
        const auto pointBase = static_cast<std::uint32_t>(points_.size());
        for (std::size_t i = range(part).first; i < range(part).second; ++i)
            next_[stale_[i]].firstFigure += figureBase;
        for (ShapeDrawing::Figure f : parts[part].figures) {
            f.first += pointBase;
            figures_.push_back(f);
        }
        points_.insert(points_.end(), parts[part].points.begin(), parts[part].points.end());
    }
    // A round that recorded everything is already in row order; otherwise the new drawings were
    // appended out of order and count towards the next Compact.
    storedSinceCompact_ = everything ? 0 : storedSinceCompact_ + stale_.size();
    // From here on the places Find returned index entries_. The index still describes the old list
    // and is dropped.
    entries_.swap(next_);
    next_.clear();
    stale_.clear();
    index_.clear();
    indexed_ = false;
    cursor_ = 0;
    liveFigures_ = 0;
    for (const Entry& e : entries_)
        liveFigures_ += e.figureCount;
}

void OutlineCache::DrawEntry(const Entry& entry, PixelRaster& raster) const
{
    if (!entry.box.isEmpty() && raster.Reaches(entry.box))
        DrawFigures(std::span(figures_).subspan(entry.firstFigure, entry.figureCount), points_.data(), raster);
}

// The result points into figures_, so it holds only until the next EndRound, Compact or change of
// scale. An unusable entry gives null figures and an empty box, which Draw passes over.
OutlineCache::Stored OutlineCache::At(std::uint32_t place) const
{
    const Entry& e = entries_[place];
    if (!e.usable)
        return {nullptr, 0, {}};
    return {figures_.data() + e.firstFigure, e.figureCount, e.box};
}

void OutlineCache::Draw(const Stored& stored, PixelRaster& raster) const
{
    if (!stored.box.isEmpty() && raster.Reaches(stored.box))
        DrawFigures(std::span(stored.figures, stored.figureCount), points_.data(), raster);
}

void OutlineCache::Tidy()
{
    // With 10000 live figures the first limit is 24096 stored ones; with 800 entries the second is
    // passed at 101 new drawings.
    if (figures_.size() > 2 * liveFigures_ + 4096 || storedSinceCompact_ > entries_.size() / 8)
        Compact();
}

void OutlineCache::Compact()
{
    std::vector<std::pair<int, std::uint32_t>> order; // (band of rows, place)
    order.reserve(entries_.size());
    // entries_ itself is not reordered, only the storage behind it, so places, index and cursor
    // stay valid.
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        order.emplace_back(entries_[i].box.isEmpty() ? 0 : RowBand(entries_[i].box.top()), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ShapeDrawing::Figure> figures;
    std::vector<qm::PointF> points;
    figures.reserve(liveFigures_);
    points.reserve(points_.size());
    for (const auto& [rows, place] : order) {
        Entry& e = entries_[place];
        const auto first = static_cast<std::uint32_t>(figures.size());
        for (std::uint32_t i = 0; i < e.figureCount; ++i) {
            ShapeDrawing::Figure f = figures_[e.firstFigure + i];
            const auto moved = static_cast<std::uint32_t>(points.size());
            // Copies from the old points_ by the old start, so both arrays are replaced only after
            // the loop. Figures no entry refers to are left behind.
            points.insert(points.end(), points_.begin() + f.first, points_.begin() + f.first + f.count);
            f.first = moved;
            figures.push_back(f);
        }
        e.firstFigure = first;
    }
    figures_ = std::move(figures);
    points_ = std::move(points);
    storedSinceCompact_ = 0;
}

// Paints one shape outside a round. A current entry is used as it is; otherwise the shape is
// recorded for this call and not stored. False means nothing was painted.
bool OutlineCache::DrawShape(const CShape& shape, double mmPerPixel, PixelRaster& raster)
{
    if (mmPerPixel == scale_) {
        const std::uint32_t place = Lookup(shape);
        if (place != kNone && entries_[place].key == KeyOf(shape)) {
            if (!entries_[place].usable)
                return false;
            DrawEntry(entries_[place], raster);
            return true;
        }
    }
    ShapeDrawing drawing;
    drawing.Record(shape);
    if (!drawing.Usable())
        return false;
    drawing.Draw(raster);
    return true;
}

std::size_t OutlineCache::Bytes() const
{
    // An estimate: the index's nodes are reckoned at three pointers and 8 bytes each, and the
    // lists of a running round are left out.
    return entries_.capacity() * sizeof(Entry) + figures_.capacity() * sizeof(ShapeDrawing::Figure) +
           points_.capacity() * sizeof(qm::PointF) + index_.size() * (sizeof(void*) * 3 + 8) +
           index_.bucket_count() * sizeof(void*) + listNodes_.capacity() * sizeof(void*);
}
