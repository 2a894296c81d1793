// The language keys of the dialogs of this folder: window texts (Control
// table) and messages (Dialog table), spelt as the dialogs spell them.
#pragma once

#include <string>
#include <vector>

namespace qm::ui::test {

struct DialogKeys {
    const char* dialog;
    std::vector<std::string> windowKeys;
    std::vector<std::string> messageKeys;
};

inline const std::vector<DialogKeys>& AllDialogKeys()
{
    static const std::vector<DialogKeys> keys = {
        {"kit", {"Ok", "Cancel"}, {"NotANumber"}},
        {"dlg179", {"Preview"}, {}},
        {"dlg202",
         {"SetOrders", "OrderLayers", "CloseOtherLayer", "OrderReset", "OrderTop", "OrderUp", "OrderDown",
          "OrderBottom", "OrderReverse"},
         {}},
        {"dlg191", {"TextTitle", "Font", "FontHeight", "TextContent", "FontSpace"}, {"TextTooLong"}},
    };
    return keys;
}

} // namespace qm::ui::test
