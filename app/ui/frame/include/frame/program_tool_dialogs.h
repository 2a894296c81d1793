// The dialogs the mouse tools open in the program: the text dialog of the
// text tool and the set-orders dialog (through the SetOrders command's
// opener). The head-position dialog is not opened by the tools yet (its
// calls do nothing).
#pragma once

#include "tools/tool_context.h"

#include <memory>

class QWidget;
class SetOrdersOpener;

std::unique_ptr<tools::ToolDialogs> MakeProgramToolDialogs(QWidget* parent, SetOrdersOpener* setOrders = nullptr);
