// The view's "SetKnifeOrigin" command: the knife-origin tool becomes current
// and the one modeless laser-head position dialog is shown (made at the
// first call). The tool reaches the dialog through the tool dialogs given
// here; OK, Cancel or the tool's deactivation end the dialog.
#pragma once

#include "tools/tool_context.h"

#include <QPointer>

class CTesselView;

namespace machine {
class CLaserHeadPosDlg;
}

class KnifeOriginCommand final : public tools::ToolDialogs {
public:
    explicit KnifeOriginCommand(CTesselView& view);
    ~KnifeOriginCommand() override;

    void Run();
    machine::CLaserHeadPosDlg* Dialog() const;

    // tools::ToolDialogs: the set-orders dialog is not reached from here.
    void syncSetOrdersDialog() override {}
    void closeSetOrdersDialog() override {}
    bool showHeadPosition(double x, double y) override;
    void deleteHeadPosDialog() override;

private:
    CTesselView& view_;
    QPointer<machine::CLaserHeadPosDlg> dialog_;
};
