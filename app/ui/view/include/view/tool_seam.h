// The seam between the drawing view and the mouse tools, free of any UI
// toolkit. The view turns its input into ToolEvents calls on the current
// tool and offers the tool a ToolHost; tools never see the widget.
//
// Coordinates: a ViewPoint is an integer pixel relative to the view's origin
// (the table's bottom-left corner), y downwards, so everything on the table
// has negative y. Device units (the paths' millimetres) are view pixels
// times ToolHost::drawScale(); a ClientPoint is a view point plus the origin.
#pragma once

#include <cstdint>
#include <vector>

class Canvas;

namespace tools {

struct ViewPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

struct ClientPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ClientPoint&, const ClientPoint&) = default;
};

struct ClientRect {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0;
    friend bool operator==(const ClientRect&, const ClientRect&) = default;
};

// The event's own modifier and button state (never global key state).
struct Mods {
    bool shift = false;
    bool ctrl = false;
    bool lButton = false;
    bool rButton = false;
    friend bool operator==(const Mods&, const Mods&) = default;
};

enum class Key { Esc, Enter, Delete, Space, Left, Up, Right, Down, Ctrl, Other };

// Tool ids: the index of a tool in the view's tool set.
enum ViewToolId : int {
    TOOL_PICK = 0,
    TOOL_LINE = 1,
    TOOL_RECTANGLE = 2,
    TOOL_ELLIPSE = 3,
    TOOL_POLYLINE = 4,
    TOOL_TEXT = 5,
    TOOL_BEZIER = 6,
    TOOL_ROTATE = 7,
    TOOL_PAN = 8,
    TOOL_DEFINE_CUT_ROUTE = 9,
    TOOL_EDIT_NODE = 10,
    TOOL_SNIP = 11,
    TOOL_ZOOM_IN = 12,
    TOOL_SET_ORDERS = 13,
    TOOL_SET_KNIFE_ORIGIN = 14,
    TOOL_DOT = 15,
    TOOL_COUNT = 16,
};

// Cursors a tool asks for. Numbered ones are the program's own cursors
// (drawn by the view where the toolkit has no such shape).
enum class CursorId {
    Arrow,
    Move,          // 156, four arrows
    ThinCross,     // 157
    OpenHand,      // 158
    Rotate,        // 168, circular arrows
    PlainCross,    // 182
    CrossSquare,   // 190, a node or snap point under the pointer
    ZoomIn,        // 210, magnifier with a plus
    CrossZigzag,   // 222
    CrossCurve,    // 223
    CrossRectangle, // 224
    CrossLetter,   // 225
    CrossEllipse,  // 226
    SizeNS,
    SizeWE,
    SizeNWSE,
    SizeNESW,
};

// Tool feedback (what other systems draw with an inverting pen): a short
// list of figures in view points, painted above the drawing. Setting a new
// feedback replaces the old one; no figure is drawn twice to erase it.
enum class FeedbackPen : std::uint8_t {
    DottedBlue, // (0, 0, 255) dotted
    SolidSky,   // (0, 128, 255)
    SolidBlack,
    SolidBlue,  // (0, 0, 255)
};

struct FeedbackFigure {
    enum class Kind : std::uint8_t { Rectangle, Line, Ellipse, Polyline, ClosedPolyline, FilledSquare };
    Kind kind = Kind::Line;
    FeedbackPen pen = FeedbackPen::SolidBlack;
    // Rectangle, Ellipse, Line and FilledSquare use the first two points
    // (corners, or the ends); the polylines use all of them.
    std::vector<ViewPoint> points;
    friend bool operator==(const FeedbackFigure&, const FeedbackFigure&) = default;
};

struct Feedback {
    std::vector<FeedbackFigure> figures;
    bool empty() const { return figures.empty(); }
    friend bool operator==(const Feedback&, const Feedback&) = default;
};

// What the view offers the current tool.
class ToolHost {
public:
    virtual ~ToolHost() = default;
    // Millimetres per view pixel from the current zoom state (valid right
    // after a zoom, before any paint).
    virtual double drawScale() const = 0;
    virtual ClientPoint viewToClient(ViewPoint p) const = 0;
    // Repaint everything, or one client rectangle, without erasing.
    virtual void invalidateAll() = 0;
    virtual void invalidateClient(const ClientRect& rect) = 0;
    // The view's logical mouse capture.
    virtual bool hasCapture() const = 0;
    virtual void setCapture() = 0;
    virtual void releaseCapture() = 0;
    virtual void setCursor(CursorId cursor) = 0;
    virtual void setFeedback(const Feedback& feedback) = 0;
    virtual void clearFeedback() = 0;
    virtual void scrollOrigin(int dx, int dy) = 0;
    virtual void zoomAndCentre(double factor, ClientPoint at) = 0;
    virtual void setCurrentTool(int id) = 0;
    virtual void selectPickTool() = 0;
    virtual int currentToolId() const = 0;
};

// The ten operations of a tool. A slot a tool does not need keeps the
// default behaviour written beside it.
class ToolEvents {
public:
    virtual ~ToolEvents() = default;
    virtual int id() const = 0;
    // Default: capture the mouse.
    virtual void onLButtonDown(ToolHost& host, Mods mods, ViewPoint p);
    virtual void onLButtonDblClk(ToolHost& /*host*/, Mods /*mods*/, ViewPoint /*p*/) {}
    // Default: release the capture.
    virtual void onLButtonUp(ToolHost& host, Mods mods, ViewPoint p);
    // May move the point the view then shows in the status bar.
    virtual void onMouseMove(ToolHost& /*host*/, Mods /*mods*/, ViewPoint& /*p*/) {}
    // Default: the tool's own cursor by its id.
    virtual void onSetCursor(ToolHost& host);
    // Default: Esc while the tool is not Pick redraws and selects Pick.
    virtual void onKeyDown(ToolHost& host, Key key, int repeat, Mods mods);
    // Painted after the drawing, in view points.
    virtual void onDraw(ToolHost& /*host*/, Canvas& /*canvas*/) {}
    // Default: redraw.
    virtual void deactivate(ToolHost& host);
    virtual void onRButtonDown(ToolHost& /*host*/, Mods /*mods*/, ViewPoint /*p*/) {}
};

// The cursor a tool without its own OnSetCursor shows.
CursorId DefaultToolCursor(int toolId);

} // namespace tools
