// The main window's active document and the control panel, as far as the
// model calls on them. Both are absent (null) until the user interface
// installs them.
#pragma once

// The control panel's layer list.
class CControlPanelDlg {
public:
    virtual ~CControlPanelDlg() = default;
    // Marks the document modified, renumbers the layer order and redraws the
    // layer list from the layers in use.
    virtual void RefreshLayerList() = 0;
};

// Null until the main frame has made the panel; the document's destructor
// sets it back to null.
extern CControlPanelDlg* g_ControlPanel;

// The main window's active document.
class ActiveDocument {
public:
    virtual ~ActiveDocument() = default;
    virtual void SetModifiedFlag(bool modified) = 0;
};

void SetActiveDocument(ActiveDocument* document);

// Passes the low byte of `flag` to the active document's modified flag;
// nothing without an active document.
void SetActiveDocumentModified(int flag);

// Has the control panel redraw its layer list; nothing without a panel.
void RefreshLayerList();
