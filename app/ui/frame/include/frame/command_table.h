// The command table: one row per command id with its language key, its
// owner and its accelerators; the menu and the five toolbars as lists of ids.
// The row's key is the Menu-section key of its text and also its
// StatusPrompt and TooltipPrompt key.
#pragma once

#include <array>
#include <span>
#include <string_view>

enum class CommandOwner { App, Document, Frame, View };

struct CommandRow {
    int id;
    const char* key; // empty for commands without a text of their own
    CommandOwner owner;
    std::array<const char*, 2> shortcuts; // QKeySequence portable text, or null
    bool checkable;
};

std::span<const CommandRow> CommandRows();
const CommandRow* FindCommand(int id);

// One item of the menu bar: a command (id > 0), a separator (id 0) or a
// pop-up (id -1) with its items.
struct MenuItem {
    int id;
    const char* key;
    std::span<const MenuItem> items;
};

std::span<const MenuItem> MainMenu();

// A toolbar: its toggle command and its buttons (0 = separator).
struct ToolbarSpec {
    const char* objectName;
    int toggleId;
    std::span<const int> buttons;
};

// Main, output, edit, align and layer toolbars, in this order.
std::span<const ToolbarSpec> Toolbars();

// The colour of layer button id (32818, 32831 to 32849) as 0xRRGGBB; -1 for
// other ids.
long LayerButtonColour(int id);
