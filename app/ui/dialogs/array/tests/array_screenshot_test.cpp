// The array dialogs in English and Chinese, saved for a reviewer to look at.
#include "array_dialogs/array_copys_dlg.h"
#include "array_dialogs/array_param_dlg.h"
#include "array_dialogs/material_size_dlg.h"

#include "dialog_testing/dialog_screenshots.h"
#include "document/tessel_doc.h"
#include "services/array_copy_preview.h"
#include "settings/settings_globals.h"
#include "undo/undo_history.h"

namespace qm::ui {
namespace {

// Builds three array dialogs with sample values and hands them to ShootDialogs. It has no
// expectations of its own on the values shown.
TEST(ArrayScreenshots, ArrayDialogsInEnglishAndChinese)
{
    CTesselDoc doc;
    ArrayCopyPreview preview;
    ArrayOutputSession session(*g_ShapeList, *g_Selection, g_UndoHistory, g_ArrayParam, g_SoftConfig.IfShowArrayBound,
                               900, 600);
    // Each entry pairs a picture name with a builder that receives a language table. The first two
    // builders capture by reference, so preview and session are declared before the call and
    // outlive it.
    ShootDialogs(QM_LANGUAGE_DIR,
                 {{QStringLiteral("array_copies"),
                   [&](const CLanguageTable& table) {
                       auto dialog = std::make_unique<CArrayCopysDlg>(preview, 1, false, nullptr, nullptr, &table);
                       // Unequal row and column counts make a swap of the two fields visible in
                       // the picture.
                       dialog->values.rowCount = 3;
                       dialog->values.columnCount = 2;
                       dialog->values.rowSpacing = 5;
                       // The explicit base-class pointer fixes the lambda's return type, which
                       // would otherwise be deduced as a pointer to the derived dialog.
                       return std::unique_ptr<QDialog>(std::move(dialog));
                   }},
                  {QStringLiteral("array_output"),
                   [&](const CLanguageTable& table) {
                       auto dialog = std::make_unique<CArrayParamDlg>(session, nullptr, nullptr, &table);
                       // Width and height differ, so exchanged fields would show.
                       dialog->drawingWidth = 100;
                       dialog->drawingHeight = 50;
                       dialog->countX = 3;
                       dialog->offsetX = 10;
                       return std::unique_ptr<QDialog>(std::move(dialog));
                   }},
                  {QStringLiteral("material_size"), [](const CLanguageTable& table) {
                       // This builder needs no shared object and captures nothing.
                       auto dialog = std::make_unique<CMaterialSizeDlg>(nullptr, &table);
                       dialog->materialWidth = 600;
                       dialog->materialHeight = 400;
                       return std::unique_ptr<QDialog>(std::move(dialog));
                   }}});
}

} // namespace
} // namespace qm::ui
