// The tool test harness: a host that records what tools ask of the view,
// a replay of scripted input lines, and a six-shape drawing at 0.5 mm per
// pixel with negative y.
#pragma once

#include "groups/select_shape.h"
#include "shape/shape.h"
#include "tools/tool_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tooltest {

class FakeHost : public tools::ToolHost, public tools::ToolDialogs {
public:
    explicit FakeHost(tools::ToolSet& set) : set_(set) { set_.SetDialogs(this); }

    // Recorded calls.
    int invalidateAllCount = 0;
    std::vector<tools::ClientRect> invalidated;
    std::vector<tools::CursorId> cursors;
    tools::Feedback feedback;
    int feedbackSets = 0;
    std::vector<std::pair<int, int>> scrolls;
    std::vector<std::pair<double, tools::ClientPoint>> zooms;
    std::vector<std::string> dialogCalls;
    // Scripted: which dialogs exist, and a close path that calls back.
    bool setOrdersOpen = false;
    bool headPosOpen = false;
    bool closeCallsPick = false;

    double scale = 0.5;
    tools::ClientPoint origin{0, 0};

    void loseCapture()
    {
        capture_ = false;
        feedback = {};
    }

    // tools::ToolHost
    double drawScale() const override { return scale; }
    tools::ClientPoint viewToClient(tools::ViewPoint p) const override { return {p.x + origin.x, p.y + origin.y}; }
    void invalidateAll() override { ++invalidateAllCount; }
    void invalidateClient(const tools::ClientRect& rect) override { invalidated.push_back(rect); }
    bool hasCapture() const override { return capture_; }
    void setCapture() override { capture_ = true; }
    void releaseCapture() override { capture_ = false; }
    void setCursor(tools::CursorId cursor) override { cursors.push_back(cursor); }
    void setFeedback(const tools::Feedback& f) override
    {
        feedback = f;
        ++feedbackSets;
    }
    void clearFeedback() override { feedback = {}; }
    void scrollOrigin(int dx, int dy) override { scrolls.emplace_back(dx, dy); }
    void zoomAndCentre(double factor, tools::ClientPoint at) override { zooms.emplace_back(factor, at); }
    void setCurrentTool(int id) override { set_.SetCurrentTool(*this, id); }
    void selectPickTool() override { setCurrentTool(tools::TOOL_PICK); }
    int currentToolId() const override { return set_.CurrentId(); }

    // tools::ToolDialogs
    void syncSetOrdersDialog() override;
    void closeSetOrdersDialog() override;
    bool showHeadPosition(double x, double y) override;
    void deleteHeadPosDialog() override;

    tools::ToolEvents* Current() const { return set_.FindViewTool(set_.CurrentId()); }

private:
    tools::ToolSet& set_;
    bool capture_ = false;
};

// Plays one script line on the current tool, as the view delivers it:
// "down 40,-100; move 80,-140 shift; up 80,-140; key esc; dbl 5,5; rdown 1,1; lose".
// Modifiers: shift, ctrl. A move without capture asks for the cursor first.
void Replay(FakeHost& host, const std::string& script);

// Six shapes (millimetres, 0.5 mm per pixel, so view = 2 x mm):
//   rect    closed 100 x 50 at (0, -50)            view (0, -100) to (200, 0)
//   open    polyline (120,-10) (150,-40) (180,-10)
//   bezier  closed two-curve figure from (0,-100) to (40,-100) and back (closing twin)
//   pairA, pairB  20 x 20 at (200,-30) and (230,-30), groups {3, 7}
//   hidden  20 x 20 at (150,-100), not shown
class ToolTest : public ::testing::Test {
protected:
    ToolTest();
    ~ToolTest() override;

    CShape* AddRect(float x, float y, float w, float h, std::vector<int> groups = {});
    std::vector<CShape*> Selected() const;
    void Select(std::initializer_list<CShape*> shapes);
    void Use(int id) { host.setCurrentTool(id); }

    CShapeList document;
    CSelectShape selection;
    tools::ToolSet set;
    FakeHost host{set};
    CShape* rect = nullptr;
    CShape* open = nullptr;
    CShape* bezier = nullptr;
    CShape* pairA = nullptr;
    CShape* pairB = nullptr;
    CShape* hidden = nullptr;
};

} // namespace tooltest
