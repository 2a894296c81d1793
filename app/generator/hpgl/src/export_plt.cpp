/*
 * Exports the document as HPGL in three steps: it sorts the shapes' paths into pens by layer
 * colour, formats all pens as one text in memory, and writes that text to disk. The file is not
 * touched until the text is complete.
 */
#include "hpgl/export_plt.h"

#include "hpgl/plt_text.h"
#include "layers/layer_table.h"
#include "profile/file_bytes.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <unordered_map>
#include <vector>

namespace {

// The pens of the layers in use in slot order, each with the paths of the
// document's shapes of its colour.
std::vector<PltPen> CollectPens()
{
    RenumberLayerOrder();
    std::vector<PltPen> pens;
    // Layers in use may share a colour, so a colour maps to a list of pens and its shapes are
    // drawn once with each.
    std::unordered_map<qm::COLORREF, std::vector<std::size_t>> pensOfColor;
    for (const LayerParam& layer : g_LayerTable) {
        if (layer.InUse == 0)
            continue;
        pensOfColor[layer.Color].push_back(pens.size());
        pens.emplace_back();
    }
    if (g_ShapeList == nullptr)
        return pens;
    for (const CShape* shape : *g_ShapeList) {
        const auto found = pensOfColor.find(shape->GetColor());
        if (found == pensOfColor.end())
            continue;
        // The pens hold pointers into the shapes, which must stay alive and unchanged until the
        // text is formatted.
        for (std::size_t pen : found->second)
            pens[pen].push_back(&shape->GetPath());
    }
    return pens;
}

} // namespace

int ExportPlt(const CShapeList& list, const std::string& path, float pltUnit)
{
    const std::vector<PltPen> pens = CollectPens();
    const std::optional<std::string> text = FormatPltText(pens, list.GetBoundsF().height, pltUnit);
    if (!text)
        return 0;
    return qm::WriteFileAtomically(path, *text) ? 1 : 0;
}
