// A table reset to its defaults and a small stand-in for the document list,
// which raises the notifications the document's shape list raises.
#pragma once

#include "layers/layer_client.h"
#include "layers/layer_notifications.h"
#include "layers/layer_table.h"
#include "settings/settings_globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The table, the use counts and the refusals are process-wide, so they are reset on both sides of
// a test to keep one test's layers out of the next.
class LayerTableTest : public ::testing::Test {
protected:
    void SetUp() override { ResetTable(); }
    void TearDown() override { ResetTable(); }

    static void ResetTable()
    {
        ResetAllSettingsToDefaults();
        NoteDocumentLayersEmptied();
        // Taking the refusals also empties them.
        TakeLayerRefusals();
    }
};

struct FakeObject : LayerClient {
    // Storing the colour claims no layer; that happens when the object is announced as added.
    explicit FakeObject(qm::COLORREF color) { StoreLayerColor(color); }
};

// Owns its objects by id for its whole life and lists pointers to those now in the document, so a
// removed object can be added again.
class FakeDocument {
public:
    FakeObject& Object(int id, qm::COLORREF color = 0)
    {
        // The colour matters only at the first request for an id; later calls return the object
        // with the colour it has by then.
        auto& slot = objects_[id];
        if (!slot)
            slot = std::make_unique<FakeObject>(color);
        return *slot;
    }
    void Add(int id, qm::COLORREF color)
    {
        FakeObject& object = Object(id, color);
        list_.push_back(&object);
        if (NoteLayerObjectAdded(object, true) != 0)
            ++refreshes;
    }
    void Remove(int id)
    {
        FakeObject& object = Object(id);
        // The object must be on the list, as erasing the end iterator is undefined.
        list_.erase(std::find(list_.begin(), list_.end(), &object));
        if (NoteLayerObjectRemoved(object, true) != 0)
            ++refreshes;
    }
    void Recolor(int id, qm::COLORREF color)
    {
        if (Object(id).SetColor(color) != 0)
            ++refreshes;
    }
    // Remove-all of the document list.
    std::vector<LayerClient*> Empty()
    {
        NoteDocumentLayersEmptied();
        ++refreshes;
        // The caller gets the old list while objects_ keeps the objects alive, so the pointers
        // remain valid for Merge.
        return std::exchange(list_, {});
    }
    // Add-list at the tail.
    void Merge(const std::vector<LayerClient*>& objects)
    {
        for (LayerClient* object : objects) {
            list_.push_back(object);
            NoteLayerObjectMerged(*object, true);
        }
        // The whole batch counts as one refresh, however many objects it holds.
        ++refreshes;
    }

    int refreshes = 0;

private:
    std::map<int, std::unique_ptr<FakeObject>> objects_;
    std::vector<LayerClient*> list_;
};

// (slot, colour) of every layer in use, in output order.
inline std::vector<std::pair<int, qm::COLORREF>> OutputOrder()
{
    // This rewrites the stored keys but not the order they give.
    RenumberLayerOrder();
    std::vector<std::pair<int, qm::COLORREF>> order;
    // The loop ends at the first position past the layers in use, where the look-up gives -1.
    for (int n = 0;; ++n) {
        const int slot = GetLayerAtOutputPos(n);
        if (slot < 0)
            break;
        order.emplace_back(slot, g_LayerTable[static_cast<std::size_t>(slot)].Color);
    }
    return order;
}

inline int SlotsInUse()
{
    return static_cast<int>(std::count_if(g_LayerTable.begin(), g_LayerTable.end(),
                                          [](const LayerParam& l) { return l.InUse != 0; }));
}
