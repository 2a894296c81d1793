// Shows what a connection call reported, once the call has returned.
#pragma once

#include "machine/controller_connection.h"

class QWidget;

namespace machine {

// "CardTypeErr" in a parentless "Error" box; every other key as an
// information box over owner with the program's title. The keys are
// Control texts of the language table.
void ShowConnectMessages(QWidget* owner, const ConnectResult& result);

} // namespace machine
