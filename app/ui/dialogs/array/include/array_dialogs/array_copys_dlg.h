// CArrayCopysDlg: rows and columns of copies of the selection, with their
// gaps and the shifts of odd rows and columns. While it is open the preview
// block holds its values and the view draws the copies' outlines.
#pragma once

#include "dialogs/keyed_dialog.h"

#include <functional>

struct ArrayCopyPreview;

namespace qm::ui {

struct ArrayCopyMembers {
    int rowCount = 1;
    int columnCount = 1;
    double rowSpacing = 0.0;
    double columnSpacing = 0.0;
    double rowShiftX = 0.0;    // GapalongX, odd rows
    double columnShiftY = 0.0; // GapalongY, odd columns
};

class CArrayCopysDlg final : public KeyedDialog {
public:
    // selectedShapes counts the outlines each preview copy draws; with
    // multiLaser the odd-column Y shift cannot be edited.
    CArrayCopysDlg(ArrayCopyPreview& preview, long long selectedShapes, bool multiLaser,
                   std::function<void()> invalidateView, QWidget* parent = nullptr,
                   const CLanguageTable* table = &g_LanguageTable);

    ArrayCopyMembers values;

    void accept() override;
    void reject() override;

protected:
    void OnInitDialog() override;

private:
    void EditChanged(int id);
    void WritePreview();
    void Invalidate();

    ArrayCopyPreview& preview_;
    long long selectedShapes_;
    bool multiLaser_;
    std::function<void()> invalidateView_;
};

} // namespace qm::ui
