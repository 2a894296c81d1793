// The text tool through scripted input, with a scripted text dialog and the
// private three-font configuration.
#include "tool_harness.h"

#include "path2d/font_catalog.h"
#include "test_fonts.h"
#include "tools/text_tool.h"
#include "undo/undo_history.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace tooltest {
namespace {

// A host whose text dialog answers with a script.
class TextHost : public FakeHost {
public:
    using FakeHost::FakeHost;
    // Notes the families and settings before the script can change them, so seen holds what the
    // tool passed in. With no script set it returns false, which acts as Cancel.
    bool askText(TextSettings& settings, const std::vector<std::string>& families) override
    {
        ++asked;
        offered = families;
        seen = settings;
        return answer ? answer(settings) : false;
    }
    std::function<bool(TextSettings&)> answer;
    int asked = 0;
    std::vector<std::string> offered;
    TextSettings seen;
};

class TextToolTest : public ToolTest {
protected:
    TextToolTest()
    {
        // A font that cannot be found is reported by name, which explains the failures that would
        // follow from different outlines.
        for (const std::string& f : qm::testfonts::MissingFiles())
            ADD_FAILURE() << "missing test font " << f;
        FcConfig* config = qm::testfonts::MakeConfig();
        EXPECT_NE(config, nullptr);
        fonts = std::make_unique<qm::FontCatalog>(config, "en");
        // FcConfigDestroy gives up one reference. The configuration lives on only as long as
        // someone else, such as the catalog, holds another.
        if (config)
            FcConfigDestroy(config);
        // The cast is checked before use, so a wrong or absent tool shows up as a failed
        // expectation and not as a crash in the constructor.
        tool = dynamic_cast<tools::CTextTool*>(set.FindViewTool(tools::TOOL_TEXT));
        EXPECT_NE(tool, nullptr);
        if (tool)
            tool->UseFonts(fonts.get());
        texts.setCurrentTool(tools::TOOL_TEXT);
    }

    // The dialog's OK with these values.
    void Answer(std::string font, std::string content, float height = 100.0f, float space = 0.0f)
    {
        // Captures by value, because the script runs later, during a replay, when the arguments of
        // Answer are gone. Returning true stands for OK.
        texts.answer = [=](TextSettings& s) {
            s.fontName = font;
            s.content = content;
            s.fontHeight = height;
            s.fontSpace = space;
            return true;
        };
    }

    std::vector<CShape*> Members() const { return {document.begin(), document.end()}; }

    std::unique_ptr<qm::FontCatalog> fonts;
    tools::CTextTool* tool = nullptr;
    TextHost texts{set}; // the dialogs of the set from here on
};

TEST_F(TextToolTest, ClickOpensNoDialogAndTheDragShowsTheBand)
{
    Replay(texts, "move 30,-30");
    EXPECT_EQ(texts.cursors.back(), tools::CursorId::CrossLetter);
    // Press and release on the same point span no box, so the dialog must not open.
    Replay(texts, "down 40,-100; up 40,-100");
    EXPECT_EQ(texts.asked, 0);
    EXPECT_FALSE(texts.hasCapture());

    Replay(texts, "down 40,-100; move 80,-140");
    ASSERT_EQ(texts.feedback.figures.size(), 1u);
    const tools::FeedbackFigure& band = texts.feedback.figures[0];
    EXPECT_EQ(band.kind, tools::FeedbackFigure::Kind::Rectangle);
    EXPECT_EQ(band.pen, tools::FeedbackPen::DottedBlue);
    EXPECT_EQ(band.points, (std::vector<tools::ViewPoint>{{40, -140}, {80, -100}}));
    Replay(texts, "up 80,-140");
    EXPECT_TRUE(texts.feedback.empty());
    EXPECT_FALSE(texts.hasCapture());
    // No answer is set, so the dialog is asked once and cancels. The drawing keeps its six shapes
    // and the history stays empty.
    EXPECT_EQ(texts.asked, 1) << "Cancel";
    EXPECT_EQ(document.GetCount(), 6u);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
}

TEST_F(TextToolTest, TextBecomesOutlinesCentredOnTheBoxAsOneUndoStep)
{
    Select({rect});
    Answer("DejaVu Sans", "Text");
    // Middle (80, -200) in whole pixels (-401 / 2 truncates), so (40, -100) mm.
    Replay(texts, "down 40,-100; move 121,-301; up 121,-301");
    ASSERT_EQ(document.GetCount(), 6u + 5u) << "T 1, e 2, x 1, t 1";
    const std::vector<CShape*> all = Members();
    // New shapes go to the end of the drawing, so everything after the first six came from the
    // text.
    const std::vector<CShape*> added(all.begin() + 6, all.end());
    // The new outlines replace the old selection: rect, selected at the start, is no longer in it.
    EXPECT_EQ(Selected(), added);
    // A helper list used only to get the common bounds of the outlines. The shapes are in the
    // document at the same time.
    CShapeList text;
    for (CShape* s : added) {
        text.AddTail(s);
        EXPECT_EQ(s->IsClosed(), 1);
    }
    const qm::RectF box = text.GetBoundsF();
    // Lets go of the shapes without deleting them, since the document still uses them.
    text.RemoveAll();
    EXPECT_NEAR(box.height, 100.0, 0.001);
    EXPECT_NEAR(box.x + box.width / 2, 40.0, 0.001);
    EXPECT_NEAR(box.y + box.height / 2, -100.0, 0.001);
    EXPECT_EQ(g_UndoHistory.UndoCount(), 1);

    // Empties the selection first, so it does not refer to outlines that the undo takes out of the
    // drawing.
    selection.RemoveAllChildren();
    g_UndoHistory.Undo();
    EXPECT_EQ(Members(), std::vector<CShape*>(all.begin(), all.begin() + 6));
}

TEST_F(TextToolTest, SettingsStayForTheNextUseAndStartFromTheResolvedFamily)
{
    // This first use is cancelled, but seen still shows the starting values: "Text", height 100
    // and spacing 0. The font name must be one of the families offered, or the dialog could not
    // show it as chosen.
    Replay(texts, "down 0,0; up 50,-50");
    ASSERT_EQ(texts.asked, 1);
    EXPECT_EQ(texts.seen.content, "Text");
    EXPECT_EQ(texts.seen.fontHeight, 100.0f);
    EXPECT_EQ(texts.seen.fontSpace, 0.0f);
    EXPECT_NE(std::find(texts.offered.begin(), texts.offered.end(), texts.seen.fontName), texts.offered.end())
        << texts.seen.fontName << " is offered";
    EXPECT_NE(std::find(texts.offered.begin(), texts.offered.end(), "DejaVu Sans"), texts.offered.end());

    Answer("FreeSans", "AB", 20.0f, 3.0f);
    Replay(texts, "down 0,0; up 50,-50");
    EXPECT_EQ(document.GetCount(), 6u + 5u) << "A 2, B 3";
    // Without a script the dialog cancels again. What it was handed shows that the values
    // confirmed in the use before were kept.
    texts.answer = nullptr;
    Replay(texts, "down 0,0; up 50,-50");
    EXPECT_EQ(texts.seen.fontName, "FreeSans");
    EXPECT_EQ(texts.seen.content, "AB");
    EXPECT_EQ(texts.seen.fontHeight, 20.0f);
    EXPECT_EQ(texts.seen.fontSpace, 3.0f);
}

TEST_F(TextToolTest, TextsWithoutOutlinesAddNothingAndRecordNothing)
{
    Select({rect});
    // Four ways to end up without an outline: an unknown family, no text, only blanks and line
    // breaks, and a character that none of the fonts has.
    const struct {
        const char* font;
        const char* text;
    } cases[] = {{"No Such Family", "Text"}, {"DejaVu Sans", ""}, {"DejaVu Sans", "  \r\n "},
                 {"DejaVu Sans", "\xF4\x8F\xBF\xBD"} /* U+10FFFD, in no face */};
    for (const auto& c : cases) {
        Answer(c.font, c.text);
        Replay(texts, "down 40,-100; move 60,-120; up 60,-120");
        EXPECT_EQ(document.GetCount(), 6u) << c.font << " " << c.text;
        // The dialog was confirmed, yet the old selection stays, because it is replaced only when
        // there are new outlines to select.
        EXPECT_EQ(Selected(), std::vector<CShape*>{rect});
        EXPECT_EQ(g_UndoHistory.UndoCount(), 0);
        EXPECT_FALSE(texts.hasCapture());
    }
}

TEST_F(TextToolTest, ReleaseAfterTheCaptureWasLostOpensNoDialog)
{
    // The box is large enough for a text, so only the lost capture keeps the dialog from opening
    // at button-up.
    Replay(texts, "down 40,-100; move 60,-120; lose; up 60,-120");
    EXPECT_EQ(texts.asked, 0);
    EXPECT_TRUE(texts.feedback.empty());
}

} // namespace
} // namespace tooltest
