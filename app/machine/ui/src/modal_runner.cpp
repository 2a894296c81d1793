/*
 * Shows a dialog through the given runner, or through its own exec when the runner is empty.
 */
#include "machine_ui/modal_runner.h"

#include <QDialog>

namespace machine {

int RunModal(const ModalRunner& runner, QDialog& dialog) { return runner ? runner(dialog) : dialog.exec(); }

} // namespace machine
