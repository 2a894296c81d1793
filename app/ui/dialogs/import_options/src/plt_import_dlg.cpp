/*
 * Offers the plotter unit as an editable list bound to SoftConfig, and overrides done() so that
 * closing without OK stores a usable number too.
 */
#include "import_options/plt_import_dlg.h"

#include "dialog_numbers/dialog_numbers.h"

#include <QGridLayout>
#include <QLineEdit>

namespace qm::ui {

namespace {

constexpr const char* kUnits[] = {"1000", "1016"};

const SettingsField kFields[] = {
    {1135, FieldKind::NumberList, "PltUnit", &SoftConfig::PltUnit, 2, 1.0, kNoUpperLimit, 0, kUnits},
};

} // namespace

std::span<const SettingsField> CPltImportDlg::Bindings() { return kFields; }

CPltImportDlg::CPltImportDlg(SoftConfig& config, QWidget* parent, const CLanguageTable* table)
    : SettingsFormDialog(kResource, "PltImportTile", config, kFields, parent, table)
{
    AddOkCancelRow(*BuildRows(), false);
}

void CPltImportDlg::done(int result)
{
    // OK has stored the unit already.
    if (result != Accepted && Translated()) {
        // Only a dialog that has been shown holds a filled-in field to read. Text that does not
        // parse leaves the setting alone without a message, and 0.5 is raised to field.lo and
        // stored as 1.
        const SettingsField& field = kFields[0];
        if (const auto* edit = Control<QLineEdit>(field.id))
            if (const std::optional<double> value = ParseFiniteNumber(edit->text().toUtf8().toStdString()))
                StoreField(Config(), field, ClampNum(*value, field.lo, field.hi));
    }
    SettingsFormDialog::done(result);
}

} // namespace qm::ui
