/*
 * Turns semicolon-separated scripts into tool events against a recording host, and builds and
 * tears down the drawing those events act on. Replay splits the script; PlayStep parses one step
 * and calls the handler of whichever tool is current at that moment, so one step can switch the
 * tool that receives the next. The host's dialog methods answer from scripted flags and log their
 * calls as strings. The fixture points the global shape list and selection at its own members, so
 * two fixtures cannot be in use at once.
 */
#include "tool_harness.h"

#include "layers/layer_notifications.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/layer_callbacks.h"
#include "undo/undo_history.h"

#include <sstream>
#include <stdexcept>

namespace tooltest {

void FakeHost::syncSetOrdersDialog() { dialogCalls.push_back(setOrdersOpen ? "sync" : "sync-none"); }

void FakeHost::closeSetOrdersDialog()
{
    dialogCalls.push_back("close-set-orders");
    // If the tool switch calls back into this method, the nested call finds the flag already false
    // and only logs itself, which ends the recursion.
    if (setOrdersOpen && closeCallsPick) {
        setOrdersOpen = false; // the window is closed before its close path runs
        selectPickTool();
    }
    setOrdersOpen = false;
}

bool FakeHost::showHeadPosition(double x, double y)
{
    std::ostringstream shown;
    shown.setf(std::ios::fixed);
    shown.precision(3);
    // The sign of y is flipped for the log and three fixed decimals make the text exact to
    // compare: x 12.5, y -50 gives "show 12.500 50.000", and y 0 gives "-0.000".
    shown << "show " << x << " " << -y;
    dialogCalls.push_back(headPosOpen ? shown.str() : "show-none");
    return headPosOpen;
}

void FakeHost::deleteHeadPosDialog()
{
    dialogCalls.push_back("delete-head-pos");
    headPosOpen = false;
}

namespace {

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    // Both searches fail together when there is nothing but spaces, so testing the first is enough
    // to keep npos out of substr.
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

tools::Key KeyNamed(const std::string& name)
{
    if (name == "esc")
        return tools::Key::Esc;
    if (name == "enter")
        return tools::Key::Enter;
    if (name == "delete")
        return tools::Key::Delete;
    if (name == "space")
        return tools::Key::Space;
    throw std::invalid_argument("unknown key " + name);
}

// The button state belongs to the caller, because a move has to know whether an earlier step
// pressed the button.
void PlayStep(FakeHost& host, const std::string& step, bool& buttonDown)
{
    std::istringstream in(step);
    std::string verb;
    in >> verb;
    // Capture loss changes the host alone; no tool handler is called for it.
    if (verb == "lose") {
        host.loseCapture();
        return;
    }
    std::string arg;
    in >> arg;
    tools::Mods mods;
    std::string word;
    while (in >> word) {
        if (word == "shift")
            mods.shift = true;
        else if (word == "ctrl")
            mods.ctrl = true;
        else
            throw std::invalid_argument("unknown modifier " + word);
    }
    tools::ToolEvents* tool = host.Current();
    if (verb == "key") {
        if (tool != nullptr)
            tool->onKeyDown(host, KeyNamed(arg), 1, mods);
        return;
    }
    const auto comma = arg.find(',');
    if (comma == std::string::npos)
        throw std::invalid_argument("bad point in " + step);
    // The point must be one word: "40,-100" gives (40, -100), but "40, -100" leaves nothing after
    // the comma and stoi throws.
    tools::ViewPoint p{std::stoi(arg.substr(0, comma)), std::stoi(arg.substr(comma + 1))};
    if (verb == "down")
        buttonDown = true;
    // Taken after a press is noted, so the press handler already sees the button held. A dbl step
    // does not count as a press and keeps the state of the last down or up.
    mods.lButton = buttonDown;
    if (tool == nullptr) {
        if (verb == "up")
            buttonDown = false;
        return;
    }
    if (verb == "down") {
        tool->onLButtonDown(host, mods, p);
    } else if (verb == "move") {
        if (!host.hasCapture())
            tool->onSetCursor(host);
        tool->onMouseMove(host, mods, p);
    } else if (verb == "up") {
        buttonDown = false;
        // The release handler sees the button up, although lButton was filled in as held above.
        mods.lButton = false;
        tool->onLButtonUp(host, mods, p);
    } else if (verb == "dbl") {
        tool->onLButtonDblClk(host, mods, p);
    } else if (verb == "rdown") {
        tool->onRButtonDown(host, mods, p);
    } else {
        throw std::invalid_argument("unknown step " + step);
    }
}

} // namespace

// The button state starts as up in each call, while capture and tool state live on in the host and
// the tools. A drag split over two calls therefore sends the moves of its second half with lButton
// false.
void Replay(FakeHost& host, const std::string& script)
{
    bool buttonDown = false;
    std::istringstream in(script);
    std::string step;
    while (std::getline(in, step, ';'))
        if (const std::string s = Trim(step); !s.empty())
            PlayStep(host, s, buttonDown);
}

ToolTest::ToolTest()
{
    g_DrawScale = 0.5;
    ResetAllSettingsToDefaults();
    NoteDocumentLayersEmptied();
    InstallLayerCallbacks(document);
    g_ShapeList = &document;
    g_Selection = &selection;
    // Tests compare UndoCount with absolute numbers, so it has to start from zero.
    g_UndoHistory.Clear();

    rect = AddRect(0, -50, 100, 50);
    qm::Path polyline;
    const qm::PointF points[] = {{120, -10}, {150, -40}, {180, -10}};
    polyline.AddLines(points);
    open = new CShape(polyline);
    document.AddTail(open);
    qm::Path curve;
    curve.AddBezier({0, -100}, {10, -120}, {30, -120}, {40, -100});
    curve.AddBezier({40, -100}, {30, -80}, {10, -80}, {0, -100});
    curve.CloseFigure();
    bezier = new CShape(curve);
    document.AddTail(bezier);
    pairA = AddRect(200, -30, 20, 20, {3, 7});
    pairB = AddRect(230, -30, 20, 20, {3, 7});
    hidden = AddRect(150, -100, 20, 20);
    hidden->SetShown(0);
}

ToolTest::~ToolTest()
{
    // Selection and history are emptied before the shapes go, so that neither keeps entries for
    // shapes that are gone. The globals are nulled because the members they point to are about to
    // be destroyed.
    selection.RemoveAllChildren();
    g_UndoHistory.Clear();
    document.DeleteAll();
    g_ShapeList = nullptr;
    g_Selection = nullptr;
    g_DrawScale = 1.0;
    ResetAllSettingsToDefaults();
    NoteDocumentLayersEmptied();
}

CShape* ToolTest::AddRect(float x, float y, float w, float h, std::vector<int> groups)
{
    qm::Path path;
    path.AddRectangle({x, y, w, h});
    auto* shape = new CShape(path);
    shape->GroupIds() = std::move(groups);
    document.AddTail(shape);
    return shape;
}

std::vector<CShape*> ToolTest::Selected() const
{
    return {selection.GetChildren().begin(), selection.GetChildren().end()};
}

// Adds to the present selection and does not clear it first.
void ToolTest::Select(std::initializer_list<CShape*> shapes)
{
    for (CShape* shape : shapes)
        selection.Select(shape);
}

} // namespace tooltest
