// The message after Open and Import when the full layer table refused
// colours: their shapes were put on slot 0's layer, and the user is told how
// many colours that concerned.
#pragma once

#include <string>

// The message text for `count` colours: the language text of
// "ColorsOnFirstLayer" followed by the count.
std::string LayerRefusalText(int count);

// Forgets refusals noted before the command starts.
void ForgetLayerRefusals();

// Shows one message through the message sink when colours were refused
// since ForgetLayerRefusals, and forgets them.
void ReportLayerRefusals();
