// CSelectShape: the document's current selection. Its children are the
// selected shapes, which stay owned by the document's list: the selection
// only holds them, and its destructor lets go of them without deleting any.
// It caches the union bounds of its members and carries the commands that
// act on the selection.
#pragma once

#include "groups/composite_shape.h"

#include <array>

// Selection handles: the centre and the eight places around the bounds.
enum SelectionHandle : int {
    SELECT_HANDLE_NONE = 0,
    SELECT_HANDLE_CENTER = 1,
    SELECT_HANDLE_TOP_LEFT = 3,
    SELECT_HANDLE_TOP = 4,
    SELECT_HANDLE_TOP_RIGHT = 5,
    SELECT_HANDLE_RIGHT = 6,
    SELECT_HANDLE_BOTTOM_RIGHT = 7,
    SELECT_HANDLE_BOTTOM = 8,
    SELECT_HANDLE_BOTTOM_LEFT = 9,
    SELECT_HANDLE_LEFT = 10,
};

// The cursor a handle shows; the view maps these to its own cursors.
enum class HandleCursor {
    Move,          // the four-arrow cursor of the centre
    SizeNorthSouth,
    SizeNorthEastSouthWest,
    SizeWestEast,
    SizeNorthWestSouthEast,
};

// Alignment modes of CSelectShape::Align.
enum AlignMode : int {
    ALIGN_LEFT = 0,
    ALIGN_RIGHT = 1,
    ALIGN_TOP = 2,
    ALIGN_BOTTOM = 3,
    ALIGN_CENTER_HORZ = 4,
    ALIGN_CENTER_VERT = 5,
    ALIGN_CENTER = 6,
};

class CSelectShape : public CCompositeShape {
public:
    CSelectShape();
    CSelectShape(const CSelectShape&) = delete;
    // Deselects every member; no shape is deleted.
    ~CSelectShape() override;

    // A new selection holding clones of the members with the same cached
    // bounds. The clones are not marked selected and belong to the caller.
    CShape* Clone() const override;

    qm::RectF GetBoundsF() const override { return bounds_; }
    int Smooth(int level) override;

    void Offset(float dx, float dy) override;
    void Scale(float sx, float sy, float cx, float cy) override;
    void RotateByPoints(float cx, float cy, float x1, float y1, float x2, float y2) override;
    void Rotate(float angle, float cx, float cy) override;
    void MirrorHorz(float x) override;
    void MirrorVert(float y) override;
    bool Stretch(const qm::RectF& rect, int handle, double dx, double dy, qm::RectF* newRect,
                 int* newHandle) override;

    // Select and SelectList.
    void AddChild(CShape* shape) override { Select(shape); }
    void AddChildren(CShapeList* list) override { SelectList(list); }

    void RecalcBounds() { bounds_ = GetChildren().GetBoundsF(); }
    // Appends the shape unless it is already selected.
    void Select(CShape* shape);
    // Appends, in one step, the shapes of the list that are not selected.
    void SelectList(CShapeList* list);

    // The nine 4 x 4 rectangles to draw, in the order 3 to 10, then the centre.
    std::array<RectI, 9> GetHandleRects() const;
    // The handle under the device point, or SELECT_HANDLE_NONE.
    int HitHandle(int x, int y) const;
    static HandleCursor GetHandleCursor(int code);

    bool CanGroup() const;
    // Pushes a new group id on every member.
    void Group();
    bool CanBreak() const;
    // Pops the innermost group id of every grouped member.
    void Break();
    // Moves each unit (a shape, or the members sharing an innermost group
    // id) so that its side or centre lies on x or y.
    void Align(float x, float y, int mode);
    // Copies the lead-in and lead-out settings into every member.
    void ApplyLeadInOut();

private:
    // For Clone: the source's colour and bounds, clones of its members.
    CSelectShape(const CSelectShape& source, int /*cloneMembers*/);
    void InstallCallbacks();

    qm::RectF bounds_{};
};

// The next group id is one above the last one handed out; New and Open set
// it back to 0.
extern int g_NextGroupId;
// The document's selection; null until the document exists.
extern CSelectShape* g_Selection;
