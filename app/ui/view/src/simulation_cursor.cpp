/*
 * Plays a toolpath back as pixels, a limited number per call. The path is a ring of layers, each
 * with a ring of objects, each with a ring of segments. It is walked as strokes that are either a
 * segment or a straight move between objects. Start aims the first move from the datum at the
 * first object. Each Tick then draws with Walk and takes the following stroke from NextStroke,
 * until the move back to the datum ends the run. The cursor keeps plain pointers into the ring, so
 * the ring must outlive the run.
 */
#include "view/simulation_cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool HasSegments(const PathObject* o) { return o != nullptr && o->segments != nullptr; }

const PathObject* FirstObject(const PathLayer* layer)
{
    const PathObject* o = layer->objects;
    if (o == nullptr)
        return nullptr;
    const PathObject* start = o;
    do {
        if (HasSegments(o))
            return o;
        o = o->next;
    } while (o != start);
    return nullptr;
}

// Adds a half and truncates, so a length of 2.6 pixels becomes 3.
int ToPixel(double device, double mmPerPixel) { return static_cast<int>(device / mmPerPixel + 0.5); }

} // namespace

int SimulationPixelBudget(int speedLevel)
{
    // Half a pixel per level, held between 1 and 25: level 7 gives 3, level 1 would give 0 and is
    // raised to 1, and levels above 50 count as 50.
    return std::max(1, static_cast<int>(std::min(speedLevel, 50) * 0.5));
}

std::uint32_t SimulationColour(int workMode)
{
    return workMode == 1 || workMode == 2 ? 0xFF0000u : 0x8080FFu;
}

void SimulationCursor::Start(const PathLayer* ring, double datumX, double datumY)
{
    Stop();
    if (ring == nullptr)
        return;
    const PathLayer* layer = ring;
    // Layers without segments are passed over; if a full turn finds none, the cursor stays
    // stopped.
    do {
        if (const PathObject* first = FirstObject(layer)) {
            head_ = ring;
            layer_ = layer;
            object_ = first;
            // A null segment with an object set means a move towards that object.
            segment_ = nullptr;
            datumX_ = datumX;
            datumY_ = datumY;
            progress_ = 0.0f;
            stroke_ = {static_cast<float>(datumX), static_cast<float>(datumY),
                       static_cast<float>(first->segments->startX), static_cast<float>(first->segments->startY)};
            running_ = true;
            return;
        }
        layer = layer->next;
    } while (layer != ring);
}

void SimulationCursor::Stop()
{
    running_ = false;
    head_ = layer_ = nullptr;
    object_ = nullptr;
    segment_ = nullptr;
}

// The next object with segments after `object` in its layer; null when the
// layer is done.
const PathObject* SimulationCursor::NextObject(const PathObject* object)
{
    // The search ends at the layer's first object, so `object` must belong to layer_.
    for (const PathObject* o = object->next; o != layer_->objects; o = o->next)
        if (HasSegments(o))
            return o;
    return nullptr;
}

void SimulationCursor::NextStroke()
{
    progress_ = 0.0f;
    // Three states: a segment is being drawn; no segment but an object, a move to it; neither, the
    // last move back to the datum.
    if (segment_ != nullptr) {
        const PathSegment* next = segment_->next;
        if (next != object_->segments) {
            segment_ = next;
            stroke_ = {static_cast<float>(next->startX), static_cast<float>(next->startY),
                       static_cast<float>(next->endX), static_cast<float>(next->endY)};
            return;
        }
        // The object is done: a move to the next object, layer or the datum.
        const float fromX = static_cast<float>(segment_->endX), fromY = static_cast<float>(segment_->endY);
        segment_ = nullptr;
        const PathObject* next_object = NextObject(object_);
        while (next_object == nullptr) {
            layer_ = layer_->next;
            // A full turn of the layers ends the path. layer_ stays set because Tick still reads
            // its number for the colour of the last move.
            if (layer_ == head_) {
                object_ = nullptr;
                stroke_ = {fromX, fromY, static_cast<float>(datumX_), static_cast<float>(datumY_)};
                return;
            }
            next_object = FirstObject(layer_);
        }
        object_ = next_object;
        stroke_ = {fromX, fromY, static_cast<float>(object_->segments->startX),
                   static_cast<float>(object_->segments->startY)};
        return;
    }
    // A move is done.
    if (object_ == nullptr) {
        Stop();
        return;
    }
    segment_ = object_->segments;
    stroke_ = {static_cast<float>(segment_->startX), static_cast<float>(segment_->startY),
               static_cast<float>(segment_->endX), static_cast<float>(segment_->endY)};
}

// Steps one pixel at a time along the stroke's longer axis, so the line has no gaps. Returns true
// once the stroke's end is drawn, false when the budget runs out first.
bool SimulationCursor::Walk(int& budget, const SimulationMapping& m, std::uint32_t rgb,
                            std::vector<SimulationPixel>& out)
{
    const int sx = static_cast<int>(ToPixel(stroke_.sx, m.mmPerPixel) + m.originX);
    const int sy = static_cast<int>(ToPixel(stroke_.sy, m.mmPerPixel) + m.originY);
    const int ex = static_cast<int>(ToPixel(stroke_.ex, m.mmPerPixel) + m.originX);
    const int ey = static_cast<int>(ToPixel(stroke_.ey, m.mmPerPixel) + m.originY);
    // A stroke within one pixel costs no budget, and leaving here keeps the division below from
    // having a zero divisor.
    if (sx == ex && sy == ey)
        return true;
    const bool alongY = std::abs(ey - sy) > std::abs(ex - sx);
    const int s0 = alongY ? sy : sx, e0 = alongY ? ey : ex;
    const int s1 = alongY ? sx : sy, e1 = alongY ? ex : ey;
    const int step = e0 > s0 ? 1 : -1;
    const int length = std::abs(e0 - s0);
    // Progress is kept in mm, so a stroke goes on from the same place after a zoom: 20 mm is pixel
    // 40 at 0.5 mm per pixel and pixel 80 at 0.25.
    int pos = s0 + step * ToPixel(progress_, m.mmPerPixel);
    bool finished = false;
    while (true) {
        // From (0,0) to (10,4), pos 5 gives 5 / 10 * 4 = 2.
        const int other = s1 + static_cast<int>(static_cast<double>(pos - s0) / (e0 - s0) * (e1 - s1));
        out.push_back(alongY ? SimulationPixel{other, pos, rgb} : SimulationPixel{pos, other, rgb});
        pos += step;
        if (std::abs(pos - s0) > length) {
            finished = true;
            break;
        }
        if (--budget <= 0)
            break;
    }
    progress_ = static_cast<float>(std::abs(pos - s0) * m.mmPerPixel);
    return finished;
}

void SimulationCursor::Tick(int budget, const SimulationMapping& m, const std::function<std::uint32_t(int)>& colourOf,
                            std::vector<SimulationPixel>& out)
{
    // Several short strokes may fit in one tick; the colour is asked for again with each, since
    // NextStroke may have changed the layer.
    while (running_ && budget > 0) {
        const std::uint32_t rgb = colourOf(layer_->layer);
        if (Walk(budget, m, rgb, out))
            NextStroke();
    }
}
