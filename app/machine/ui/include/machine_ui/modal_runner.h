// How the machine dialogs run the dialogs they open: exec() in the program,
// a scripted answer in tests (no nested event loop).
#pragma once

#include <QDialog>

#include <functional>

namespace machine {

using ModalRunner = std::function<int(QDialog&)>;

// The runner's result, or exec() when there is no runner.
inline int RunModal(const ModalRunner& runner, QDialog& dialog) { return runner ? runner(dialog) : dialog.exec(); }

} // namespace machine
