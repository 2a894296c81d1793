// The dialogs the control panel opens, as the program provides them. The
// clip box and the controller file manager come from other parts of the
// program: by default they are not available and the panel says so. Tests
// put in fakes that answer at once.
#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace machine {

class MachineLink;

class PanelDialogs {
public:
    virtual ~PanelDialogs() = default;
    // Runs a modal dialog the panel made (exec()).
    virtual int RunModal(QDialog& dialog);
    // The clip-box dialog, modal; false when the program has none.
    virtual bool ClipBox(QWidget* parent);
    // The controller file manager, modal; false when the program has none.
    virtual bool FileManager(QWidget* parent);
    // The connect manager; stateChanged after each of its actions.
    virtual void ConnectManager(QWidget* parent, MachineLink& link, std::function<void()> stateChanged);
    // The output and feed dialog.
    virtual void FeedSettings(QWidget* parent);
};

} // namespace machine
