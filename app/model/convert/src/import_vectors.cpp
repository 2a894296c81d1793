#include "convert/import_vectors.h"

#include "group_outlines_p.h"
#include "rings/path_ring.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <memory>
#include <vector>

namespace {

constexpr qm::COLORREF kWhite = 0xFFFFFF;

// A group numbered beyond the table takes colour 0, so only the table
// itself can be at fault.
bool ColourTableServes(const ImportResult& result)
{
    return result.colourCount >= 0 && (result.colourCount == 0 || result.colours != nullptr);
}

// Entry n - 1 for group n, colour 0 for a group outside the table; white is
// taken as black.
qm::COLORREF GroupColour(const ImportResult& result, int group)
{
    if (group < 1 || group > result.colourCount)
        return 0;
    const qm::COLORREF colour = result.colours[group - 1];
    return colour == kWhite ? 0 : colour;
}

void AddGroup(const PathLayer& group, qm::COLORREF colour, CShapeList& list)
{
    convert_detail::GroupOutlines outlines;
    const PathObject* object = group.objects;
    if (object != nullptr) {
        do {
            outlines.Add(*object);
            object = object->next;
        } while (object != group.objects);
    }
    for (qm::Path& path : outlines.Take()) {
        auto shape = std::make_unique<CShape>(path);
        shape->StoreLayerColor(colour);
        list.AddTail(shape.release());
    }
}

} // namespace

ImportStatus AddImportedVectorShapes(const ImportResult& result, CShapeList& list)
{
    if (!ColourTableServes(result))
        return ImportStatus::BadColourTable;
    const PathLayer* group = result.layers;
    if (group == nullptr)
        return ImportStatus::Ok;
    do {
        AddGroup(*group, GroupColour(result, group->layer), list);
        group = group->next;
    } while (group != result.layers);
    return ImportStatus::Ok;
}
