/*
 * Sorts the document's shapes into per-position lists when the dialog opens and merges these lists
 * back into one order at the end. The session holds bare shape pointers and doesn't own them, so
 * CommitOrder checks them against the document as it is by then. ApplyOrder then rearranges the
 * list to match.
 */
#include "set_orders/set_orders_session.h"

#include "shape/shape.h"
#include "shape/shape_list.h"

#include <unordered_map>
#include <unordered_set>

namespace qm {
namespace {

template <class F>
void ForEachShape(const CShapeList& list, F&& visit)
{
    for (POSITION p = list.GetHeadPosition(); p != nullptr;)
        visit(CShapeList::GetNext(p));
}

} // namespace

void SetOrdersSession::Open(const CShapeList& document, const std::vector<COLORREF>& positionColours)
{
    layers_.clear();
    std::unordered_map<COLORREF, size_t> first;
    for (COLORREF colour : positionColours) {
        // emplace keeps the earlier entry, so with colours 1, 2, 1 the third position starts
        // empty.
        first.emplace(colour, layers_.size());
        layers_.push_back(LayerOrder{colour, {}, {}});
    }
    ForEachShape(document, [&](CShape* shape) {
        const auto it = first.find(shape->GetColor());
        if (it != first.end())
            layers_[it->second].pending.push_back({shape, false});
    });
}

std::vector<CShape*> SetOrdersSession::CommitOrder(const CShapeList& document) const
{
    std::unordered_set<CShape*> present;
    std::unordered_map<COLORREF, std::vector<CShape*>> byColour;
    std::vector<CShape*> inOrder;
    ForEachShape(document, [&](CShape* shape) {
        present.insert(shape);
        inOrder.push_back(shape);
        byColour[shape->GetColor()].push_back(shape);
    });
    std::vector<CShape*> order;
    order.reserve(inOrder.size());
    std::unordered_set<CShape*> placed;
    auto place = [&](CShape* shape) {
        // Compares pointers only, since a shape kept in the lists may have been deleted meanwhile.
        // The insert refuses a shape already placed, so none appears twice.
        if (present.count(shape) != 0 && placed.insert(shape).second)
            order.push_back(shape);
    };
    for (const LayerOrder& layer : layers_) {
        for (const auto& e : layer.ordered)
            place(e.item);
        for (const auto& e : layer.pending)
            place(e.item);
        // Shapes added since Open turn up here; the others of this colour are already placed and
        // are skipped.
        const auto it = byColour.find(layer.colour);
        if (it != byColour.end())
            for (CShape* shape : it->second)
                place(shape);
    }
    for (CShape* shape : inOrder)
        place(shape);
    return order;
}

void SetOrdersSession::ResetPosition(int position, const CShapeList& document)
{
    // At throws for a position out of range, before anything is cleared.
    LayerOrder& layer = At(position);
    layer.pending.clear();
    layer.ordered.clear();
    ForEachShape(document, [&](CShape* shape) {
        if (shape->GetColor() == layer.colour)
            layer.pending.push_back({shape, false});
    });
}

void ApplyOrder(CShapeList& list, const std::vector<CShape*>& order)
{
    std::unordered_map<CShape*, POSITION> where;
    where.reserve(list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p != nullptr;) {
        // GetNext advances p, so the shape's own position is saved first.
        POSITION here = p;
        where.emplace(CShapeList::GetNext(p), here);
    }
    for (CShape* shape : order) {
        const auto it = where.find(shape);
        if (it == where.end() || it->second == nullptr)
            continue;
        // For a list a b c and the order c a b, the steps give a b c, b c a and c a b. A shape
        // missing from the order would stay in front of the moved ones.
        list.MoveToTail(it->second);
        // Marks the shape as moved, so a repeated entry is skipped.
        it->second = nullptr;
    }
}

} // namespace qm
