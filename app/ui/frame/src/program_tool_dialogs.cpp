#include "frame/program_tool_dialogs.h"

#include "dialogs/text_dlg.h"

namespace {

class ProgramToolDialogs final : public tools::ToolDialogs {
public:
    ProgramToolDialogs(QWidget* parent, tools::ToolDialogs& headPosition) : parent_(parent), headPosition_(headPosition) {}

    void syncSetOrdersDialog() override {}
    void closeSetOrdersDialog() override {}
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
};

} // namespace

std::unique_ptr<tools::ToolDialogs> MakeProgramToolDialogs(QWidget* parent, tools::ToolDialogs& headPosition)
{
    return std::make_unique<ProgramToolDialogs>(parent, headPosition);
}
