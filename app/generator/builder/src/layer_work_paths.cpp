#include "builder/layer_work_paths.h"

#include "builder/work_anchor.h"
#include "builder/work_path_seams.h"
#include "layers/layer_table.h"
#include "overlap/cut_overlap.h"
#include "services/message_sink.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"
#include "tressle/engrave_image.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct ObjectsDeleter {
    void operator()(PathObject* ring) const { FreePathObjects(ring); }
};
using ObjectRing = std::unique_ptr<PathObject, ObjectsDeleter>;

struct LayersDeleter {
    void operator()(PathLayer* ring) const { FreePathLayers(ring); }
};
using LayerRing = std::unique_ptr<PathLayer, LayersDeleter>;

constexpr float kSimulationFlatness = 0.05f;
constexpr float kJoinTolerance = 0.8f;
constexpr double kSimulationMinLineStep = 0.1;

// The ordering settings of one call, copied at its start.
struct OrderSettings {
    CutConfig cut;
    int side = 1;
    double bandHeight = 0.0;
    double startX = 0.0;
    double startY = 0.0;
};

struct EngraveSettings {
    std::int32_t doubleDir = 0;
    std::int32_t engraveDir = 0;
    double lineStep = 0.0;
    double levelStep = 0.0;
    double reverseOffset = 0.0;
};

// The clones of one colour, vector and image shapes apart, in list order.
struct ColorShapes {
    std::vector<CShape*> vectors;
    std::vector<CShape*> images;
};

class LayerPathBuild {
public:
    LayerPathBuild(const CShapeList& list, bool simulation, float flatness, WorkerServices& services,
                   const TressleCalls& tressle);
    PathLayer* Run();

private:
    bool Cancelled();
    void CloneShapes(const CShapeList& list);
    void SetUpOrdering();
    // The layer's objects, or null when it gives none.
    ObjectRing LayerObjects(int slot, const LayerParam& layer, const ColorShapes& shapes);
    ObjectRing OrderedOutlines(const ColorShapes& shapes);
    ObjectRing CutObjects(const LayerParam& layer, const ColorShapes& shapes);
    ObjectRing HoleObjects(const LayerParam& layer, const ColorShapes& shapes);
    ObjectRing EngraveObjects(int slot, const LayerParam& layer, const ColorShapes& shapes);
    ObjectRing VectorScanLines(const LayerParam& layer, const ColorShapes& shapes, const EngraveSettings& e);
    ObjectRing ImageScanLines(const ColorShapes& shapes, const EngraveSettings& e);
    EngraveSettings EngraveSettingsOf(int slot, const LayerParam& layer) const;
    // Work paths of the shapes appended into one ring; image records are
    // released at once.
    void AppendWorkPaths(const std::vector<CShape*>& shapes, ObjectRing& ring);

    bool simulation_;
    float flatness_;
    WorkerServices& services_;
    const TressleCalls& tressle_;
    std::vector<std::unique_ptr<CShape>> clones_;
    std::unordered_map<qm::COLORREF, ColorShapes> byColor_;
    OrderSettings order_;
    std::uint8_t engraveDir_ = 0;
    std::uint8_t gradeEngraveDir_ = 0;
    bool checkOpen_ = true;
    bool cancelled_ = false;
};

LayerPathBuild::LayerPathBuild(const CShapeList& list, bool simulation, float flatness, WorkerServices& services,
                               const TressleCalls& tressle)
    : simulation_(simulation), flatness_(simulation ? kSimulationFlatness : flatness), services_(services),
      tressle_(tressle)
{
    CloneShapes(list);
}

bool LayerPathBuild::Cancelled()
{
    cancelled_ = cancelled_ || services_.IsCancelled();
    return cancelled_;
}

void LayerPathBuild::CloneShapes(const CShapeList& list)
{
    clones_.reserve(list.GetCount());
    for (const CShape* shape : list) {
        std::unique_ptr<CShape> clone(shape->Clone());
        clone->SetLead(shape->Lead());
        CShape* c = clone.get();
        clones_.push_back(std::move(clone));
        ColorShapes& group = byColor_[c->GetColor()];
        (c->GetType() == SHAPE_IMAGE ? group.images : group.vectors).push_back(c);
    }
}

void LayerPathBuild::SetUpOrdering()
{
    engraveDir_ = g_SysConfig.LaserEngrave.EngraveDir != 0 ? 1 : 0;
    gradeEngraveDir_ = g_SysConfig.LaserGradeEngrave.EngraveDir != 0 ? 1 : 0;
    order_.cut = g_SysConfig.LaserVectorCut;
    qm::RectF bounds;
    bool first = true;
    for (const auto& clone : clones_) {
        const qm::RectF r = clone->GetBoundsF();
        if (first) {
            bounds = r;
            first = false;
            continue;
        }
        const float right = std::max(bounds.right(), r.right());
        const float bottom = std::max(bounds.bottom(), r.bottom());
        bounds.x = std::min(bounds.x, r.x);
        bounds.y = std::min(bounds.y, r.y);
        bounds.width = right - bounds.x;
        bounds.height = bottom - bounds.y;
    }
    GetWorkStartPoint(&order_.side, &order_.startX, &order_.startY, bounds.x, bounds.y, bounds.width,
                      bounds.height, g_ProjectParams.LaserHeadPos);
    if (order_.cut.IfDownToUp != 0) {
        order_.side = 1;
        order_.bandHeight = order_.cut.LineHeight;
    }
}

PathLayer* LayerPathBuild::Run()
{
    MessageOnceScope messagesOnce;
    SetUpOrdering();
    RenumberLayerOrder();
    const auto inUse = std::count_if(g_LayerTable.begin(), g_LayerTable.end(),
                                     [](const LayerParam& l) { return l.InUse != 0; });
    LayerRing result;
    for (int p = 0; p < inUse; ++p) {
        if (Cancelled())
            return nullptr;
        const int slot = GetLayerAtOutputPos(p);
        if (slot < 0)
            continue;
        const LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
        if (layer.InUse == 0 || layer.Output == 0)
            continue;
        const auto found = byColor_.find(layer.Color);
        static const ColorShapes kNone;
        const ColorShapes& shapes = found != byColor_.end() ? found->second : kNone;
        const int copies = simulation_ ? ClampLayerTimes(layer.Times) : 1;
        if (copies <= 0)
            continue;
        ObjectRing objects = LayerObjects(slot, layer, shapes);
        if (Cancelled())
            return nullptr;
        for (int i = 0; objects && i < copies; ++i) {
            auto* pathLayer = new PathLayer;
            pathLayer->layer = static_cast<std::int16_t>(slot);
            if (i + 1 < copies)
                CopyPathObjects(objects.get(), &pathLayer->objects);
            else
                pathLayer->objects = objects.release();
            PathLayer* head = result.release();
            AppendPathLayer(&head, pathLayer);
            result.reset(head);
        }
    }
    return result.release();
}

ObjectRing LayerPathBuild::LayerObjects(int slot, const LayerParam& layer, const ColorShapes& shapes)
{
    const bool engrave = layer.WorkMode == WORK_MODE_ENGRAVE || layer.WorkMode == WORK_MODE_GRADE_ENGRAVE;
    if (engrave)
        return EngraveObjects(slot, layer, shapes);
    if (simulation_)
        return OrderedOutlines(shapes);
    if (layer.WorkMode == WORK_MODE_CUT)
        return CutObjects(layer, shapes);
    if (layer.WorkMode == WORK_MODE_HOLE)
        return HoleObjects(layer, shapes);
    return nullptr;
}

void LayerPathBuild::AppendWorkPaths(const std::vector<CShape*>& shapes, ObjectRing& ring)
{
    for (CShape* shape : shapes) {
        if (Cancelled())
            return;
        EngraveImage image{};
        PathObject* paths = nullptr;
        shape->GetWorkPaths(flatness_, &paths, &image);
        ReleaseEngraveImage(image);
        PathObject* head = ring.release();
        AppendPathObjects(&head, paths);
        ring.reset(head);
    }
}

ObjectRing LayerPathBuild::OrderedOutlines(const ColorShapes& shapes)
{
    ObjectRing ring;
    AppendWorkPaths(shapes.vectors, ring);
    AppendWorkPaths(shapes.images, ring);
    if (!ring || Cancelled())
        return nullptr;
    PathObject* head = ring.release();
    const CutConfig& c = order_.cut;
    tressle_.objectPathOptimize(&head, c.IfOptimizePath, c.IfInnerToOuter, c.IfAutoStart, c.IfGapOptimize,
                                order_.side, order_.bandHeight, order_.startX, order_.startY);
    ring.reset(head);
    return ring;
}

ObjectRing LayerPathBuild::CutObjects(const LayerParam& layer, const ColorShapes& shapes)
{
    ObjectRing ring = OrderedOutlines(shapes);
    if (ring)
        AddCutOverlap(ring.get(), layer.CutParam.CutOverlap);
    return ring;
}

ObjectRing LayerPathBuild::HoleObjects(const LayerParam& layer, const ColorShapes& shapes)
{
    ObjectRing ring = OrderedOutlines(shapes);
    if (!ring)
        return nullptr;
    const PathObject* holes = tressle_.vectorObjectHiPoint(ring.get(), layer.HoleParam.Interval);
    ring.reset();
    ObjectRing copy;
    if (holes != nullptr) {
        PathObject* raw = nullptr;
        CopyPathObjects(holes, &raw);
        copy.reset(raw);
    }
    tressle_.objectReleaseData();
    return copy;
}

EngraveSettings LayerPathBuild::EngraveSettingsOf(int slot, const LayerParam& layer) const
{
    EngraveSettings e;
    if (layer.WorkMode == WORK_MODE_GRADE_ENGRAVE) {
        e.doubleDir = layer.GradeParam.DoubleDir;
        e.engraveDir = gradeEngraveDir_;
        e.lineStep = layer.GradeParam.GradeStepLength;
        e.levelStep = layer.GradeParam.GradeLength;
    } else {
        e.doubleDir = layer.EngraveParam.DoubleDir;
        e.engraveDir = engraveDir_;
        e.lineStep = layer.EngraveParam.EngraveStepLen;
        e.levelStep = 0.0;
    }
    e.reverseOffset = GetLayerEngraveBacklash(slot);
    if (simulation_) {
        e.lineStep = std::max(e.lineStep, kSimulationMinLineStep);
        e.levelStep = 0.0;
        e.reverseOffset = 0.0;
    }
    return e;
}

ObjectRing LayerPathBuild::EngraveObjects(int slot, const LayerParam& layer, const ColorShapes& shapes)
{
    const EngraveSettings e = EngraveSettingsOf(slot, layer);
    ObjectRing objects = VectorScanLines(layer, shapes, e);
    ObjectRing images = ImageScanLines(shapes, e);
    PathObject* head = objects.release();
    AppendPathObjects(&head, images.release());
    return ObjectRing(head);
}

ObjectRing LayerPathBuild::VectorScanLines(const LayerParam& layer, const ColorShapes& shapes,
                                           const EngraveSettings& e)
{
    JoinedOutlines joined = JoinEngraveOutlines(shapes.vectors, kJoinTolerance);
    ObjectRing outlines;
    for (CShape* shape : joined.shapes) {
        if (Cancelled())
            return nullptr;
        if (checkOpen_ && shape->IsClosed() == 0) {
            checkOpen_ = false;
            ReportJobError(services_, kOpenEngraveOutlineMessage);
        }
        // Engraving fills the outline itself: leads, overlaps and gaps of
        // the shape play no part.
        shape->SetLead(ShapeLead{});
        AppendWorkPaths({shape}, outlines);
    }
    if (!outlines || Cancelled())
        return nullptr;
    const PathObject* lines = tressle_.vectorObjectEngrave(outlines.get(), e.doubleDir, e.engraveDir, e.lineStep,
                                                           e.levelStep, e.reverseOffset);
    outlines.reset();
    ObjectRing dotted;
    if (lines != nullptr) {
        const LayerEngraveParam& dots = layer.EngraveParam;
        PathObject* raw = nullptr;
        ApplyDotPattern(lines, &raw, dots.CircAdd != 0, dots.OppoEngrave != 0, dots.CirRadius,
                        dots.CircularDistance, e.reverseOffset);
        dotted.reset(raw);
    }
    tressle_.objectReleaseData();
    return dotted;
}

ObjectRing LayerPathBuild::ImageScanLines(const ColorShapes& shapes, const EngraveSettings& e)
{
    ObjectRing lines;
    for (CShape* shape : shapes.images) {
        if (Cancelled())
            return nullptr;
        EngraveImage image{};
        PathObject* outline = nullptr;
        shape->GetWorkPaths(flatness_, &outline, &image);
        FreePathObjects(outline);
        if (image.pixels == nullptr) {
            ReleaseEngraveImage(image);
            continue;
        }
        const PathObject* r = tressle_.imageObjectEngrave(image, e.doubleDir, e.engraveDir, e.lineStep,
                                                          e.levelStep, e.reverseOffset);
        ReleaseEngraveImage(image);
        if (r != nullptr) {
            PathObject* copy = nullptr;
            CopyPathObjects(r, &copy);
            PathObject* head = lines.release();
            AppendPathObjects(&head, copy);
            lines.reset(head);
        }
        tressle_.objectReleaseData();
    }
    return lines;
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
