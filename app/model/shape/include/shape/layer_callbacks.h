// The notifications the document installs on its shape list, so that the
// layer table follows the document: a layer comes into use with the first
// object of its colour and goes out of use when the last one leaves. They
// refresh the control panel's layer list when a layer changed and the list
// is the document's (g_ShapeList). Moving an object within the list leaves
// the layers as they are.
#pragma once

#include "shape/shape_list.h"

int OnShapeListAdded(CShapeList* list, CShape* object, POSITION position);
int OnShapeListRemoved(CShapeList* list, CShape* object, POSITION position);
int OnShapeListEmptied(CShapeList* list);
int OnShapeListMerged(CShapeList* list, CShapeList* added);

// Installs the four as the list's list-style after callbacks.
void InstallLayerCallbacks(CShapeList& list);
