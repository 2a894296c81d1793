/*
 * Builds the ring of layers, with their path objects, that a program or a simulation is made from.
 * Construction clones the shapes and groups the clones by colour; Run then walks the layers in
 * output order, looks up the group of the layer's colour and has OutputPaths turn it into objects.
 * The finished ring is handed to the caller, who owns it, and a null result means either cancelled
 * or nothing to output.
 */
#include "builder/layer_work_paths.h"

#include "builder/output_paths.h"
#include "layers/layer_table.h"
#include "services/message_sink.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr float kSimulationFlatness = 0.05f;

class LayerPathBuild {
public:
    LayerPathBuild(const CShapeList& list, bool simulation, float flatness, WorkerServices& services,
                   const TressleCalls& tressle);
    PathLayer* Run();

private:
    void CloneShapes(const CShapeList& list);
    qm::RectF CloneBounds() const;

    bool simulation_;
    OutputPaths paths_;
    // Owns the clones. The groups in byColor_ hold plain pointers to them, so both must live
    // equally long.
    std::vector<std::unique_ptr<CShape>> clones_;
    std::unordered_map<qm::COLORREF, OutputShapes> byColor_;
};

LayerPathBuild::LayerPathBuild(const CShapeList& list, bool simulation, float flatness, WorkerServices& services,
                               const TressleCalls& tressle)
    : simulation_(simulation), paths_(flatness, simulation, services, tressle)
{
    CloneShapes(list);
}

void LayerPathBuild::CloneShapes(const CShapeList& list)
{
    clones_.reserve(list.GetCount());
    for (const CShape* shape : list) {
        std::unique_ptr<CShape> clone(shape->Clone());
        // The lead is set explicitly, so the clone has the source's lead whatever Clone does with
        // it.
        clone->SetLead(shape->Lead());
        CShape* c = clone.get();
        clones_.push_back(std::move(clone));
        OutputShapes& group = byColor_[c->GetColor()];
        (c->GetType() == SHAPE_IMAGE ? group.images : group.vectors).push_back(c);
    }
}

qm::RectF LayerPathBuild::CloneBounds() const
{
    qm::RectF bounds;
    bool first = true;
    for (const auto& clone : clones_) {
        const qm::RectF r = clone->GetBoundsF();
        // The first rectangle is taken as it is; merging it with the empty default would pull the
        // union towards the origin.
        if (first) {
            bounds = r;
            first = false;
            continue;
        }
        // Right and bottom are computed before x and y change, because they derive from them.
        // Spans 10 to 30 and 5 to 15 give right 30, then x 5 and width 25.
        const float right = std::max(bounds.right(), r.right());
        const float bottom = std::max(bounds.bottom(), r.bottom());
        bounds.x = std::min(bounds.x, r.x);
        bounds.y = std::min(bounds.y, r.y);
        bounds.width = right - bounds.x;
        bounds.height = bottom - bounds.y;
    }
    return bounds;
}

PathLayer* LayerPathBuild::Run()
{
    MessageOnceScope messagesOnce;
    const PathOrdering order = GetPathOrdering(CloneBounds());
    // Must come before the position lookups in the loop, which count output positions from 0.
    RenumberLayerOrder();
    const auto inUse = std::count_if(g_LayerTable.begin(), g_LayerTable.end(),
                                     [](const LayerParam& l) { return l.InUse != 0; });
    LayerRing result;
    for (int p = 0; p < inUse; ++p) {
        if (paths_.Cancelled())
            return nullptr;
        const int slot = GetLayerAtOutputPos(p);
        if (slot < 0)
            continue;
        const LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
        if (layer.InUse == 0 || layer.Output == 0)
            continue;
        const auto found = byColor_.find(layer.Color);
        static const OutputShapes kNone;
        const OutputShapes& shapes = found != byColor_.end() ? found->second : kNone;
        // The simulation gets one ring entry per repetition. A program build gets a single entry,
        // because the builder repeats the layer's passes itself.
        const int copies = simulation_ ? ClampLayerTimes(layer.Times) : 1;
        if (copies <= 0)
            continue;
        ObjectRing objects = paths_.Objects(slot, layer, shapes, order);
        if (paths_.Cancelled())
            return nullptr;
        for (int i = 0; objects && i < copies; ++i) {
            auto* pathLayer = new PathLayer;
            pathLayer->layer = static_cast<std::int16_t>(slot);
            // With 3 copies, the first two entries get deep copies and the last takes over the
            // original, which also leaves objects empty.
            if (i + 1 < copies)
                CopyPathObjects(objects.get(), &pathLayer->objects);
            else
                pathLayer->objects = objects.release();
            // Appending may change the head, so ownership is given up for the call and taken back
            // afterwards.
            PathLayer* head = result.release();
            AppendPathLayer(&head, pathLayer);
            result.reset(head);
        }
    }
    return result.release();
}

} // namespace

PathLayer* BuildLayerWorkPaths(float flatness, const CShapeList& list, WorkerServices& services,
                               const TressleCalls& tressle)
{
    return LayerPathBuild(list, false, flatness, services, tressle).Run();
}

PathLayer* BuildSimulationPaths(const CShapeList& list, WorkerServices& services, const TressleCalls& tressle)
{
    return LayerPathBuild(list, true, kSimulationFlatness, services, tressle).Run();
}
