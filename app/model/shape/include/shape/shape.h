// CShape: the vector drawing object. One path in drawing units (mm, y
// down) with the colour that names its layer, an object id, the stack of
// group ids that places it in groups, the values that tie it to an array
// copy and its own lead-in and lead-out settings. Image shapes, composites
// and the selection derive from it and override part of its operations.
#pragma once

#include "layers/layer_client.h"
#include "path2d/path.h"
#include "platform/byte_io.h"
#include "rings/path_ring.h"
#include "shape/record_status.h"
#include "shape/shape_values.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Canvas;
struct EngraveImage;

class CShape : public LayerClient {
public:
    // An empty path, a new id, colour 0, shown, no groups, leads off.
    CShape();
    explicit CShape(const qm::Path& path);
    explicit CShape(qm::Path&& path);
    CShape& operator=(const CShape&) = delete;
    ~CShape() override = default;

    // The project-file record: written, or read in place of the current
    // path and values. A read that fails changes nothing.
    virtual void SaveLoad(qm::ByteWriter& out) const;
    virtual RecordResult SaveLoad(qm::ByteReader& in);

    virtual int IsSelected() const { return selected_; }
    virtual void SetSelected(int selected) { selected_ = selected; }
    virtual CShape* GetParent() const { return parent_; }
    virtual void SetParent(CShape* parent) { parent_ = parent; }
    virtual int GetId() const { return id_; }
    // Gives back an earlier id (the undo history restores objects with theirs).
    void SetId(int id) { id_ = id; }
    virtual ShapeType GetType() const { return SHAPE_VECTOR; }
    // A new object with a new id, this path and this colour; nothing else.
    virtual CShape* Clone() const;
    virtual qm::COLORREF GetColor() const { return LayerColor(); }
    // Moves the object to the layer of `color`; a moved object takes its
    // new layer's shown flag.
    int SetColor(qm::COLORREF color) override;

    // The work paths of the outline (see work_paths.h); the caller owns the
    // ring. A vector shape marks the image record as having no bitmap.
    virtual PathObject* GetWorkPaths(float flatness, PathObject** out, EngraveImage* image);

    // Rubber band and click tests in device units.
    virtual int IntersectsRect(int x, int y, int width, int height) const;
    virtual int HitTest(int x, int y) const;
    // The box of the outline flattened at 0.002 mm; (0,0,0,0) when empty.
    virtual qm::RectF GetBoundsF() const;
    // GetBoundsF in device units, each value truncated towards zero.
    virtual RectI GetBounds() const;
    virtual void InvertColors() {}
    // Smooths every polyline figure (levels 1 to 4); 1 when the path
    // changed. Paths with curves are left alone.
    virtual int Smooth(int level);

    // Drawing in device units; a hidden shape draws nothing.
    virtual void Draw(Canvas& canvas, int columns, double columnPitch, int rows, double rowPitch) const;
    virtual void DrawPath(Canvas& canvas, double factor) const;
    virtual void DrawLeadInOut(Canvas& canvas) const;
    virtual void DrawNodeHandles(Canvas& canvas) const;

    virtual void Offset(float dx, float dy);
    virtual void Scale(float sx, float sy, float cx, float cy);
    // Rotates about c by the angle from the direction c->p1 to c->p2.
    virtual void RotateByPoints(float cx, float cy, float x1, float y1, float x2, float y2);
    // Positive angles turn clockwise on the screen.
    virtual void Rotate(float angle, float cx, float cy);
    virtual void MirrorHorz(float x);
    virtual void MirrorVert(float y);
    // Maps every point with StretchPointByHandle from the selection
    // rectangle `rect`; returns false (outputs untouched) for no drag.
    virtual bool Stretch(const qm::RectF& rect, int handle, double dx, double dy, qm::RectF* newRect,
                         int* newHandle);

    virtual void ReverseDirection();
    // Makes the closed outline start at the point of the segment under the
    // device point; 1 when a segment was there.
    virtual int InsertNodeAt(int x, int y);
    // 1 when the path has more than two points and its last one closes.
    virtual int IsClosed() const;
    // Closes the last figure of a path of more than two points.
    virtual void CloseFigure();

    // A copy of the path in device units.
    qm::Path CloneScaledPath() const;
    // Prepares the shape to be worked from near (x, y) and returns where its
    // route then ends: a closed outline starts at its node nearest the
    // point, an open one is reversed when its end is the nearer.
    qm::PointF FindNodeNear(float x, float y);

    const qm::Path& GetPath() const { return path_; }
    // Replaces the outline.
    void SetPath(const qm::Path& path);
    // Replaces the outline, taking over the path's storage.
    void SetPath(qm::Path&& path);
    // Exchanges the outlines of two objects, as two SetPath calls would.
    void SwapPath(CShape& other);
    // Counts the outline changes (on any thread) of the shapes that some
    // list's grid was made over, so that a grid can tell when it is stale.
    static std::uint64_t OutlineRevision();
    // From now on the shape's outline changes count in OutlineRevision.
    void WatchOutline() const { outlineWatched_.store(true, std::memory_order_relaxed); }
    // A number no other outline of any shape had: it changes with every
    // change of this outline, so a drawing made from it can tell when it is
    // stale.
    std::uint64_t OutlineStamp() const { return outlineStamp_; }

    int IsShown() const { return shown_; }
    void SetShown(int shown) { shown_ = shown; }

    const std::vector<int>& GroupIds() const { return groupIds_; }
    // Handing the list out for change marks it as perhaps no longer empty.
    std::vector<int>& GroupIds()
    {
        groupsTouched_ = true;
        return groupIds_;
    }

    int GetArrayGroup() const { return arrayGroup_; }
    int GetArrayColumn() const { return arrayColumn_; }
    int GetArrayRow() const { return arrayRow_; }
    void SetArrayPlace(int group, int column, int row);

    const ShapeLead& Lead() const { return lead_ ? *lead_ : kNoLead; }
    void SetLead(const ShapeLead& lead);
    // The id, group ids, leads, array values and shown flag of `other`;
    // values already equal are left unwritten.
    void CopyValuesOf(const CShape& other);

protected:
    // Copy construction for Clone: the path and the colour.
    CShape(const CShape& source);

    // Every change of the outline goes through here.
    qm::Path& EditPath();
    // Maps every point and rebuilds the path with its old types.
    template <typename Map>
    void MapPoints(Map map);

private:
    static const ShapeLead kNoLead;

    // Laid out by what the passes over a long list touch. The first cache
    // line holds what a walk reads of each object (id, place, parent and, in
    // the base, the colour) and the flags an outline change or a copy of the
    // values checks; the second the outline with its stamp; the third what is
    // rarely set. Leads, rarer still, live apart, so that an object takes
    // three cache lines.
    int id_ = 0;
    int shown_ = 1;
    int arrayGroup_ = 0;
    int arrayColumn_ = 0;
    int arrayRow_ = 0;
    mutable std::atomic<bool> outlineWatched_{false};
    mutable bool boundsKnown_ = false; // boundsBox_ holds GetBoundsF, until the path changes
    bool groupsTouched_ = false;       // false while groupIds_ is still empty
    bool leadSet_ = false;             // lead_ is not null
    int selected_ = 0;
    CShape* parent_ = nullptr;
    qm::Path path_;
    std::uint64_t outlineStamp_;
    std::vector<int> groupIds_;
    std::unique_ptr<ShapeLead> lead_;  // null while never set: kNoLead
    mutable qm::RectF boundsBox_;
};

template <typename Map>
void CShape::MapPoints(Map map)
{
    std::vector<qm::PointF> points(path_.Points().begin(), path_.Points().end());
    std::vector<std::uint8_t> types(path_.Types().begin(), path_.Types().end());
    for (qm::PointF& p : points)
        p = map(p);
    qm::Path rebuilt(path_.GetFillMode());
    if (qm::Path::FromArrays(points, types, rebuilt, path_.GetFillMode()) == qm::PathStatus::Ok)
        EditPath() = std::move(rebuilt);
}
