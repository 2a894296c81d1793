/*
 * Tests the message sink and the document hooks with small recording classes in place of the user
 * interface. Each test installs its local objects in the global pointers, makes calls, clears the
 * pointers and then compares what was recorded.
 */
#include "services/document_hooks.h"
#include "services/message_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RecordingSink : MessageSink {
    std::vector<std::string> texts;
    void ShowMessage(std::string_view text, std::string_view caption) override
    {
        texts.push_back(std::string(caption) + ": " + std::string(text));
    }
};

TEST(MessageSink, ScopeShowsEachMessageOnce)
{
    RecordingSink sink;
    SetMessageSink(&sink);
    ShowFixedMessage("a", "c");
    {
        MessageOnceScope build;
        ShowFixedMessage("a", "c");
        ShowFixedMessage("a", "c");
        ShowFixedMessage("b", "c");
    }
    ShowFixedMessage("a", "c");
    SetMessageSink(nullptr);
    ShowFixedMessage("dropped", "c");
    // One message comes from before the scope, one each of a and b from within it, and one from
    // after it, when a may be shown again.
    EXPECT_EQ(sink.texts, (std::vector<std::string>{"c: a", "c: a", "c: b", "c: a"}));
}

struct CountingPanel : CControlPanelDlg {
    int refreshes = 0;
    void RefreshLayerList() override { ++refreshes; }
};

struct FlagDocument : ActiveDocument {
    std::vector<bool> flags;
    void SetModifiedFlag(bool modified) override { flags.push_back(modified); }
};

TEST(DocumentHooks, CallOnlyWhatIsInstalled)
{
    // Nothing is installed yet, so both calls must return without effect and add nothing to the
    // counts below.
    RefreshLayerList();
    SetActiveDocumentModified(1);
    CountingPanel panel;
    FlagDocument doc;
    g_ControlPanel = &panel;
    SetActiveDocument(&doc);
    RefreshLayerList();
    SetActiveDocumentModified(0x100); // only the low byte counts
    SetActiveDocumentModified(1);
    // The globals outlive these local objects, so they must be cleared before the test ends.
    g_ControlPanel = nullptr;
    SetActiveDocument(nullptr);
    EXPECT_EQ(panel.refreshes, 1);
    EXPECT_EQ(doc.flags, (std::vector<bool>{false, true}));
}

} // namespace
