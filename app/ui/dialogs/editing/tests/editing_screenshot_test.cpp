// The editing dialogs in English and Chinese, saved for a reviewer to look at.
#include "editing_dialogs/add_offset_line_dlg.h"
#include "editing_dialogs/curve_smooth_dlg.h"
#include "editing_dialogs/move_data_dlg.h"
#include "editing_dialogs/rotate_object_dlg.h"
#include "editing_dialogs/size_dlg.h"

#include "dialog_testing/dialog_screenshots.h"

namespace qm::ui {
namespace {

// Stands in for a selection so that the move dialog has a position to show.
class SampleTarget final : public MoveTarget {
public:
    bool Empty() const override { return false; }
    // A fixed box keeps the picture the same from run to run. It is not empty, so the dialog has
    // bounds to work with.
    RectF Bounds() const override { return {10, -60, 100, 50}; }
    // Nothing is applied while pictures are taken, so a move has no effect.
    void MoveBy(float, float) override {}
};

// Each entry pairs a picture name with a function that builds the dialog for a given table, so the
// same dialog can be made once per language.
TEST(EditingScreenshots, EditingDialogsInEnglishAndChinese)
{
    // The target and the level are captured by reference and used by the dialogs, so both must
    // outlive the ShootDialogs call.
    SampleTarget target;
    std::int32_t level = 3;
    ShootDialogs(QM_LANGUAGE_DIR,
                 {{QStringLiteral("move_data"),
                   [&](const CLanguageTable& table) { return std::make_unique<CMoveDataDlg>(target, nullptr, &table); }},
                  {QStringLiteral("rotate_object"),
                   [](const CLanguageTable& table) {
                       auto dialog = std::make_unique<CRotateObjectDlg>(nullptr, &table);
                       // Set before the dialog is returned, because fields are filled from the
                       // members at opening.
                       dialog->angle = 45;
                       return dialog;
                   }},
                  {QStringLiteral("size"),
                   [](const CLanguageTable& table) {
                       auto dialog = std::make_unique<CSizeDlg>(nullptr, &table);
                       // The new size starts equal to the current one, so all four fields show
                       // plausible numbers.
                       dialog->currentX = dialog->newX = 100;
                       dialog->currentY = dialog->newY = 50;
                       return dialog;
                   }},
                  {QStringLiteral("curve_smooth"),
                   [&](const CLanguageTable& table) { return std::make_unique<CCurveSmoothDlg>(level, nullptr, &table); }},
                  {QStringLiteral("add_offset_line"), [](const CLanguageTable& table) {
                       return std::make_unique<CAddOffsetLineDlg>(nullptr, &table);
                   }}});
}

} // namespace
} // namespace qm::ui
