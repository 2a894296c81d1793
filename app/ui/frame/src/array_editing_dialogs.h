// The program's side of the view's array and editing dialogs: each opens
// its dialog modally over the frame on the program's settings, drawing and
// view.
#pragma once

#include "view/view_commands.h"

#include <optional>

class QWidget;

namespace qm::ui {

bool OffersArrayEditingDialog(DialogHost::Dialog dialog);
// The commands' messages about these dialogs' values (Dialog-table keys).
bool IsArrayEditingMessage(const char* key);
std::optional<SizeValues> AskSizeDialog(QWidget* frame, const SizeValues& current);
std::optional<ArrayCopyValues> AskArrayCopiesDialog(QWidget* frame);
std::optional<double> AskRotationDialog(QWidget* frame);
bool AskSmoothLevelDialog(QWidget* frame);
std::optional<OffsetLineValues> AskOffsetLineDialog(QWidget* frame);
void OpenArrayOutputDialog(QWidget* frame);
int OpenMoveDataDialog(QWidget* frame, int anchor);

} // namespace qm::ui
