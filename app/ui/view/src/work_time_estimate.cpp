/*
 * Estimates how long the drawing takes to work by walking the layers in output order and adding up
 * their times. Cut and hole layers are timed along their paths, engraving layers as a number of
 * equal runs across the bounding box. A layer whose parameters give no usable time is listed in
 * skippedLayers instead of being added. WorkTimeClockText turns the resulting seconds into clock
 * text.
 */
#include "view/work_time_estimate.h"

#include "estimate/work_time.h"
#include "layers/layer_table.h"
#include "rings/path_ring.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kFlatness = 0.05f;
constexpr double kMaxSeconds = 1e12; // the total saturates here

// NaN, infinity, zero and negative values all fail.
bool Positive(double v) { return std::isfinite(v) && v > 0.0; }

// Gathers the work paths of all shapes in one ring, adds the time of each object, then frees the
// whole ring at once.
double PathLayerTime(const std::vector<CShape*>& shapes, double v, double a)
{
    PathObject* ring = nullptr;
    // The first round takes everything but images, the second the images, so image paths end up
    // last in the ring.
    for (int images = 0; images < 2; ++images)
        for (CShape* s : shapes) {
            if ((s->GetType() == SHAPE_IMAGE) != (images == 1))
                continue;
            PathObject* paths = nullptr;
            s->GetWorkPaths(kFlatness, &paths, nullptr);
            AppendPathObjects(&ring, paths);
        }
    double total = 0.0;
    if (ring != nullptr) {
        const PathObject* o = ring;
        // The ring is circular and the start is also the stop mark, so the test has to come after
        // the first step.
        do {
            total += EstimatePathTime(o, static_cast<float>(v), static_cast<float>(a));
            o = o->next;
        } while (o != ring);
    }
    FreePathObjects(ring);
    return total;
}

// These defaults apply when no speed row covers the speed.
struct RunUp {
    double length = 20.0;
    double acceleration = 6000.0;
};

// Both row limits are inclusive and the first match wins: with rows 0 to 100 and 100 to 300, a
// speed of 100 uses the first.
RunUp FindRunUp(const EngraveConfig& config, double v)
{
    // The count is a setting of its own, so it is held within the rows that exist.
    const int rows = std::clamp(config.EPICount, 0, static_cast<int>(config.SpeedRows.size()));
    for (int i = 0; i < rows; ++i) {
        const EngraveSpeedRow& r = config.SpeedRows[static_cast<std::size_t>(i)];
        if (r.MinSpeed <= v && v <= r.MaxSpeed)
            return {r.AccLen, r.XAcc};
    }
    return {};
}

} // namespace

WorkTimeEstimate EstimateWorkTime(const CShapeList& shapes)
{
    WorkTimeEstimate result;
    // Must come before GetLayerAtOutputPos, which looks layers up by that order.
    RenumberLayerOrder();
    const int used = static_cast<int>(
        std::count_if(g_LayerTable.begin(), g_LayerTable.end(), [](const LayerParam& l) { return l.InUse != 0; }));
    const WorkBenchConfig& bench = g_SysConfig.WorkBench;
    double total = 0.0;
    for (int pos = 0; pos < used; ++pos) {
        const int slot = GetLayerAtOutputPos(pos);
        if (slot < 0 || slot >= static_cast<int>(kLayerCount))
            continue;
        const LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
        if (layer.InUse == 0 || layer.Output == 0)
            continue;
        const int passes = ClampLayerTimes(layer.Times);
        std::vector<CShape*> members;
        for (CShape* s : shapes)
            if (s->GetColor() == layer.Color)
                members.push_back(s);
        double add = 0.0;
        bool valid = true;
        if (layer.WorkMode == WORK_MODE_CUT || layer.WorkMode == WORK_MODE_HOLE) {
            double v = layer.CutParam.CutSpeed, a = bench.WorkAcc;
            if (layer.WorkMode == WORK_MODE_HOLE) {
                // Half the speed reached from rest over one interval, capped at half the space
                // speed. Acceleration 5000 and interval 1 give 50; a space speed of 80 lowers it
                // to 40. A negative product gives NaN, which std::min passes on as its first
                // argument, and Positive then rejects it.
                v = std::min(0.5 * std::sqrt(2.0 * bench.SpaceAcc * layer.HoleParam.Interval), 0.5 * bench.SpaceSpeed);
                a = bench.SpaceAcc;
            }
            valid = Positive(v) && Positive(a);
            if (valid && !members.empty())
                add = PathLayerTime(members, v, a) * passes;
        } else if (layer.WorkMode == WORK_MODE_ENGRAVE || layer.WorkMode == WORK_MODE_GRADE_ENGRAVE) {
            const bool grade = layer.WorkMode == WORK_MODE_GRADE_ENGRAVE;
            const double v = grade ? layer.GradeParam.GradeSpeed : layer.EngraveParam.EngraveSpeed;
            const double step = grade ? layer.GradeParam.GradeStepLength : layer.EngraveParam.EngraveStepLen;
            const bool oneWay = (grade ? layer.GradeParam.DoubleDir : layer.EngraveParam.DoubleDir) == 0;
            const RunUp run = FindRunUp(grade ? g_SysConfig.LaserGradeEngrave : g_SysConfig.LaserEngrave, v);
            valid = Positive(v) && Positive(step) && Positive(run.acceleration) && std::isfinite(run.length);
            if (valid && !members.empty()) {
                CShapeList list;
                for (CShape* s : members)
                    list.AddTail(s);
                const qm::RectF box = list.GetBoundsF();
                double lines = box.height / step;
                // One-way work travels back over every line. A 50 mm high box at step 0.1 has 500
                // lines and so counts 1000 runs.
                if (oneWay)
                    lines *= 2.0;
                add = EstimateRunTime(static_cast<float>(box.width + 2.0 * run.length), static_cast<float>(v),
                                      static_cast<float>(run.acceleration)) *
                      lines * passes;
            }
        }
        // Also catches a time that overflowed. A layer without shapes but with valid parameters
        // adds zero and is not reported.
        if (!valid || !std::isfinite(add) || add < 0.0) {
            result.skippedLayers.push_back(slot);
            continue;
        }
        total = std::min(total + add, kMaxSeconds);
    }
    result.seconds = total;
    return result;
}

std::string WorkTimeClockText(double seconds)
{
    // Capped before the cast, as converting an oversized double to an integer is undefined. 3725.9
    // becomes 3725 and prints as :01:02:05; NaN and negative values print as zero.
    const long long s = std::isfinite(seconds) && seconds > 0.0
                            ? static_cast<long long>(std::min(seconds, kMaxSeconds))
                            : 0;
    char text[64];
    std::snprintf(text, sizeof text, ":%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return text;
}
