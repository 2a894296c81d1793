/*
 * Turns one band of shapes into the layer records of a two-head program. The shapes are copied and
 * grouped by colour; Run then walks the layers in output order, and DivideList splits the shapes
 * of each layer into pairs that both heads work at once and a remainder with one list per head.
 * WriteDual and WriteSingle set up the heads and write the path rings, which RingOf builds on
 * first use and keeps for further passes. The working head and the current head distance are
 * tracked throughout, and the head is handed back through DoubleHeadState for the next band.
 */
#include "builder/double_head_layers.h"

#include "builder/feed_bands.h"
#include "builder/layer_passes.h"
#include "builder/program_layout.h"
#include "builder/ring_moves.h"
#include "builder/work_division.h"
#include "builder/work_path_seams.h"
#include "layers/layer_table.h"
#include "program/program_append.h"
#include "settings/settings_globals.h"
#include "shape/shape.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// Works for heads 1 and 2 alone: 3 - 1 = 2 and 3 - 2 = 1.
int OtherHead(int head)
{
    return 3 - head;
}

bool IsEngraveMode(int mode)
{
    return mode == WORK_MODE_ENGRAVE || mode == WORK_MODE_GRADE_ENGRAVE;
}

// The shapes of one output and its path ring, built when first written.
struct Output {
    // Non-owning pointers, either to the band's copies or to the shapes listed in joined.
    OutputShapes shapes;
    JoinedOutlines joined;          // the joined outlines of an engrave vector list
    qm::RectF bounds;               // union bounds of the shapes, after joining
    // The optional tells "not tried yet" from "tried, nothing to write", so an empty output is not
    // built again on each pass.
    std::optional<LayerRing> ring;  // once built; may hold null
};

// A dual output: the left and the right half of an array group.
struct DualOutput {
    // Index 0 is the left half, written when head 1 is working; index 1 is the right half, for
    // head 2.
    std::array<Output, 2> halves;
    double dx = 0.0;
};

// The outputs of one list of a layer (its vector or its image shapes).
struct ListWork {
    std::vector<DualOutput> duals;
    std::array<Output, 2> singles; // head 1's and head 2's list
};

// The copies of one colour, vector and image shapes apart, in list order.
struct ColorCopies {
    std::vector<std::size_t> vectors;
    std::vector<std::size_t> images;
};

class BandLayers {
public:
    BandLayers(ProgramWriter& writer, const DoubleHeadBand& band, DoubleHeadState& state, OutputPaths& paths,
               WorkerServices& services)
        : writer_(writer), band_(band), state_(state), paths_(paths), services_(services),
          head_(state.head), headDistance_(g_SysConfig.WorkBench.HeaderDistance)
    {
    }

    bool Run();

private:
    bool CopyShapes();
    bool WriteLayer(int slot, const LayerParam& layer, const ColorCopies& copies);
    ListWork DivideList(const std::vector<std::size_t>& copies, bool images, bool engrave);
    void TakeShapes(Output& output, const std::vector<std::size_t>& copies, const std::vector<std::size_t>& listed,
                    bool images, bool join);
    bool WriteList(ListWork& list, int slot, const LayerParam& layer);
    void WriteDual(DualOutput& dual, int slot, const LayerParam& layer);
    void WriteSingle(Output& output, int slot, const LayerParam& layer);
    PathLayer* RingOf(Output& output, int slot, const LayerParam& layer);
    void AppendHead(int head);

    ProgramWriter& writer_;
    const DoubleHeadBand& band_;
    DoubleHeadState& state_;
    OutputPaths& paths_;
    WorkerServices& services_;
    // Working head, 1 or 2. It goes back to state_ at the end of Run.
    int head_;
    // Head distance last set up. A change of head shifts the last x by this value, so it must
    // follow each setup written.
    double headDistance_;
    ProgramBounds datum_;
    PathOrdering order_;
    // Owns the copies that the outputs point to. places_ and bounds_ run parallel to it, and the
    // lists in byColor_ hold its indices.
    std::vector<std::unique_ptr<CShape>> copies_;
    std::vector<ArrayPlace> places_;
    std::vector<qm::RectF> bounds_;
    std::unordered_map<qm::COLORREF, ColorCopies> byColor_;
};

bool BandLayers::Run()
{
    // A shape that is too wide is not a cancellation: the abort flag is set and true is returned,
    // so the caller does not take it for one.
    if (!CopyShapes())
        return true;
    // Taken from the first band's drawing, which stays the same for later bands; RingOf moves
    // their rings to this datum.
    datum_ = ComputeProgramBounds(band_.drawing);
    std::vector<std::size_t> all(copies_.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    // The path ordering comes from the bounds of the whole band, so the layers share it.
    order_ = GetPathOrdering(UnionBounds(bounds_, all));

    // Has to come before the loop, which looks the layers up by output position.
    RenumberLayerOrder();
    const auto inUse = std::count_if(g_LayerTable.begin(), g_LayerTable.end(),
                                     [](const LayerParam& l) { return l.InUse != 0; });
    for (int p = 0; p < inUse; ++p) {
        if (paths_.Cancelled())
            return false;
        const int slot = GetLayerAtOutputPos(p);
        if (slot < 0)
            continue;
        const LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
        if (layer.InUse == 0 || layer.Output == 0 || layer.WorkMode < WORK_MODE_CUT ||
            layer.WorkMode > WORK_MODE_HOLE)
            continue;
        // A layer whose colour no shape has still goes through WriteLayer with empty lists, so its
        // header and end records are written.
        const auto found = byColor_.find(layer.Color);
        static const ColorCopies kNone;
        if (!WriteLayer(slot, layer, found != byColor_.end() ? found->second : kNone))
            return false;
    }
    state_.head = head_;
    return !paths_.Cancelled();
}

bool BandLayers::CopyShapes()
{
    // Widest shape allowed: with a range of 1300 and heads 300 apart it is 1000.
    const double widest = g_SysConfig.WorkBench.RangeX - g_SysConfig.WorkBench.HeaderDistance;
    copies_.reserve(band_.shapes.size());
    for (const CShape* shape : band_.shapes) {
        std::unique_ptr<CShape> copy(shape->Clone());
        copy->SetLead(shape->Lead());
        // DivideList groups the shapes by array place as read from the copies, so the place has to
        // be carried over to them.
        copy->SetArrayPlace(shape->GetArrayGroup(), shape->GetArrayColumn(), shape->GetArrayRow());
        const qm::RectF bounds = copy->GetBoundsF();
        if (static_cast<double>(bounds.width) > widest) {
            // The flag lives in the state shared by the bands, so the message appears once even if
            // several bands hold a shape that is too wide.
            if (!state_.widthReported)
                services_.ShowMessage(kHeadOverlapMessage);
            state_.widthReported = true;
            services_.SetAborted();
            return false;
        }
        // copies_.size() is the index this copy is about to get, so the list entry must be made
        // before the copy is appended.
        ColorCopies& color = byColor_[copy->GetColor()];
        (copy->GetType() == SHAPE_IMAGE ? color.images : color.vectors).push_back(copies_.size());
        places_.push_back({copy->GetArrayGroup(), copy->GetArrayColumn(), copy->GetArrayRow()});
        bounds_.push_back(bounds);
        copies_.push_back(std::move(copy));
    }
    return true;
}

ListWork BandLayers::DivideList(const std::vector<std::size_t>& copies, bool images, bool engrave)
{
    std::vector<ArrayPlace> places;
    std::vector<qm::RectF> bounds;
    places.reserve(copies.size());
    bounds.reserve(copies.size());
    // Local places and bounds follow the order of copies, so the indices coming back from the
    // division are positions in copies, not in copies_.
    for (std::size_t i : copies) {
        places.push_back(places_[i]);
        bounds.push_back(bounds_[i]);
    }
    const double headDistance = g_SysConfig.WorkBench.HeaderDistance;
    const WorkDivision division = DivideWork(places, bounds, headDistance);
    ListWork list;
    list.duals.resize(division.duals.size());
    for (std::size_t d = 0; d < division.duals.size(); ++d) {
        DualOutput& dual = list.duals[d];
        dual.dx = division.duals[d].dx;
        // The worked half is joined when its paths are built.
        TakeShapes(dual.halves[0], copies, division.duals[d].left, images, false);
        TakeShapes(dual.halves[1], copies, division.duals[d].right, images, false);
    }
    // What found no partner is split between the heads by its bounds and the range in x.
    const HeadLists heads = SplitByHead(bounds, division.remainder, g_SysConfig.WorkBench.RangeX);
    TakeShapes(list.singles[0], copies, heads.head1, images, engrave);
    TakeShapes(list.singles[1], copies, heads.head2, images, engrave);
    return list;
}

void BandLayers::TakeShapes(Output& output, const std::vector<std::size_t>& copies,
                            const std::vector<std::size_t>& listed, bool images, bool join)
{
    std::vector<CShape*> shapes;
    std::vector<std::size_t> taken;
    shapes.reserve(listed.size());
    taken.reserve(listed.size());
    // Two steps of lookup: with copies = {4, 7, 9} and listed = {0, 2}, the shapes taken are
    // copies_[4] and copies_[9].
    for (std::size_t i : listed) {
        shapes.push_back(copies_[copies[i]].get());
        taken.push_back(copies[i]);
    }
    output.bounds = UnionBounds(bounds_, taken);
    if (images) {
        output.shapes.images = std::move(shapes);
    } else if (join && !shapes.empty()) {
        output.joined = JoinEngraveOutlines(shapes, kEngraveJoinTolerance);
        output.shapes.vectors = output.joined.shapes;
        output.shapes.joined = true;
        // Joining may change the shapes, so the bounds are measured again; WriteSingle picks the
        // head by their centre.
        std::vector<qm::RectF> joined;
        for (const CShape* shape : output.shapes.vectors)
            joined.push_back(shape->GetBoundsF());
        std::vector<std::size_t> all(joined.size());
        for (std::size_t k = 0; k < all.size(); ++k)
            all[k] = k;
        output.bounds = UnionBounds(joined, all);
    } else {
        output.shapes.vectors = std::move(shapes);
    }
}

bool BandLayers::WriteLayer(int slot, const LayerParam& layer, const ColorCopies& copies)
{
    const bool engrave = IsEngraveMode(layer.WorkMode);
    // Divided once, before the passes, so the rings built in the first pass serve the later ones.
    // Vector shapes come before images in each pass.
    std::array<ListWork, 2> lists{DivideList(copies.vectors, false, engrave), DivideList(copies.images, true, engrave)};
    const int passes = ClampLayerTimes(layer.Times);
    for (int pass = 0; pass < passes; ++pass) {
        if (paths_.Cancelled())
            return false;
        WriteLayerHeader(writer_, layer);
        for (ListWork& list : lists) {
            if (!WriteList(list, slot, layer))
                return false;
        }
        WriteLayerEnd(writer_, layer);
    }
    return true;
}

bool BandLayers::WriteList(ListWork& list, int slot, const LayerParam& layer)
{
    for (DualOutput& dual : list.duals) {
        if (paths_.Cancelled())
            return false;
        WriteDual(dual, slot, layer);
    }
    // WriteSingle may change head_, so the order is fixed by the head in use at the start. Head
    // 1's list is at index 0, head 2's at index 1.
    const int first = head_;
    for (int head : {first, OtherHead(first)}) {
        if (paths_.Cancelled())
            return false;
        WriteSingle(list.singles[static_cast<std::size_t>(head - 1)], slot, layer);
    }
    return !paths_.Cancelled();
}

PathLayer* BandLayers::RingOf(Output& output, int slot, const LayerParam& layer)
{
    if (output.ring)
        return output.ring->get();
    // Marks the output as tried before the early returns below, which then leave a null ring
    // behind.
    output.ring.emplace();
    if (output.shapes.vectors.empty() && output.shapes.images.empty())
        return nullptr;
    ObjectRing objects = paths_.Objects(slot, layer, output.shapes, order_);
    if (!objects || paths_.Cancelled())
        return nullptr;
    // The ring takes ownership of the new layer, and the layer takes over the objects released by
    // paths_.
    auto* pathLayer = new PathLayer;
    pathLayer->layer = static_cast<std::int16_t>(slot);
    pathLayer->objects = objects.release();
    output.ring->reset(pathLayer);
    // Both moves change the ring in place and run just once, when it is built. A cached ring must
    // not pass through here again, or it would be moved twice.
    if (band_.g != 0.0)
        ShiftRingsY(band_.g, pathLayer);
    if (band_.first)
        MoveRingsToDatum(band_.drawing, pathLayer);
    else
        MoveRingsToGivenDatum(datum_.datumX, datum_.datumY, pathLayer);
    return pathLayer;
}

void BandLayers::AppendHead(int head)
{
    AppendRecord1(writer_.Program(), CODE_MULTI_LASER_SEL, IntWord(head));
}

void BandLayers::WriteDual(DualOutput& dual, int slot, const LayerParam& layer)
{
    // Just the working head's half gets a ring; the other half is covered by the second head
    // running dx away. With head 1 working, halves[0] is written and head 2 is given the distance.
    PathLayer* ring = RingOf(dual.halves[head_ == 1 ? 0 : 1], slot, layer);
    if (ring == nullptr)
        return;
    BinProgram& program = writer_.Program();
    AppendCodeRecord(program, CODE_MULTI_LASER_OFF);
    // A zero distance gets no distance record, though it is still remembered below.
    if (dual.dx > 0.0) {
        AppendHead(OtherHead(head_));
        AppendRecord1(program, CODE_MULTI_LASER_DIS, IntWord(writer_.Units(static_cast<float>(dual.dx))));
    }
    headDistance_ = dual.dx;
    AppendCodeRecord(program, CODE_MULTI_LASER_ON);
    AppendHead(head_);
    WriteDoubleHeadObjects(writer_, layer, ring->objects);
    state_.wroteWork = true;
}

void BandLayers::WriteSingle(Output& output, int slot, const LayerParam& layer)
{
    PathLayer* ring = RingOf(output, slot, layer);
    if (ring == nullptr)
        return;
    BinProgram& program = writer_.Program();
    AppendCodeRecord(program, CODE_MULTI_LASER_OFF);
    // Immediate output stays with the current head. Otherwise the centre decides: in a range of
    // 1300, a centre at 700 goes to head 2, while one at exactly 650 goes to head 1.
    int wanted = head_;
    if (g_SoftConfig.IfImmediateOut == 0) {
        const qm::RectF r = output.bounds;
        const double centre = static_cast<double>(r.x) + static_cast<double>(r.width) / 2.0;
        wanted = centre > g_SysConfig.WorkBench.RangeX / 2.0 ? 2 : 1;
    }
    if (wanted != head_) {
        // Changing heads moves the reference for x by the distance still in force. With 300 units
        // between the heads, a last x of 100 becomes 400 on changing to head 2, and 400 becomes
        // 100 on changing back. This has to happen before headDistance_ is overwritten below.
        const std::int64_t shift = writer_.Units(headDistance_);
        writer_.ShiftLastX(wanted == 1 ? -shift : shift);
        writer_.ClearCurrentPoint();
        head_ = wanted;
    }
    headDistance_ = g_SysConfig.WorkBench.HeaderDistance;
    AppendHead(OtherHead(head_));
    AppendCodeRecord(program, CODE_MULTI_LASER_DIS_EDGE);
    AppendHead(head_);
    WriteDoubleHeadObjects(writer_, layer, ring->objects);
    state_.wroteWork = true;
}

} // namespace

bool BuildDoubleHeadLayers(ProgramWriter& writer, const DoubleHeadBand& band, DoubleHeadState& state,
                           OutputPaths& paths, WorkerServices& services)
{
    return BandLayers(writer, band, state, paths, services).Run();
}
