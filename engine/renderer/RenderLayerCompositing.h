// RenderLayerCompositing: the compositing mode the render layer shows the
// live stroke with.
//
// Over a drawing layer (main index not 0), wet paint of a renderer that
// merges into the super layer takes the mode the main layer's blend factors
// encode, so the stroke looks as it will once merged; otherwise the render
// layer takes the mode it is given. Engine thread, under the engine lock.
#pragma once

#include <cstdint>

// Sets the render layer's compositing mode (nothing without a render layer):
// when the main index is not 0, the render layer is wet and the renderer can
// use the super layer, mode becomes 1 for a main layer whose source factor is
// not GL_ONE, else 2 for a destination factor GL_ONE_MINUS_SRC_COLOR, else 0.
void DrawingRenderer_SetRenderLayerCompositingMode(int32_t mode);
