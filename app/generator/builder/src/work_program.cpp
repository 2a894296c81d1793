/*
 * Builds a program from a given shape list or the global one. The list is wrapped in a source that
 * BuildProgramFromSource can ask for bounds and for the layer paths of chosen shapes; shapes and
 * bounds share one index, so an index picked from the bounds leads back to its shape.
 */
#include "builder/work_program.h"

#include "builder/layer_work_paths.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <vector>

namespace {

// The shapes of a list, their bounds taken once, and the layer work paths of
// any subset of them.
class ShapeListSource final : public ProgramSource {
public:
    ShapeListSource(const CShapeList& list, const TressleCalls& tressle) : tressle_(tressle)
    {
        shapes_.reserve(list.GetCount());
        bounds_.reserve(list.GetCount());
        // Just the pointers are kept and the bounds are not taken again, so the shapes must stay
        // alive and in place until the build ends.
        for (CShape* shape : list) {
            shapes_.push_back(shape);
            bounds_.push_back(shape->GetBoundsF());
        }
    }

    std::span<const qm::RectF> ShapeBounds() const override { return bounds_; }

    PathLayer* BuildLayerPaths(float flatness, std::span<const std::size_t> band,
                               WorkerServices& services) override
    {
        CShapeList subset; // no callbacks: a working list only
        for (std::size_t i : band)
            subset.AddTail(shapes_[i]);
        PathLayer* ring = BuildLayerWorkPaths(flatness, subset, services, tressle_);
        subset.RemoveAll();
        return ring;
    }

private:
    // Held by reference, so the call table must outlive the source.
    const TressleCalls& tressle_;
    std::vector<CShape*> shapes_;
    std::vector<qm::RectF> bounds_;
};

} // namespace

BuildStatus BuildWorkProgramOf(const CShapeList& list, BinProgram& program, WorkerServices& services,
                               const TressleCalls& tressle)
{
    ShapeListSource source(list, tressle);
    return BuildProgramFromSource(source, program, services);
}

BuildStatus BuildWorkProgram(BinProgram& program, WorkerServices& services)
{
    // Without a list the program is left as the caller passed it.
    if (g_ShapeList == nullptr)
        return BuildStatus::NoData;
    return BuildWorkProgramOf(*g_ShapeList, program, services);
}
