// The machine dialogs the main frame opens: the machine options (the view's
// MachineOptions command) and the lead options (Space with the cut-route tool).
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace machine {
class MachineLink;
}

struct MachineDialogContext {
    std::string configFolder; // where syscfg.ini is written, with its trailing '/'
    machine::MachineLink* link = nullptr;
};

void RunMachineOptionsDialog(QWidget* parent, const MachineDialogContext& context);
// On a copy of the lead settings; after OK they go to the selection as Apply does.
void RunLeadOptionsDialog(QWidget* parent, const std::function<void()>& redraw);
