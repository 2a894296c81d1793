// The dialogs the mouse tools open in the program: the text dialog of the
// text tool, and the head-position dialog of the knife-origin tool through
// the command that owns it. The set-orders calls do nothing.
#pragma once

#include "tools/tool_context.h"

#include <memory>

class QWidget;

std::unique_ptr<tools::ToolDialogs> MakeProgramToolDialogs(QWidget* parent, tools::ToolDialogs& headPosition);
