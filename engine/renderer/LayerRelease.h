// LayerRelease: what must let go of a document layer before it is freed.
//
// Other engine state borrows document layers: the fill animation samples
// the main layer as its superlayer, the render layer composites over the
// main layer (its superlayer) while a stroke or waiting wet paint lies in
// it, and `currentLayer` names the layer the frame shows. Layers.cpp calls
// this for every layer it frees, so none of them is left pointing at freed
// memory: the animation stops (FillAnimation.h), the render layer loses
// that superlayer (the next stroke's set-up gives it the main layer again)
// and `currentLayer` is cleared (the frame sets it after its drain).
// Engine thread, under the engine lock.
#pragma once

struct Layer;

void LayerRelease_Forget(Layer* layer);
