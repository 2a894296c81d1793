/*
 * Implements a shape's identity, values and outline. Path changes go through EditPath, which drops
 * the cached bounds, takes a new stamp and, for a watched shape, raises the shared revision. Ids
 * and stamps come from atomic counters, so shapes built on different threads do not share one.
 */
#include "shape/shape.h"

#include "layers/layer_visible.h"
#include "shape/project_file_version.h"
#include "shape/work_paths.h"
#include "tressle/engrave_image.h"

#include <utility>

std::atomic<int> g_NextShapeId{1};

namespace {

std::atomic<std::uint64_t> outlineRevision{0};
std::atomic<std::uint64_t> lastOutlineStamp{0};

// fetch_add returns the old value, so the first stamp is 1 and 0 is not given out at the start.
std::uint64_t NewOutlineStamp() { return lastOutlineStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

} // namespace
int g_NextArrayGroup = 1;
std::int32_t g_ProjectFileVersion = PROJECT_FILE_MAGIC;

CShape::CShape() : id_(g_NextShapeId++), outlineStamp_(NewOutlineStamp()) {}

CShape::CShape(const qm::Path& path) : id_(g_NextShapeId++), path_(path), outlineStamp_(NewOutlineStamp()) {}

CShape::CShape(qm::Path&& path) : id_(g_NextShapeId++), path_(std::move(path)), outlineStamp_(NewOutlineStamp()) {}

// Members not named here take their in-class defaults: the copy starts unwatched, unselected,
// without a parent and with its bounds still to be computed.
CShape::CShape(const CShape& source)
    : LayerClient(source), id_(g_NextShapeId++), path_(source.path_), outlineStamp_(NewOutlineStamp())
{
}

CShape* CShape::Clone() const { return new CShape(*this); }

void CShape::SetPath(const qm::Path& path) { EditPath() = path; }

void CShape::SetPath(qm::Path&& path) { EditPath() = std::move(path); }

void CShape::SwapPath(CShape& other) { std::swap(EditPath(), other.EditPath()); }

std::uint64_t CShape::OutlineRevision() { return outlineRevision.load(std::memory_order_relaxed); }

int CShape::SetColor(qm::COLORREF color)
{
    const int moved = LayerClient::SetColor(color);
    const int slot = GetLayerIndex();
    // The range test guards the LayerVisible index; an object that did not move keeps its own
    // shown flag.
    if (moved != 0 && slot >= 0 && slot < static_cast<int>(kLayerCount))
        SetShown(LayerVisible[static_cast<std::size_t>(slot)]);
    return moved;
}

qm::Path& CShape::EditPath()
{
    // The marking happens before the caller writes, so use the returned reference at once: a later
    // write through a kept one would leave bounds computed in between, and the stamp, out of date.
    if (outlineWatched_.load(std::memory_order_relaxed))
        outlineRevision.fetch_add(1, std::memory_order_relaxed);
    if (boundsKnown_)
        boundsKnown_ = false;
    outlineStamp_ = NewOutlineStamp();
    return path_;
}

const ShapeLead CShape::kNoLead{};

void CShape::SetLead(const ShapeLead& lead)
{
    if (lead_)
        *lead_ = lead;
    else
        lead_ = std::make_unique<ShapeLead>(lead);
    leadSet_ = true;
}

void CShape::CopyValuesOf(const CShape& other)
{
    // Unchanged values stay unwritten, so that copying over a copy of the
    // same object leaves its cache lines clean.
    if (id_ != other.id_)
        id_ = other.id_;
    // Two clear marks mean both lists are empty, so neither vector has to be read.
    if (groupsTouched_ || other.groupsTouched_) {
        if (groupIds_ != other.groupIds_)
            GroupIds() = other.groupIds_; // the mark stays: a reference handed out may still change the list
    }
    // leadSet_ answers for lead_ without touching its colder cache line, and guarantees that the
    // dereference below is not of null.
    if (other.leadSet_) {
        SetLead(*other.lead_);
    } else if (leadSet_) {
        lead_.reset();
        leadSet_ = false;
    }
    if (arrayGroup_ != other.arrayGroup_ || arrayColumn_ != other.arrayColumn_ || arrayRow_ != other.arrayRow_)
        SetArrayPlace(other.arrayGroup_, other.arrayColumn_, other.arrayRow_);
    if (shown_ != other.shown_)
        shown_ = other.shown_;
}

void CShape::SetArrayPlace(int group, int column, int row)
{
    arrayGroup_ = group;
    arrayColumn_ = column;
    arrayRow_ = row;
}

int CShape::IsClosed() const
{
    const auto types = path_.Types();
    return types.size() > 2 && qm::ClosesFigure(types.back()) ? 1 : 0;
}

void CShape::CloseFigure()
{
    // Tested before EditPath, because calling it alone would already renew the stamp and discard
    // the bounds.
    if (path_.PointCount() > 2 && !qm::ClosesFigure(path_.Types().back()))
        EditPath().CloseFigure();
}

PathObject* CShape::GetWorkPaths(float flatness, PathObject** out, EngraveImage* image)
{
    if (image != nullptr) { // a vector shape has no bitmap
        image->pixels = nullptr;
        image->info.imageBytes = 0;
    }
    *out = BuildShapeWorkPaths(*this, flatness);
    return *out;
}
