// Settings reset around each test, a recording WorkerServices, rings made
// from point lists, a program source whose shapes are given polylines, and
// a reader that replays a program's moves into drawing coordinates.
#pragma once

#include "builder/single_head_builder.h"
#include "layers/layer_table.h"
#include "program/program_units.h"
#include "rings/path_ring.h"
#include "settings/settings_globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace builder_test {

using Points = std::vector<std::pair<double, double>>;

class RecordingServices final : public WorkerServices {
public:
    void SetProgress(double value) override { progress.push_back(value); }
    void ShowMessage(const WorkerMessage& message) override { messages.emplace_back(message.text); }
    void SetAborted() override { aborted = true; }
    bool IsAborted() const override { return aborted; }
    bool IsCancelled() const override
    {
        return cancelled || (cancelAfterProgress >= 0 && static_cast<int>(progress.size()) > cancelAfterProgress);
    }

    std::vector<double> progress;
    std::vector<std::string> messages;
    bool aborted = false;
    bool cancelled = false;
    int cancelAfterProgress = -1; // cancel once this many progress values were set
};

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllSettingsToDefaults(); InvalidateLayerIndex(); }
    void TearDown() override { ResetAllSettingsToDefaults(); InvalidateLayerIndex(); }

    // Puts slot `slot` into use with the colour and work mode.
    static LayerParam& UseLayer(int slot, qm::COLORREF color, int mode = WORK_MODE_CUT)
    {
        LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
        layer.InUse = 1;
        layer.Color = color;
        layer.WorkMode = mode;
        layer.OrderKey = slot;
        InvalidateLayerIndex();
        return layer;
    }
};

// A polyline object through the points.
inline PathObject* MakePolyline(const Points& points)
{
    auto* object = new PathObject;
    for (std::size_t i = 1; i < points.size(); ++i) {
        auto* s = new PathSegment;
        s->startX = points[i - 1].first;
        s->startY = points[i - 1].second;
        s->endX = points[i].first;
        s->endY = points[i].second;
        AppendPathSegment(&object->segments, s);
    }
    return object;
}

// Hole points: one object per point, each one zero-length segment.
inline PathObject* MakeHoles(const Points& points)
{
    PathObject* ring = nullptr;
    for (const auto& p : points)
        AppendPathObject(&ring, MakePolyline({p, p}));
    return ring;
}

inline qm::RectF BoundsOf(const Points& points)
{
    float minX = static_cast<float>(points[0].first), maxX = minX;
    float minY = static_cast<float>(points[0].second), maxY = minY;
    for (const auto& [x, y] : points) {
        minX = std::min(minX, static_cast<float>(x));
        maxX = std::max(maxX, static_cast<float>(x));
        minY = std::min(minY, static_cast<float>(y));
        maxY = std::max(maxY, static_cast<float>(y));
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Shapes given as polylines (or hole points) on layer slots; the layer work
// paths are the shapes' objects grouped by slot in ascending slot order.
class PolylineSource final : public ProgramSource {
public:
    void Add(int slot, const Points& points, bool holes = false)
    {
        shapes_.push_back({slot, points, holes});
        bounds_.push_back(BoundsOf(points));
    }
    std::span<const qm::RectF> ShapeBounds() const override { return bounds_; }
    PathLayer* BuildLayerPaths(float, std::span<const std::size_t> band, WorkerServices&) override
    {
        ++calls;
        std::map<int, PathObject*> bySlot;
        for (std::size_t i : band) {
            const Shape& s = shapes_[i];
            AppendPathObjects(&bySlot[s.slot], s.holes ? MakeHoles(s.points) : MakePolyline(s.points));
        }
        PathLayer* ring = nullptr;
        for (auto& [slot, objects] : bySlot) {
            auto* layer = new PathLayer;
            layer->layer = static_cast<std::int16_t>(slot);
            layer->objects = objects;
            AppendPathLayer(&ring, layer);
        }
        return ring;
    }
    int calls = 0;

private:
    struct Shape {
        int slot;
        Points points;
        bool holes;
    };
    std::vector<Shape> shapes_;
    std::vector<qm::RectF> bounds_;
};

// Replays a program: the head position in units after every move, the feed
// made by band moves, and the laser-on stretches and holes as drawing points
// on the material (the feed added back, y turned to drawing direction), at
// exactly 1/10000 mm a unit.
struct Replay {
    std::vector<Points> cuts;
    Points holes;
};

inline Replay ReplayProgram(const BinProgram& program)
{
    Replay out;
    std::int64_t x = 0, y = 0, fed = 0;
    bool laser = false;
    auto here = [&] { return std::make_pair(static_cast<double>(x) / 10000.0, -static_cast<double>(y + fed) / 10000.0); };
    for (const BinProgramRecord& r : program.Records()) {
        switch (r.Code) {
        case CODE_ABS_MOVE: x = WordInt(r.V[0]); y = WordInt(r.V[1]); break;
        case CODE_REL_MOVE:
            if (r.Sub == FORM_BAND_MOVE) {
                fed -= WordInt(r.V[2]);
            } else {
                x += WordInt(r.V[0]);
                y += WordInt(r.V[1]);
                if (laser)
                    out.cuts.back().push_back(here());
            }
            break;
        case CODE_LASER_ON: laser = true; out.cuts.push_back({here()}); break;
        case CODE_LASER_OFF: laser = false; break;
        case CODE_HOLE: out.holes.push_back(here()); break;
        default: break;
        }
    }
    return out;
}

} // namespace builder_test
