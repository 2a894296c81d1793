// CTextTool: drag a box, answer the text dialog, and get the text as outline
// shapes (one per glyph contour) centred on the box's middle.
#pragma once

#include "textlayout/text_layout.h"
#include "tools/view_tool.h"

#include <memory>
#include <optional>

namespace qm {
class FontCatalog;
}

namespace tools {

class CTextTool : public CViewTool {
public:
    explicit CTextTool(ToolContext& context);
    ~CTextTool() override;

    void onMouseMove(ToolHost& host, Mods mods, ViewPoint& p) override;
    // After a drag with a box: the dialog, then the shapes, selected, as one
    // undo step. A click, Cancel or a text without outlines changes nothing.
    void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p) override;

    // The fonts to lay text out with (kept by the caller); without them the
    // tool opens fontconfig's configuration in the UI language at first use.
    void UseFonts(qm::FontCatalog* fonts) { fonts_ = fonts; }

private:
    // The settings of this run, kept between uses; the initial ones at
    // first call.
    TextSettings& Settings();
    qm::FontCatalog& Fonts();
    void AddText(ToolHost& host, ViewPoint down, ViewPoint up);

    qm::FontCatalog* fonts_ = nullptr;
    std::unique_ptr<qm::FontCatalog> ownFonts_;
    std::optional<TextSettings> settings_;
};

} // namespace tools
