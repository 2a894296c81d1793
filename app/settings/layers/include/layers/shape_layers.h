// The layer operations of drawing objects (CShape::AttachLayer,
// ReleaseLayer and SetColor call them).
#pragma once

#include "layers/layer_client.h"
#include "platform/win_types.h"

// Brings the object's colour into use and gives the object the colour of its
// slot. Returns FindOrAllocLayer's result; when the table is full and
// refuses the colour, the object takes slot 0's colour and joins that layer
// (see TakeLayerRefusals).
int AttachShapeLayer(LayerClient* object);

// Takes the object's slot out of use when no object of the document is on
// it; 1 when it did. Called after the object has left the document.
int ReleaseShapeLayer(LayerClient* object);

// Moves the object to the layer of `color`; 1 when it moved. A colour the
// full table refuses puts the object on slot 0's layer.
int AssignShapeLayer(LayerClient* object, qm::COLORREF color);
