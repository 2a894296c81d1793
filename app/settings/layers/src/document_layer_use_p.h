// The count of the document's objects per colour.
#pragma once

#include "layers/layer_client.h"
#include "platform/win_types.h"

#include <cstdint>
#include <unordered_map>

class DocumentLayerUse {
public:
    // Counts the object's members as held by the document once more.
    static void Add(LayerClient& object);
    // Takes one count of each member back; members not counted are skipped.
    static void Remove(LayerClient& object);
    // The document holds nothing any more.
    static void Clear();
    // Moves a member's counts when its colour changes.
    static void Recolor(LayerClient& member, qm::COLORREF from, qm::COLORREF to);
    // How many objects of the document have this colour.
    static int UsersOf(qm::COLORREF color);
    // How often this member is counted.
    static int CountOf(const LayerClient& member);

private:
    static std::unordered_map<qm::COLORREF, int>& Counts();
    static std::uint64_t generation_;
};
