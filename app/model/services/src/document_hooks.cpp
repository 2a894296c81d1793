/*
 * Keeps the installed control panel and active document and passes calls on to them; while a
 * pointer is null, its calls do nothing.
 */
#include "services/document_hooks.h"

#include <cstdint>

CControlPanelDlg* g_ControlPanel = nullptr;

namespace {

ActiveDocument* g_activeDocument = nullptr;

} // namespace

void SetActiveDocument(ActiveDocument* document) { g_activeDocument = document; }

void SetActiveDocumentModified(int flag)
{
    // The cast keeps the low byte, so 0x100 counts as false.
    if (g_activeDocument != nullptr)
        g_activeDocument->SetModifiedFlag(static_cast<std::uint8_t>(flag) != 0);
}

void RefreshLayerList()
{
    if (g_ControlPanel != nullptr)
        g_ControlPanel->RefreshLayerList();
}
