// The dialogs the mouse tools open in the program: the text dialog of the
// text tool. The set-orders and head-position dialogs are not opened by
// the tools yet (their calls do nothing).
#pragma once

#include "tools/tool_context.h"

#include <memory>

class QWidget;

std::unique_ptr<tools::ToolDialogs> MakeProgramToolDialogs(QWidget* parent);
