#include "frame/program_tool_dialogs.h"

#include "dialogs/text_dlg.h"

namespace {

class ProgramToolDialogs final : public tools::ToolDialogs {
public:
    explicit ProgramToolDialogs(QWidget* parent) : parent_(parent) {}

    void syncSetOrdersDialog() override {}
    void closeSetOrdersDialog() override {}
    bool showHeadPosition(double, double) override { return false; }
    void deleteHeadPosDialog() override {}

    bool askText(TextSettings& settings, const std::vector<std::string>& families) override
    {
        qm::ui::CTextDlg dialog(settings, families, parent_);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QWidget* parent_;
};

} // namespace

std::unique_ptr<tools::ToolDialogs> MakeProgramToolDialogs(QWidget* parent)
{
    return std::make_unique<ProgramToolDialogs>(parent);
}
