// CArrayParamDlg: the array output of the work program. Every change shows
// the new totals at once and, 200 ms after the last change, moves the
// drawing so that the array block is centred on the work table. OK and
// Escape only end it: what was typed stays applied.
#pragma once

#include "array_dialogs/array_output_session.h"
#include "dialogs/keyed_dialog.h"

#include <QTimer>

#include <functional>

namespace qm::ui {

class CArrayParamDlg final : public KeyedDialog {
public:
    static constexpr int kMoveDelayMs = 200;
    // The material dialog: true with the size taken, false when cancelled.
    using MaterialAsk = std::function<bool(double& width, double& height)>;

    CArrayParamDlg(ArrayOutputSession& session, std::function<void()> invalidateView, QWidget* parent = nullptr,
                   const CLanguageTable* table = &g_LanguageTable);

    double drawingWidth = 0.0;
    double drawingHeight = 0.0;
    int countX = 1;
    int countY = 1;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double materialWidth = 0.0;
    double materialHeight = 0.0;
    int showBound = 0;

    // Replaces the material dialog (tests).
    void SetMaterialAsk(MaterialAsk ask) { askMaterial_ = std::move(ask); }
    // Runs a move that waits for the timer now.
    void FlushMove();
    bool MovePending() const { return moveTimer_.isActive(); }

    void done(int result) override;

protected:
    void OnInitDialog() override;

private:
    void CountChanged(int id);
    void OffsetChanged(int id);
    void ShowTotals();
    void ScheduleMove();
    void AutoConvert();

    ArrayOutputSession& session_;
    std::function<void()> invalidateView_;
    MaterialAsk askMaterial_;
    QTimer moveTimer_;
};

} // namespace qm::ui
