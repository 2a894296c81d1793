/*
 * Gives the view's tools one set of dialogs, mostly by passing calls on: head-position calls go to
 * one handler and set-orders calls to the opener, while the text dialog is run here.
 */
#include "frame/program_tool_dialogs.h"

#include "dialogs/text_dlg.h"
#include "set_orders_opener.h"

namespace {

class ProgramToolDialogs final : public tools::ToolDialogs {
public:
    // Holds what it is given without owning it, so the head-position handler and the opener must
    // outlive this object. setOrders may be null, and the set-orders calls then do nothing.
    ProgramToolDialogs(QWidget* parent, tools::ToolDialogs& headPosition, SetOrdersOpener* setOrders)
        : parent_(parent), headPosition_(headPosition), setOrders_(setOrders)
    {
    }

    void syncSetOrdersDialog() override
    {
        if (setOrders_ != nullptr)
            setOrders_->Sync();
    }
    void closeSetOrdersDialog() override
    {
        if (setOrders_ != nullptr)
            setOrders_->Close();
    }
    bool showHeadPosition(double x, double y) override { return headPosition_.showHeadPosition(x, y); }
    void deleteHeadPosDialog() override { headPosition_.deleteHeadPosDialog(); }

    bool askText(TextSettings& settings, const std::vector<std::string>& families) override
    {
        qm::ui::CTextDlg dialog(settings, families, parent_);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QWidget* parent_;
    tools::ToolDialogs& headPosition_;
    SetOrdersOpener* setOrders_;
};

} // namespace

std::unique_ptr<tools::ToolDialogs> MakeProgramToolDialogs(QWidget* parent, tools::ToolDialogs& headPosition,
                                                           SetOrdersOpener* setOrders)
{
    return std::make_unique<ProgramToolDialogs>(parent, headPosition, setOrders);
}
