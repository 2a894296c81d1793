// The dialogs the mouse tools open in the program: the text dialog of the
// text tool, the head-position dialog of the knife-origin tool through
// the command that owns it, and the set-orders dialog through the SetOrders
// command's opener.
#pragma once

#include "tools/tool_context.h"

#include <memory>

class QWidget;
class SetOrdersOpener;

std::unique_ptr<tools::ToolDialogs> MakeProgramToolDialogs(QWidget* parent, tools::ToolDialogs& headPosition,
                                                           SetOrdersOpener* setOrders = nullptr);
