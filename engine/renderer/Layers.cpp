/*
 * Keeps the document's layers in order and frees those removed. Moving and removing look the layer
 * up through Layers_Get, whose range check guards them too; a layer is freed only after the engine
 * has let go of it.
 */
#include "renderer/Layers.h"

#include "renderer/LayerRelease.h"
#include "runtime/Array.h"
#include "runtime/Layer.h"

Array* layers = nullptr;

uint32_t Layers_Count()
{
    return layers ? Array_Length(layers) : 0;
}

Layer* Layers_Get(int32_t index)
{
    if (!layers || index < 0 || static_cast<uint32_t>(index) >= Array_Length(layers))
        return nullptr;
    return static_cast<Layer*>(Array_Get(layers, static_cast<uint32_t>(index)));
}

void Layers_Insert(Layer* layer, int32_t index)
{
    if (!layers || !layer)
        return;
    uint32_t count = Array_Length(layers);
    uint32_t at = index < 0 ? 0 : static_cast<uint32_t>(index);
    // Indexes are clamped: with 3 layers, -2 inserts at 0 and 9 inserts at 3, on top.
    Array_Insert(layers, layer, at > count ? count : at);
}

void Layers_AddFirst(Layer* layer)
{
    if (layers && layer)
        Array_AddFirst(layers, layer);
}

void Layers_AddLast(Layer* layer)
{
    if (layers && layer)
        Array_AddLast(layers, layer);
}

void Layers_Move(int32_t from, int32_t to)
{
    Layer* layer = Layers_Get(from);
    if (!layer)
        return;
    // Taken out without being freed, so `to` counts in the shortened array: moving 0 to 2 in A, B,
    // C gives B, C, A.
    Array_Remove(layers, static_cast<uint32_t>(from));
    Layers_Insert(layer, to);
}

void Layers_Remove(int32_t index)
{
    Layer* layer = Layers_Get(index);
    if (!layer)
        return;
    Array_Remove(layers, static_cast<uint32_t>(index));
    // Must come before the free, while the layer can still be compared and detached.
    LayerRelease_Forget(layer);
    Layer_Free(layer);
}

void Layers_RemoveLayer(Layer* layer)
{
    if (!layers || !layer)
        return;
    int32_t index = Array_Index(layers, layer);
    if (index >= 0)
        Layers_Remove(index);
}

void Layers_RemoveAll()
{
    if (!layers)
        return;
    for (ArrayIterator i = Array_Iterator(layers); ArrayIterator_Continue(i); i = ArrayIterator_Next(i)) {
        auto* layer = static_cast<Layer*>(ArrayIterator_GetData(i));
        LayerRelease_Forget(layer);
        Layer_Free(layer);
    }
    Array_RemoveAll(layers);
}
