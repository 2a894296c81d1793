// Shows what a connection call reported, once the call has returned.
#pragma once

#include "machine/controller_connection.h"

class QWidget;

namespace qm::ui {
class DialogRunner;
}

namespace machine {

// "CardTypeErr" in the parentless "Error" box; every other key as an
// information box over owner with the program's title. The keys are
// Control texts of the language table.
void ShowConnectMessages(qm::ui::DialogRunner& runner, QWidget* owner, const ConnectResult& result);
// The same through the program's runner.
void ShowConnectMessages(QWidget* owner, const ConnectResult& result);

} // namespace machine
