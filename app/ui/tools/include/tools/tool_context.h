// What the tools share: the drag state of the current gesture, the
// dialogs a tool reaches through the program, and the current tool id.
#pragma once

#include "view/tool_seam.h"

#include <string>
#include <vector>

struct TextSettings;

namespace tools {

// The drag state all tools share (view points).
struct ToolShared {
    enum DragMode : int { DRAG_NONE = 0, DRAG_SELECT = 1, DRAG_MOVE = 2, DRAG_STRETCH = 3, DRAG_FIGURE = 5 };
    ViewPoint down; // where the left button last went down
    ViewPoint last; // the point of the feedback shown now
    int dragMode = DRAG_NONE;
    int handleCode = 0; // the selection handle grabbed by the last Pick press
    ClientRect dragRect; // normalised tracking rectangle of the figure tools (view points)
};

// The modeless dialogs the set-orders and knife-origin tools work with.
// The program implements them; without a dialog each call does nothing
// (as the defaults do).
class ToolDialogs {
public:
    virtual ~ToolDialogs() = default;
    // Marks the set-orders list items of the selected shapes.
    virtual void syncSetOrdersDialog() {}
    // Closes and frees the set-orders dialog.
    virtual void closeSetOrdersDialog() {}
    // Shows a user origin (device units) in the head-position dialog;
    // false when there is none.
    virtual bool showHeadPosition(double /*x*/, double /*y*/) { return false; }
    // Closes and frees the head-position dialog.
    virtual void deleteHeadPosDialog() {}
    // The text dialog over the text tool's settings, offering the font
    // families; true when the user pressed OK (and the settings changed).
    virtual bool askText(TextSettings& /*settings*/, const std::vector<std::string>& /*families*/) { return false; }
};

// A tool's view of the program. The document is the model's own
// (g_ShapeList, g_Selection, g_UndoHistory, g_UserOrigin, g_ArrayParam).
struct ToolContext {
    ToolShared shared;
    ToolDialogs* dialogs = nullptr;
};

} // namespace tools
