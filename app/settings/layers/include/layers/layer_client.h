// What the layer table needs of a drawing object: its colour, which is the
// key of its layer, and the layer operations that objects may override (a
// group answers for its members). CShape derives from it.
//
// The table counts, per colour, the objects that the document holds, so
// that asking whether any other object still uses a layer needs no walk of
// the document. The count follows the document list's notifications (see
// layer_notifications.h) and every colour change made through
// StoreLayerColor.
#pragma once

#include "platform/win_types.h"

#include <cstdint>
#include <functional>

class LayerClient {
public:
    LayerClient() = default;
    // A copy is a new object: it is not in the document.
    LayerClient(const LayerClient& other) : color_(other.color_) {}
    LayerClient& operator=(const LayerClient&) = delete;
    virtual ~LayerClient();

    qm::COLORREF LayerColor() const { return color_; }
    // Writes the colour directly, without touching the table.
    void StoreLayerColor(qm::COLORREF color);

    // The slot of the object's colour, -1 when that colour has no slot in use.
    virtual int GetLayerIndex() const;
    // 1 when the object's slot is `slot`.
    virtual int IsOnLayer(int slot) const;
    // 1 when `other` is another object with the same slot.
    virtual int IsSameLayer(const LayerClient* other) const;
    virtual int AttachLayer();
    virtual int ReleaseLayer();
    // Moves the object to the layer of `color`; 1 when it moved.
    virtual int SetColor(qm::COLORREF color);

    // Calls `visit` for every object that carries a colour of its own within
    // this one: the object itself, or a group's members.
    virtual void ForEachLayerMember(const std::function<void(LayerClient&)>& visit);

private:
    friend class DocumentLayerUse;

    qm::COLORREF color_ = 0;
    // How often the object is counted in the document, valid while
    // useGeneration_ equals the count's current generation.
    std::uint64_t useGeneration_ = 0;
    std::int32_t useCount_ = 0;
};
