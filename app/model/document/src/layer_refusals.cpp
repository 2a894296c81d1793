/*
 * Turns the colours the layer table has refused into one message with their count.
 */
#include "layer_refusals_p.h"

#include "language/language_table.h"
#include "layers/layer_table.h"
#include "services/message_sink.h"

std::string LayerRefusalText(int count)
{
    std::string text;
    g_LanguageTable.GetDialogText("ColorsOnFirstLayer", text);
    return text + " " + std::to_string(count);
}

// Taking the refusals also clears them, so dropping the result is enough to forget them.
void ForgetLayerRefusals() { TakeLayerRefusals(); }

void ReportLayerRefusals()
{
    const LayerRefusals refused = TakeLayerRefusals();
    if (refused.colors.empty())
        return;
    std::string caption;
    g_LanguageTable.GetInfoText("SoftTitle", caption);
    ShowFixedMessage(LayerRefusalText(static_cast<int>(refused.colors.size())), caption);
}
