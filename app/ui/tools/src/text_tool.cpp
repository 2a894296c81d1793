/*
 * Turns a dragged box into text shapes. The press point comes from the base class; a release
 * elsewhere closes the drag, opens the text dialog and, once that is accepted, lays the text out
 * around the middle of the box. The font catalogue and the settings are made at first use and then
 * kept, and the same settings object goes to the dialog and to the layout.
 */
#include "tools/text_tool.h"

#include "groups/select_shape.h"
#include "path2d/font_catalog.h"
#include "settings/settings_globals.h"
#include "tools/selection_ops.h"
#include "undo/undo_history.h"

namespace tools {

CTextTool::CTextTool(ToolContext& context) : CViewTool(TOOL_TEXT, context) {}

CTextTool::~CTextTool() = default;

qm::FontCatalog& CTextTool::Fonts()
{
    if (fonts_ == nullptr) {
        ownFonts_ = std::make_unique<qm::FontCatalog>(nullptr, qm::FontCatalog::LanguageTag(g_SysConfig.Language));
        fonts_ = ownFonts_.get();
    }
    return *fonts_;
}

TextSettings& CTextTool::Settings()
{
    if (!settings_)
        settings_ = InitialTextSettings(Fonts());
    return *settings_;
}

void CTextTool::onMouseMove(ToolHost& host, Mods mods, ViewPoint& p)
{
    if (host.hasCapture())
        host.setFeedback({{BandFigure(shared().down, p)}});
    CViewTool::onMouseMove(host, mods, p);
}

void CTextTool::onLButtonUp(ToolHost& host, Mods /*mods*/, ViewPoint p)
{
    if (!host.hasCapture())
        return;
    host.releaseCapture();
    host.clearFeedback();
    // Copied, so the box stays as drawn whatever happens to the shared state while the dialog is
    // open.
    const ViewPoint down = shared().down;
    if (p == down || dialogs() == nullptr)
        return;
    if (dialogs()->askText(Settings(), Fonts().Families()))
        AddText(host, down, p);
}

void CTextTool::AddText(ToolHost& host, ViewPoint down, ViewPoint up)
{
    // The box's middle in whole pixels (truncated), then in device units.
    const double scale = host.drawScale();
    const qm::PointF centre{static_cast<float>((up.x + down.x) / 2 * scale),
                            static_cast<float>((up.y + down.y) / 2 * scale)};
    CShapeList added;
    // With no shapes laid out, the drawing, the selection and the undo history stay untouched.
    if (LayoutTextShapes(Fonts(), Settings(), centre, added) == 0)
        return;
    InvalidateSelectionArea(host);
    g_ShapeList->AddTailList(&added);
    g_Selection->RemoveAllChildren();
    g_Selection->SelectList(&added);
    InvalidateSelectionArea(host);
    g_UndoHistory.RecordList(&added, UNDO_ADDED);
}

} // namespace tools
