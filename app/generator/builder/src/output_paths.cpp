/*
 * Converts the shapes of one layer into the path objects its work mode needs. Cut and hole layers
 * first get ordered outlines, which then receive an overlap or are replaced by hole points;
 * engrave layers get scan lines from vectors, followed by those from images. The heavy steps go
 * through the tressle_ calls, whose results are borrowed and must be copied or converted before
 * objectReleaseData. Cancellation is remembered in a shared flag, so one positive answer ends the
 * later steps too.
 */
#include "builder/output_paths.h"

#include "builder/work_anchor.h"
#include "builder/work_path_seams.h"
#include "layers/layer_table.h"
#include "overlap/cut_overlap.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "tressle/engrave_image.h"

#include <algorithm>

namespace {

constexpr float kSimulationFlatness = 0.05f;
constexpr double kSimulationMinLineStep = 0.1;

bool IsEngraveMode(int mode)
{
    return mode == WORK_MODE_ENGRAVE || mode == WORK_MODE_GRADE_ENGRAVE;
}

// Deep copy of a borrowed result, giving a ring the caller owns. Null stays null.
ObjectRing CopyOf(const PathObject* result)
{
    if (result == nullptr)
        return nullptr;
    PathObject* copy = nullptr;
    CopyPathObjects(result, &copy);
    return ObjectRing(copy);
}

} // namespace

PathOrdering GetPathOrdering(const qm::RectF& bounds)
{
    PathOrdering order;
    GetWorkStartPoint(&order.side, &order.startX, &order.startY, bounds.x, bounds.y, bounds.width, bounds.height,
                      g_ProjectParams.LaserHeadPos);
    // Working from down to up overrides the side found above and sets a band height, while the
    // start point is kept.
    if (g_SysConfig.LaserVectorCut.IfDownToUp != 0) {
        order.side = 1;
        order.bandHeight = g_SysConfig.LaserVectorCut.LineHeight;
    }
    return order;
}

OutputPaths::OutputPaths(float flatness, bool simulation, WorkerServices& services, const TressleCalls& tressle)
    : simulation_(simulation), flatness_(simulation ? kSimulationFlatness : flatness), services_(services),
      tressle_(tressle)
{
}

bool OutputPaths::Cancelled()
{
    // Once set, the flag stays set and the service is not asked again.
    cancelled_ = cancelled_ || services_.IsCancelled();
    return cancelled_;
}

ObjectRing OutputPaths::Objects(int slot, const LayerParam& layer, const OutputShapes& shapes,
                                const PathOrdering& order)
{
    // Tested before the simulation flag, so a simulation shows real scan lines for engraving. For
    // other modes it gets plain ordered outlines, without cut overlap or hole points.
    if (IsEngraveMode(layer.WorkMode))
        return EngraveObjects(slot, layer, shapes);
    if (simulation_)
        return OrderedOutlines(shapes, order);
    if (layer.WorkMode == WORK_MODE_CUT)
        return CutObjects(layer, shapes, order);
    if (layer.WorkMode == WORK_MODE_HOLE)
        return HoleObjects(layer, shapes, order);
    return nullptr;
}

void OutputPaths::AppendWorkPaths(const std::vector<CShape*>& shapes, ObjectRing& ring)
{
    for (CShape* shape : shapes) {
        if (Cancelled())
            return;
        EngraveImage image{};
        PathObject* paths = nullptr;
        shape->GetWorkPaths(flatness_, &paths, &image);
        // Just the outline is wanted here, so image data delivered along with it is released at
        // once.
        ReleaseEngraveImage(image);
        AppendObjects(ring, ObjectRing(paths));
    }
}

ObjectRing OutputPaths::OrderedOutlines(const OutputShapes& shapes, const PathOrdering& order)
{
    ObjectRing ring;
    AppendWorkPaths(shapes.vectors, ring);
    AppendWorkPaths(shapes.images, ring);
    // The second test matters because a cancelled append leaves a partly filled ring, which must
    // not be passed on as complete.
    if (!ring || Cancelled())
        return nullptr;
    // The optimizer may choose a new head, so the ring is released for the call and taken over
    // again from the updated pointer.
    PathObject* head = ring.release();
    const CutConfig& c = g_SysConfig.LaserVectorCut;
    tressle_.objectPathOptimize(&head, c.IfOptimizePath, c.IfInnerToOuter, c.IfAutoStart, c.IfGapOptimize,
                                order.side, order.bandHeight, order.startX, order.startY);
    ring.reset(head);
    return ring;
}

ObjectRing OutputPaths::CutObjects(const LayerParam& layer, const OutputShapes& shapes, const PathOrdering& order)
{
    ObjectRing ring = OrderedOutlines(shapes, order);
    if (ring)
        AddCutOverlap(ring.get(), layer.CutParam.CutOverlap);
    return ring;
}

ObjectRing OutputPaths::HoleObjects(const LayerParam& layer, const OutputShapes& shapes, const PathOrdering& order)
{
    ObjectRing ring = OrderedOutlines(shapes, order);
    if (!ring)
        return nullptr;
    const PathObject* holes = tressle_.vectorObjectHiPoint(ring.get(), layer.HoleParam.Interval);
    // The outlines are freed before the copy, so the hole points must not refer to them. The copy
    // in turn has to be made before objectReleaseData.
    ring.reset();
    ObjectRing copy = CopyOf(holes);
    tressle_.objectReleaseData();
    return copy;
}

OutputPaths::EngraveSettings OutputPaths::EngraveSettingsOf(int slot, const LayerParam& layer) const
{
    EngraveSettings e;
    if (layer.WorkMode == WORK_MODE_GRADE_ENGRAVE) {
        e.doubleDir = layer.GradeParam.DoubleDir;
        e.engraveDir = g_SysConfig.LaserGradeEngrave.EngraveDir != 0 ? 1 : 0;
        e.lineStep = layer.GradeParam.GradeStepLength;
        e.levelStep = layer.GradeParam.GradeLength;
    } else {
        e.doubleDir = layer.EngraveParam.DoubleDir;
        e.engraveDir = g_SysConfig.LaserEngrave.EngraveDir != 0 ? 1 : 0;
        e.lineStep = layer.EngraveParam.EngraveStepLen;
        // Plain engraving has no level step; zero stands for that.
        e.levelStep = 0.0;
    }
    e.reverseOffset = GetLayerEngraveBacklash(slot);
    if (simulation_) {
        // Coarser lines keep the simulation light: a step of 0.02 becomes 0.1, while 0.25 stays.
        // Level steps and backlash are dropped for it as well.
        e.lineStep = std::max(e.lineStep, kSimulationMinLineStep);
        e.levelStep = 0.0;
        e.reverseOffset = 0.0;
    }
    return e;
}

ObjectRing OutputPaths::EngraveObjects(int slot, const LayerParam& layer, const OutputShapes& shapes)
{
    const EngraveSettings e = EngraveSettingsOf(slot, layer);
    ObjectRing objects;
    // Shapes already joined are used directly. Otherwise the joined outlines live in a local that
    // must last until the scan lines are made, since they are passed on by pointer.
    if (shapes.joined) {
        objects = VectorScanLines(layer, shapes.vectors, e);
    } else {
        const JoinedOutlines joined = JoinEngraveOutlines(shapes.vectors, kEngraveJoinTolerance);
        objects = VectorScanLines(layer, joined.shapes, e);
    }
    AppendObjects(objects, ImageScanLines(shapes.images, e));
    return objects;
}

ObjectRing OutputPaths::VectorScanLines(const LayerParam& layer, const std::vector<CShape*>& outlines,
                                        const EngraveSettings& e)
{
    ObjectRing ring;
    for (CShape* shape : outlines) {
        if (Cancelled())
            return nullptr;
        // Clearing the flag limits the message to the first open outline, however many follow. The
        // open outline is still passed on for filling.
        if (checkOpen_ && shape->IsClosed() == 0) {
            checkOpen_ = false;
            ReportJobError(services_, kOpenEngraveOutlineMessage);
        }
        // Engraving fills the outline itself: leads, overlaps and gaps of
        // the shape play no part.
        shape->SetLead(ShapeLead{});
        AppendWorkPaths({shape}, ring);
    }
    if (!ring || Cancelled())
        return nullptr;
    const PathObject* lines = tressle_.vectorObjectEngrave(ring.get(), e.doubleDir, e.engraveDir, e.lineStep,
                                                           e.levelStep, e.reverseOffset);
    ring.reset();
    ObjectRing dotted;
    // The dot pattern step takes the place of CopyOf here: dotted takes over the ring it puts in
    // raw, so it has to run before objectReleaseData.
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

ObjectRing OutputPaths::ImageScanLines(const std::vector<CShape*>& images, const EngraveSettings& e)
{
    ObjectRing lines;
    for (CShape* shape : images) {
        if (Cancelled())
            return nullptr;
        EngraveImage image{};
        PathObject* outline = nullptr;
        shape->GetWorkPaths(flatness_, &outline, &image);
        // Images are engraved from their pixels, so the outline that comes with them is discarded.
        FreePathObjects(outline);
        // A shape without pixels adds no lines, but its image is still released before moving on.
        if (image.pixels == nullptr) {
            ReleaseEngraveImage(image);
            continue;
        }
        const PathObject* r = tressle_.imageObjectEngrave(image, e.doubleDir, e.engraveDir, e.lineStep,
                                                          e.levelStep, e.reverseOffset);
        ReleaseEngraveImage(image);
        // Copied inside the loop because the release that follows ends the borrowed result before
        // the next image is processed.
        AppendObjects(lines, CopyOf(r));
        tressle_.objectReleaseData();
    }
    return lines;
}
