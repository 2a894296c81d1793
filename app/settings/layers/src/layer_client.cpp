/*
 * Ties an object to a layer through its colour alone. The slot is looked up again from color_ on
 * each query, while attaching, releasing and recolouring go to the shape-layer functions, which
 * write the resulting colour back through StoreLayerColor.
 */
#include "layers/layer_client.h"

#include "document_layer_use_p.h"
#include "layers/layer_table.h"
#include "layers/shape_layers.h"

LayerClient::~LayerClient()
{
    // An object deleted while the document still counts it must not keep
    // its layer in use.
    while (DocumentLayerUse::CountOf(*this) > 0)
        DocumentLayerUse::Remove(*this);
}

void LayerClient::StoreLayerColor(qm::COLORREF color)
{
    // Recolor needs the old colour, so it has to run before color_ is overwritten.
    DocumentLayerUse::Recolor(*this, color_, color);
    color_ = color;
}

int LayerClient::GetLayerIndex() const { return FindLayerByColor(color_); }

int LayerClient::IsOnLayer(int slot) const
{
    const int own = GetLayerIndex();
    // Without the sign test, slot -1 would match an object whose colour finds no layer.
    return own >= 0 && own == slot ? 1 : 0;
}

int LayerClient::IsSameLayer(const LayerClient* other) const
{
    return other != nullptr && other != this && other->GetLayerIndex() == GetLayerIndex() ? 1 : 0;
}

int LayerClient::AttachLayer() { return AttachShapeLayer(this); }

int LayerClient::ReleaseLayer() { return ReleaseShapeLayer(this); }

int LayerClient::SetColor(qm::COLORREF color) { return AssignShapeLayer(this, color); }

void LayerClient::ForEachLayerMember(const std::function<void(LayerClient&)>& visit) { visit(*this); }
