// The layer table g_LayerTable: 200 LayerParam slots, one per colour in use.
// A slot is in use while the document holds an object of its colour; among
// the slots in use a colour is a unique key. Slots out of use keep their
// colour and parameters, so a returning colour gets them back.
//
// Look-ups by colour go through an index kept in step by the functions of
// this module; it notices direct writes to InUse or Color of g_LayerTable
// (loading Layers.cfg or a project file) by itself, and
// InvalidateLayerIndex after such writes only saves it the detour.
#pragma once

#include "platform/win_types.h"
#include "settings/sys_config.h"

#include <cstdint>
#include <span>
#include <vector>

// The colour the allocation functions return when no slot is free.
constexpr qm::COLORREF NO_FREE_LAYER_COLOR = 0x737170;

// The key a slot gets when it comes into use: after every other slot.
constexpr std::int32_t kNewLayerOrderKey = 200;

// The largest pass count a layer is worked with.
constexpr int kMaxLayerTimes = 1000;

// The first slot in use whose colour is `color`, or -1.
int FindLayerByColor(qm::COLORREF color);

// Finds the slot of a colour, or brings one into use: a slot out of use that
// had this colour first, else the first slot out of use. Returns 1 when a
// slot came into use, else 0. When all slots are in use and none has the
// colour, `slot` is 0 (the object joins slot 0's layer) and the colour is
// noted as refused.
int FindOrAllocLayer(qm::COLORREF color, int* slot);

// Forgets the colour index; the next look-up rebuilds it from the table.
void InvalidateLayerIndex();

// Colours refused because the table was full, since the last call; each
// colour once, in the order first refused. `requests` counts every refusal.
// The document reports them after Open and Import.
struct LayerRefusals {
    std::vector<qm::COLORREF> colors;
    int requests = 0;
};
LayerRefusals TakeLayerRefusals();

// Output order. Keys compare as unsigned numbers; ties go by slot number.
void RenumberLayerOrder();
// The slot of the n-th layer in use in output order, or -1. Does not renumber.
int GetLayerAtOutputPos(int n);
// Moves a layer to the place of the n-th layer in use (the panel's Up and
// Down). A slot outside 0..199 does nothing.
void MoveLayerToPosition(int slot, int n);

// Prepares the first slot out of use as an engrave or cut layer and returns
// its colour (NO_FREE_LAYER_COLOR when none is free). The slot comes into use
// when the first object of that colour enters the document.
qm::COLORREF AllocEngraveLayer();
qm::COLORREF AllocCutLayer();

// ReverseLen of the first of the first `count` rows with
// MinSpeed <= speed <= MaxSpeed; 0.0 when none. Rows past rows.size() are
// never read.
double LookupEngraveBacklash(double speed, std::span<const EngraveSpeedRow> rows, int count);
// The back-lash length for an engrave or grade-engrave layer's speed; 0.0
// for other modes and for slots outside 0..199.
double GetLayerEngraveBacklash(int slot);

// The pass count capped at 1000.
int ClampLayerTimes(int count);
