// How a dialog opens a nested modal dialog: exec() in the program; tests
// answer at once.
#pragma once

#include <functional>

class QDialog;

namespace machine {

using ModalRunner = std::function<int(QDialog&)>;

// Runs the dialog with `runner`, or with exec() when it is empty.
int RunModal(const ModalRunner& runner, QDialog& dialog);

} // namespace machine
