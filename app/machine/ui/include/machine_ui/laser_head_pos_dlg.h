// The modeless laser-head position dialog: one of nine anchors of the
// drawing's work area, or a user origin typed as X and -Y (or set by the
// knife-origin tool's click, which ShowPosition then shows). OK and Cancel
// both close it; the opener reacts to finished().
#pragma once

#include "dialogs/keyed_dialog.h"

#include <functional>

class QButtonGroup;
class QLineEdit;

namespace machine {

class CLaserHeadPosDlg : public qm::ui::KeyedDialog {
public:
    static constexpr int kResourceId = 183;
    static constexpr int kEditX = 1022;
    static constexpr int kEditY = 1023;
    // The radio button of each anchor, by anchor index.
    static constexpr int kAnchorButtons[9] = {1013, 1014, 1015, 1018, 1021, 1020, 1019, 1016, 1017};

    explicit CLaserHeadPosDlg(QWidget* parent = nullptr);
    ~CLaserHeadPosDlg() override;

    // The view's redraw after every change of the anchor or the origin.
    void SetViewRedraw(std::function<void()> redraw) { redrawView_ = std::move(redraw); }

    int Anchor() const { return anchor_; }
    // After the knife-origin tool's click: the origin, when it is set.
    void ShowPosition(double x, double y);
    // An anchor button.
    void SelectAnchor(int anchor);
    // The edits' texts into the user origin.
    void ReadOrigin();
    // Shows the anchor and, when set, the origin.
    void Refresh();
    // A recorded change cleared the origin: the edits show the anchor's
    // position, without setting the origin again.
    void OriginCleared();

protected:
    void OnInitDialog() override;

private:
    void ShowPoint(double x, double y);
    void Redraw();

    int anchor_ = 0;
    QButtonGroup* anchors_ = nullptr;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    std::function<void()> redrawView_;
};

} // namespace machine
