// The set-orders dialog's moves, over the items of one list with their
// selection. Moved items keep their selection unless said otherwise.
#pragma once

#include <algorithm>
#include <vector>

namespace qm {

template <class T>
struct OrderEntry {
    T item{};
    bool selected = false;
    friend bool operator==(const OrderEntry&, const OrderEntry&) = default;
};

template <class T>
using OrderItems = std::vector<OrderEntry<T>>;

// ">": the first selected item of `from` goes, unselected, to the end of `to`.
template <class T>
void MoveFirstSelected(OrderItems<T>& from, OrderItems<T>& to)
{
    auto it = std::find_if(from.begin(), from.end(), [](const OrderEntry<T>& e) { return e.selected; });
    if (it == from.end())
        return;
    to.push_back({it->item, false});
    from.erase(it);
}

// ">>": every item of `from`, in order, goes unselected to the end of `to`.
template <class T>
void MoveAllItems(OrderItems<T>& from, OrderItems<T>& to)
{
    for (const OrderEntry<T>& e : from)
        to.push_back({e.item, false});
    from.clear();
}

// The selected items to the top, in their order.
template <class T>
void MoveSelectedToTop(OrderItems<T>& items)
{
    std::stable_partition(items.begin(), items.end(), [](const OrderEntry<T>& e) { return e.selected; });
}

// The selected items to the bottom, in their order.
template <class T>
void MoveSelectedToBottom(OrderItems<T>& items)
{
    std::stable_partition(items.begin(), items.end(), [](const OrderEntry<T>& e) { return !e.selected; });
}

// Each selected item one place up, except the block already at the top.
template <class T>
void MoveSelectedUp(OrderItems<T>& items)
{
    size_t k = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].selected)
            continue;
        if (i > k)
            std::swap(items[i], items[i - 1]);
        ++k;
    }
}

// Each selected item one place down, except the block already at the bottom.
template <class T>
void MoveSelectedDown(OrderItems<T>& items)
{
    size_t k = 0;
    for (size_t n = items.size(); n-- > 0;) {
        if (!items[n].selected)
            continue;
        if (n + 1 + k < items.size())
            std::swap(items[n], items[n + 1]);
        ++k;
    }
}

template <class T>
void ReverseItems(OrderItems<T>& items)
{
    std::reverse(items.begin(), items.end());
}

} // namespace qm
