// The frame of the machine-options pages: a child widget of the options
// dialog (Return and Escape there belong to the dialog) with its own copy of
// its part of SysConfig, shown into its controls and read back by one
// binding table. Control ids repeat across pages, so controls are found
// under their page.
#pragma once

#include "language/language_table.h"
#include "machine_ui/modal_runner.h"
#include "option_dialogs/field_binding.h"
#include "settings/soft_config.h"
#include "settings/sys_config.h"

#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace machine {

// A field whose text cannot be stored, with the keys of its refusal.
struct RefusedField {
    int id;
    const char* fieldKey;
    const char* messageKey;
};

// What the pages need of their dialog.
struct PageServices {
    const CLanguageTable* table = &g_LanguageTable;
    ModalRunner runModal;
    SoftConfig* softConfig = nullptr; // remembered calibration values
};

class MachOptPage : public QWidget {
public:
    MachOptPage(int templateId, const PageServices& services, QWidget* parent);

    int TemplateId() const { return templateId_; }
    template <class T>
    T* Control(int id) const { return findChild<T*>(QStringLiteral("id%1").arg(id)); }

    // Once, after the dialog's translation: texts from the tables, then ShowValues.
    virtual void InitPage() { ShowValues(); }
    virtual void ShowValues() = 0;
    // Only after FirstRefused found nothing.
    virtual void ReadValues() = 0;
    virtual std::optional<RefusedField> FirstRefused() const = 0;
    virtual void TakePart(const SysConfig& config) = 0;
    virtual void GivePart(SysConfig& config) const = 0;

    // Keyed controls of the page, named by their ids.
    QString DialogText(const char* key) const;
    QLabel* MakeLabel(const char* key);
    QLineEdit* MakeEdit(int id);
    QCheckBox* MakeCheck(int id, const char* key);
    QRadioButton* MakeRadio(int id, const char* key);
    QComboBox* MakeCombo(int id);
    QPushButton* MakeButton(int id, const char* key);
    // Label and edit as one row of grid.
    QLineEdit* AddEdit(QGridLayout& grid, int row, const char* key, int id, int column = 0);
protected:
    // The combo's items replaced by the Dialog texts of keys (literal texts when literal).
    void FillCombo(int id, const std::vector<const char*>& keys, bool literal = false);

    const PageServices& services_;

private:
    int templateId_;
};

// A page whose part is one record type, with its binding table.
template <class Part>
class BoundPage : public MachOptPage {
public:
    using MachOptPage::MachOptPage;

    const Part& PagePart() const { return part_; }
    void ShowValues() override
    {
        BeforeShow();
        qm::ui::ShowFields<Part>(*this, Fields(), part_);
        AfterShow();
    }
    void ReadValues() override
    {
        qm::ui::ReadFields<Part>(*this, Fields(), part_);
        AfterRead();
    }
    std::optional<RefusedField> FirstRefused() const override
    {
        if (const auto f = qm::ui::FirstRefusedField<Part>(*this, Fields()))
            return RefusedField{f->id, f->key, "NotANumber"};
        return ExtraRefused();
    }

protected:
    virtual std::span<const qm::ui::FieldBinding<Part>> Fields() const = 0;
    virtual void BeforeShow() {}
    virtual void AfterShow() {}
    virtual void AfterRead() {}
    virtual std::optional<RefusedField> ExtraRefused() const { return std::nullopt; }

    Part part_{};
};

} // namespace machine
