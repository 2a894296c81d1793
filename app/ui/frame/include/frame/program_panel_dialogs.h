// The control panel's dialogs in the program: the clip box over the
// program's connection and the controller file manager with the worker's
// job starter; the others as the panel provides them.
#pragma once

#include "machine_ui/panel_dialogs.h"

#include <functional>

class JobStarter;

class ProgramPanelDialogs final : public machine::PanelDialogs {
public:
    // starter: the job starter once the worker runs (null before).
    ProgramPanelDialogs(machine::MachineLink& link, std::function<JobStarter*()> starter)
        : link_(link), starter_(std::move(starter))
    {
    }

    bool ClipBox(QWidget* parent) override;
    bool FileManager(QWidget* parent) override;

private:
    machine::MachineLink& link_;
    std::function<JobStarter*()> starter_;
};
