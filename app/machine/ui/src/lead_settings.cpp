/*
 * Stores the lead settings globally, applies them to the current selection if there is one, then
 * asks for a redraw.
 */
#include "machine_ui/lead_settings.h"

#include "groups/select_shape.h"
#include "settings/settings_globals.h"
#include "undo/undo_history.h"

namespace machine {

void ApplyLeadSettings(const AddInOutLeadConfig& lead, const std::function<void()>& redraw)
{
    g_SysConfig.AddInOutLead = lead;
    if (g_Selection != nullptr) {
        // Recorded before the leads change the children, so that undo can bring back the earlier
        // state.
        g_UndoHistory.RecordList(&g_Selection->GetChildren(), 2);
        g_Selection->ApplyLeadInOut();
    }
    if (redraw)
        redraw();
}

} // namespace machine
