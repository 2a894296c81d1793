/*
 * Holds the program's commands, menus, toolbars and layer colours as constant tables, with small
 * lookup functions over them. The command id ties the tables together: menu items and toolbar
 * buttons name commands by id, while shortcuts, owner and the checkable flag stand only in the
 * command rows. The returned spans and pointers refer to static data and stay valid for the whole
 * run.
 */
#include "frame/command_table.h"

#include "frame/command_ids.h"

#include <algorithm>

namespace {

using O = CommandOwner;
// Both slots are null, which CommandActions skips when it collects the shortcuts.
constexpr std::array<const char*, 2> kNone{nullptr, nullptr};

// Each row gives the id, the language key, the owner, up to two shortcuts and whether the command
// carries a check mark. Ids must be unique, because FindCommand returns the first match and
// CommandActions keeps one entry per id. Shortcuts must be unique too: they all apply to the whole
// window, and Qt triggers neither of two actions that share a key. Note that Ctrl+Y centres to the
// table here, while Redo is Ctrl+R. An empty key means that the command has no texts.
constexpr CommandRow kRows[] = {
    // File
    {57600, "New", O::App, {"Ctrl+N", nullptr}, false},
    {57601, "Open", O::App, {"Ctrl+O", nullptr}, false},
    {57603, "Save", O::Document, {"Ctrl+S", nullptr}, false},
    {57604, "SaveAs", O::Document, kNone, false},
    {32771, "Import", O::Document, {"Ctrl+I", nullptr}, false},
    {32772, "Export", O::View, {"Ctrl+E", nullptr}, false},
    {32773, "MachineOptions", O::View, {"Ctrl+J", nullptr}, false},
    {57607, "Print", O::View, {"Ctrl+P", nullptr}, false},
    {57609, "PrintPreview", O::View, kNone, false},
    {57606, "PrintOptions", O::App, kNone, false},
    {57616, "RecentFiles", O::App, kNone, false},
    {57617, "RecentFiles", O::App, kNone, false},
    {57618, "RecentFiles", O::App, kNone, false},
    {57619, "RecentFiles", O::App, kNone, false},
    {57665, "Exit", O::App, kNone, false},
    // Edit
    {57643, "Undo", O::View, {"Ctrl+Z", "Alt+Backspace"}, false},
    {57644, "Redo", O::View, {"Ctrl+R", nullptr}, false},
    {57634, "Copy", O::View, {"Ctrl+C", "Ctrl+Ins"}, false},
    {57635, "Cut", O::View, {"Ctrl+X", "Shift+Del"}, false},
    {57637, "Paste", O::View, {"Ctrl+V", "Shift+Ins"}, false},
    {32775, "Refresh", O::View, kNone, false},
    {32776, "Pick", O::View, {"Shift+J", nullptr}, true},
    {32779, "Zoom In", O::View, kNone, true},
    {32778, "Zoom Out", O::View, {"F3", nullptr}, false},
    {32780, "Pan", O::View, kNone, true},
    {32781, "ZoomToTable", O::View, {"Shift+F4", nullptr}, false},
    {32782, "ZoomToAllObjects", O::View, {"F4", nullptr}, false},
    {32783, "CenterToTable", O::View, {"Ctrl+Y", nullptr}, false},
    {32878, "", O::View, {"Ctrl+A", nullptr}, false},
    {32879, "", O::View, {"F", nullptr}, false},
    // Draw
    {32784, "Line", O::View, kNone, true},
    {32785, "Rectangle", O::View, kNone, true},
    {32786, "PolyLine", O::View, kNone, true},
    {32787, "Ellipse", O::View, kNone, true},
    {32788, "Bezier", O::View, kNone, true},
    {32881, "Text", O::View, kNone, true},
    {32893, "", O::View, kNone, true},
    {32789, "Copys", O::View, kNone, false},
    {32790, "Rotate", O::View, kNone, true},
    {32791, "VertMirrol", O::View, kNone, false},
    {32792, "HorzMirrol", O::View, kNone, false},
    {32793, "DataSize", O::View, {"Ctrl+G", nullptr}, false},
    {32797, "AlignLeft", O::View, kNone, false},
    {32798, "AlignRight", O::View, kNone, false},
    {32799, "AlignTop", O::View, kNone, false},
    {32800, "AlignBottom", O::View, kNone, false},
    {32801, "AlignCenterHorz", O::View, kNone, false},
    {32802, "AlignCenterVert", O::View, kNone, false},
    {32803, "AlignCenter", O::View, kNone, false},
    {32795, "EditNode", O::View, kNone, true},
    {32796, "Snip", O::View, kNone, true},
    // Tool
    {32882, "CheckData", O::View, kNone, false},
    {32804, "SmoothCurve", O::View, kNone, false},
    {32805, "UniteLines", O::View, kNone, false},
    {32886, "OffsetLine", O::View, kNone, false},
    {32806, "SetOrders", O::View, kNone, true},
    {32807, "InvertColors", O::View, kNone, false},
    {32808, "ImageNet", O::View, kNone, false},
    // Laser work
    {32891, "Group", O::View, kNone, false},
    {32892, "Break", O::View, kNone, false},
    {32809, "DefineCutRoute", O::View, kNone, true},
    {32810, "SetKnifeOrigin", O::View, kNone, false},
    {32811, "ArrayOuputOptions", O::View, {"F9", nullptr}, false},
    {32877, "SimulateWork", O::View, {"Ctrl+B", nullptr}, false},
    {32883, "SimulateSpeed", O::View, kNone, false},
    {32885, "SimulateTime", O::View, kNone, false},
    // View
    {59392, "SystemBar", O::Frame, kNone, true},
    {32813, "EditBar", O::Frame, kNone, true},
    {32880, "OutputBar", O::Frame, kNone, true},
    {32814, "LayersBar", O::Frame, kNone, true},
    {32815, "AlignBar", O::Frame, kNone, true},
    {59393, "Statusbar", O::Frame, kNone, true},
    {32816, "ControlDockWnd", O::Frame, kNone, true},
    {57680, "", O::Frame, {"F6", nullptr}, false},
    {57681, "", O::Frame, {"Shift+F6", nullptr}, false},
    // Help
    {57664, "About", O::App, kNone, false},
    // Layer colours
    {32818, "", O::View, kNone, false},
    {32831, "", O::View, kNone, false},
    {32832, "", O::View, kNone, false},
    {32833, "", O::View, kNone, false},
    {32834, "", O::View, kNone, false},
    {32835, "", O::View, kNone, false},
    {32836, "", O::View, kNone, false},
    {32837, "", O::View, kNone, false},
    {32838, "", O::View, kNone, false},
    {32839, "", O::View, kNone, false},
    {32840, "", O::View, kNone, false},
    {32841, "", O::View, kNone, false},
    {32842, "", O::View, kNone, false},
    {32843, "", O::View, kNone, false},
    {32844, "", O::View, kNone, false},
    {32845, "", O::View, kNone, false},
    {32846, "", O::View, kNone, false},
    {32847, "", O::View, kNone, false},
    {32848, "", O::View, kNone, false},
    {32849, "", O::View, kNone, false},
};

// Id 0 belongs to no command row and marks a separator. Id -1 marks an item that opens a submenu,
// whose entries are in the third field.
constexpr MenuItem kSeparator{0, "", {}};

// The four recent-file items have consecutive ids, 57616 to 57619, but share one key, so
// translation gives them all the same text.
constexpr MenuItem kFileItems[] = {
    {57600, "New", {}}, {57601, "Open", {}}, {57603, "Save", {}}, {57604, "SaveAs", {}}, kSeparator,
    {32771, "Import", {}}, {32772, "Export", {}}, kSeparator, {32773, "MachineOptions", {}}, kSeparator,
    {57607, "Print", {}}, {57609, "PrintPreview", {}}, {57606, "PrintOptions", {}}, kSeparator,
    {57616, "RecentFiles", {}}, {57617, "RecentFiles", {}}, {57618, "RecentFiles", {}},
    {57619, "RecentFiles", {}}, kSeparator, {57665, "Exit", {}},
};
// Copy, Cut and Paste have no entry in these menus or on the toolbars; they are reached by their
// shortcuts, so removing those would leave no way to them here.
constexpr MenuItem kEditItems[] = {
    {57643, "Undo", {}}, {57644, "Redo", {}}, kSeparator, {32775, "Refresh", {}}, {32776, "Pick", {}},
    {32779, "Zoom In", {}}, {32778, "Zoom Out", {}}, {32780, "Pan", {}}, {32781, "ZoomToTable", {}},
    {32782, "ZoomToAllObjects", {}}, kSeparator, {32783, "CenterToTable", {}},
};
// Stands before kDrawItems because that table refers to it as the Align submenu.
constexpr MenuItem kAlignItems[] = {
    {32797, "AlignLeft", {}}, {32798, "AlignRight", {}}, {32799, "AlignTop", {}}, {32800, "AlignBottom", {}},
    {32801, "AlignCenterHorz", {}}, {32802, "AlignCenterVert", {}}, {32803, "AlignCenter", {}},
};
constexpr MenuItem kDrawItems[] = {
    {32784, "Line", {}}, {32785, "Rectangle", {}}, {32786, "PolyLine", {}}, {32787, "Ellipse", {}},
    {32788, "Bezier", {}}, {32881, "Text", {}}, kSeparator, {32789, "Copys", {}}, {32790, "Rotate", {}},
    {32791, "VertMirrol", {}}, {32792, "HorzMirrol", {}}, {32793, "DataSize", {}}, {-1, "Align", kAlignItems},
    kSeparator, {32795, "EditNode", {}}, {32796, "Snip", {}},
};
constexpr MenuItem kToolItems[] = {
    {32882, "CheckData", {}}, {32804, "SmoothCurve", {}}, {32805, "UniteLines", {}}, {32886, "OffsetLine", {}},
    {32806, "SetOrders", {}}, kSeparator, {32807, "InvertColors", {}}, {32808, "ImageNet", {}},
};
// Only SimulateWork is listed here; SimulateSpeed and SimulateTime, ids 32883 and 32885, are
// offered on the output toolbar alone.
constexpr MenuItem kLaserWorkItems[] = {
    {32891, "Group", {}}, {32892, "Break", {}}, kSeparator, {32809, "DefineCutRoute", {}},
    {32810, "SetKnifeOrigin", {}}, {32811, "ArrayOuputOptions", {}}, kSeparator, {32877, "SimulateWork", {}},
};
// These are the ids that kToolbars gives its five bars, so a bar and the menu item for it are
// matched by id. A new toolbar needs an entry in both tables and a checkable command row.
constexpr MenuItem kToolbarItems[] = {
    {59392, "SystemBar", {}}, {32813, "EditBar", {}}, {32880, "OutputBar", {}}, {32814, "LayersBar", {}},
    {32815, "AlignBar", {}},
};
constexpr MenuItem kViewItems[] = {
    {-1, "Toolbar", kToolbarItems}, {59393, "Statusbar", {}}, {32816, "ControlDockWnd", {}},
};
constexpr MenuItem kHelpItems[] = {{57664, "About", {}}};

// The top level has only submenus, so every id is -1. The tables it refers to must be defined
// above it.
constexpr MenuItem kMenuBar[] = {
    {-1, "File", kFileItems}, {-1, "Edit", kEditItems}, {-1, "Draw", kDrawItems}, {-1, "Tool", kToolItems},
    {-1, "LaserWork", kLaserWorkItems}, {-1, "View", kViewItems}, {-1, "Help", kHelpItems},
};

// A 0 in a button list is no command but a gap between groups, as in the menus.
constexpr int kMainButtons[] = {57600, 57601, 57603, 0, 32771, 0, 32775, 32776, 32779, 32778,
                                32780, 32781, 32782, 0, 57643, 57644};
constexpr int kOutputButtons[] = {32891, 32892, 32809, 32810, 32811, 0, 32877, 32883, 32885};
// The bar mixes commands of the Draw, Edit and Tool menus, and its order is independent of theirs:
// the horizontal mirror, 32792, comes before the vertical one, 32791.
constexpr int kEditButtons[] = {32784, 32785, 32786, 32787, 32881, 32790, 32792, 32791,
                                32795, 32793, 32789, 32783, 32807, 32886, 32804};
// The same seven commands in the same order as the Align submenu.
constexpr int kAlignButtons[] = {32797, 32798, 32799, 32800, 32801, 32802, 32803};
// The position in this list selects the colour in kLayerColours, so both must keep the same
// length, now 20, and the same order. The ids are not continuous: 32818 is followed by 32831, so
// an index cannot be had by subtracting the first id.
constexpr int kLayerButtons[] = {32818, 32831, 32832, 32833, 32834, 32835, 32836, 32837, 32838, 32839,
                                 32840, 32841, 32842, 32843, 32844, 32845, 32846, 32847, 32848, 32849};

// Each entry gives the object name, the id of the command for the bar and its buttons.
constexpr ToolbarSpec kToolbars[] = {
    {"mainToolBar", 59392, kMainButtons},   {"outputToolBar", 32880, kOutputButtons},
    {"editToolBar", 32813, kEditButtons},   {"alignToolBar", 32815, kAlignButtons},
    {"layerToolBar", 32814, kLayerButtons},
};

constexpr long kLayerColours[] = {
    0x000000, 0x0000FF, 0xFF0000, 0x00FF00, 0xFF80C0, 0xFFFF00, 0x00FFFF, 0x996635, 0x008000, 0x8080C0,
    0x800080, 0x0080C0, 0xFF8000, 0x95D9FD, 0x808080, 0x00007F, 0x7F7F00, 0xFF0080, 0x008080, 0x87FF0F,
};

} // namespace

std::span<const CommandRow> CommandRows() { return kRows; }

// Returns null for an id without a row, which includes the 0 and -1 used in the menu tables.
const CommandRow* FindCommand(int id)
{
    const auto rows = CommandRows();
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const CommandRow& row) { return row.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

std::span<const MenuItem> MainMenu() { return kMenuBar; }

std::span<const ToolbarSpec> Toolbars() { return kToolbars; }

// Finds the button's position and takes the colour at the same place: 32831 is at position 1 and
// gives 0x0000FF, 32832 is at position 2 and gives 0xFF0000. A miss gives -1 rather than 0,
// because 0 is the real colour of the first button, 32818.
long LayerButtonColour(int id)
{
    const auto buttons = std::span<const int>(kLayerButtons);
    const auto it = std::find(buttons.begin(), buttons.end(), id);
    return it == buttons.end() ? -1 : kLayerColours[it - buttons.begin()];
}
