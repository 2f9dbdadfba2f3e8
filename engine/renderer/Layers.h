// Layers: the document's ordered layer array `layers`.
//
// Index 0 is the paper layer at the bottom, the last index the top layer.
// The array owns its layers: removing one frees it (Layer_Free), after
// the engine state that borrows it lets go (LayerRelease.h). Every
// operation does nothing (answering null or 0) while `layers` is null, that
// is before the first surface change and after a surface creation.
// Engine thread, under the engine lock.
#pragma once

#include <cstdint>

struct Array;
struct Layer;

extern Array* layers;

// Number of layers; 0 without the array.
uint32_t Layers_Count();
// The layer at an index; null outside the array.
Layer* Layers_Get(int32_t index);
// Takes ownership of the layer. An index beyond the top appends.
void Layers_Insert(Layer* layer, int32_t index);
void Layers_AddFirst(Layer* layer);
void Layers_AddLast(Layer* layer);
// Takes the layer at `from` out and inserts it at `to`, counted after the
// removal; nothing when `from` holds no layer.
void Layers_Move(int32_t from, int32_t to);
// Frees the layer at the index and removes its slot; nothing outside.
void Layers_Remove(int32_t index);
// Finds the layer by identity; when present frees it and removes its slot.
void Layers_RemoveLayer(Layer* layer);
// Frees every layer and empties the array (the array stays).
void Layers_RemoveAll();
