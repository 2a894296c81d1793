// What the set-orders dialog arranges while it is open: for each layer in
// use, in output order, the shapes still to be ordered and those ordered,
// and the document order they make when it closes.
#pragma once

#include "set_orders/order_moves.h"

#include "platform/win_types.h"

#include <vector>

class CShape;
class CShapeList;

namespace qm {

struct LayerOrder {
    COLORREF colour = 0;
    OrderItems<CShape*> pending;
    OrderItems<CShape*> ordered;
};

class SetOrdersSession {
public:
    // One position per colour, in output order; each shape of the document
    // goes to the pending list of the first position of its colour.
    void Open(const CShapeList& document, const std::vector<COLORREF>& positionColours);

    int PositionCount() const { return static_cast<int>(layers_.size()); }
    LayerOrder& At(int position) { return layers_.at(static_cast<size_t>(position)); }
    const LayerOrder& At(int position) const { return layers_.at(static_cast<size_t>(position)); }

    // The new document order, a permutation of the document's current
    // shapes: per position its ordered, then its pending shapes, then shapes
    // of its colour that came in while the dialog was open; shapes of no
    // position last. Shapes gone from the document are dropped.
    std::vector<CShape*> CommitOrder(const CShapeList& document) const;

    // Empties the position's lists and puts its colour's shapes, in
    // document order, into its pending list.
    void ResetPosition(int position, const CShapeList& document);

private:
    std::vector<LayerOrder> layers_;
};

// Rearranges the list in place into `order`, which must be a permutation of
// its shapes: every shape is moved to the tail once.
void ApplyOrder(CShapeList& list, const std::vector<CShape*>& order);

} // namespace qm
