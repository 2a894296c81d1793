// The four pages of the layer work-parameter dialog, one per work mode, and
// the cut page's delays dialog. Each page edits its own copy of one block of
// the layer record through its field table; a page leaves Enter and Escape
// to the dialog that holds it.
#pragma once

#include "machine_ui/field_table.h"
#include "machine_ui/modal_runner.h"
#include "settings/layer_param.h"

#include <vector>

class QButtonGroup;

namespace machine {

class ParamPage : public qm::ui::KeyedDialog {
public:
    ParamPage(int resourceId, QWidget* parent);

    virtual void ShowValues();
    // False, with the block unchanged, when a field is refused.
    virtual bool ReadValues();

protected:
    // Builds the rows of the table and disables the second head's fields
    // on a single-head machine.
    void Build(std::vector<Field> fields, std::vector<int> secondHead);
    void keyPressEvent(QKeyEvent* event) override;

    std::vector<Field> fields_;
    QGridLayout* grid_ = nullptr;
};

class CCutParamPage : public ParamPage {
public:
    static constexpr int kResourceId = 163;
    static constexpr int kNotBlow = 1035;
    static constexpr int kBlowLight = 1036;
    static constexpr int kAlwaysBlow = 1037;
    static constexpr int kDelays = 1000;

    explicit CCutParamPage(QWidget* parent = nullptr, ModalRunner runner = {});
    LayerCutParam Block;

    void ShowValues() override;
    bool ReadValues() override;
    // The "..." button: the delays dialog over a copy of the block.
    void EditDelays();

private:
    QButtonGroup* blow_ = nullptr;
    ModalRunner runner_;
};

class CEngraveParamPage : public ParamPage {
public:
    static constexpr int kResourceId = 164;
    static constexpr int kCircAdd = 1031;

    explicit CEngraveParamPage(QWidget* parent = nullptr);
    LayerEngraveParam Block;

    void ShowValues() override;

private:
    void EnableCircle();
};

class CGradeEngraveParamPage : public ParamPage {
public:
    static constexpr int kResourceId = 165;
    explicit CGradeEngraveParamPage(QWidget* parent = nullptr);
    LayerGradeParam Block;
};

class CHoleParamPage : public ParamPage {
public:
    static constexpr int kResourceId = 166;
    explicit CHoleParamPage(QWidget* parent = nullptr);
    LayerHoleParam Block;
};

// The four delays of a cut block, held to their limits on OK.
class CAdvanceCutParamDlg : public qm::ui::KeyedDialog {
public:
    static constexpr int kResourceId = 205;
    explicit CAdvanceCutParamDlg(QWidget* parent = nullptr);
    LayerCutParam Block;

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    std::vector<Field> fields_;
};

// The feed settings of g_SoftConfig, held to their limits when the dialog
// opens and again on OK.
class CAdvanceOutDlg : public qm::ui::KeyedDialog {
public:
    static constexpr int kResourceId = 208;
    explicit CAdvanceOutDlg(QWidget* parent = nullptr);

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    std::vector<Field> fields_;
};

} // namespace machine
