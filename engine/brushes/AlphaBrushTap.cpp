/*
 * Turns a tap into a mask by flood-filling a source layer in CPU memory and copying the result
 * into the render layer's alpha layer. The tap point is first converted to source pixels, because
 * the fill works at the source's size. PutMask then bridges any difference between that size and
 * the alpha layer's. The mask buffer lives only for the duration of the call.
 */
#include "brushes/AlphaBrush.h"

#include "brushes/BrushStamping.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/FloodFill.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>

namespace {

const char* const kTag = "ALPHA_BRUSH";

// The mask into the alpha layer: straight into its texture when the sizes
// agree, else drawn over its whole bounds from a layer made of the mask.
void PutMask(Layer* alpha, const uint32_t* mask, int32_t width, int32_t height)
{
    if (static_cast<int32_t>(Layer_GetWidth(alpha)) == width &&
        static_cast<int32_t>(Layer_GetHeight(alpha)) == height) {
        GLuint texture = Layer_GetTextureID(alpha);
        // When DrawPixels returns false, the same pixels are uploaded directly with
        // glTexSubImage2D. Both ways replace the whole texture area, which is why this branch
        // requires equal sizes.
        if (!DrawPixels(texture, mask, 0, 0, width, height)) {
            Context_GlBindTexture(texture, nullptr);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, Layer_DefaultLayerFormat, GL_UNSIGNED_BYTE,
                            mask);
        }
        return;
    }
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* image = Layer_Create(Layer_DefaultLayerFormat, transparent, mask, static_cast<float>(width),
                                static_cast<float>(height));
    if (!image)
        return;
    // Makes the alpha layer the target before drawing. Its own bounds serve as both rectangles, so
    // the mask is stretched to cover it.
    Layer_Use(alpha);
    const float* bounds = Layer_GetBounds(alpha);
    Layer_Render(image, true, bounds, bounds);
    Layer_Free(image);
}

} // namespace

void AlphaBrush_AlphaRenderTap(const RendererTapArguments* a)
{
    Brush_SetUnit(0);
    Layer* render = DrawingRenderer_GetRenderLayer();
    Layer* source = render && Layer_GetMaskLayer(render) ? Layer_GetMaskLayer(render) : DrawingRenderer_GetMainLayer();
    Layer* alpha = render ? Layer_GetAlphalayer(render) : nullptr;
    if (!render || !source || !alpha)
        return;
    auto width = static_cast<int32_t>(Layer_GetWidth(source));
    auto height = static_cast<int32_t>(Layer_GetHeight(source));
    float renderWidth = Layer_GetWidth(render);
    float renderHeight = Layer_GetHeight(render);
    // Writing the float tests as negated comparisons also rejects NaN, and it keeps the divisions
    // below from dividing by zero.
    if (width <= 0 || height <= 0 || !(renderWidth > 0.0f) || !(renderHeight > 0.0f))
        return;
    // Scales the point to render pixels, then to source pixels. A point at 50 with a scale of 2, a
    // source 1000 wide and a render layer 2000 wide gives 50 * 2 * 1000 / 2000 = 50.
    Point seed = PointMake(a->point.x * contentScaleFactor.x * static_cast<float>(width) / renderWidth,
                           a->point.y * contentScaleFactor.y * static_cast<float>(height) / renderHeight);
    // calloc zeroes the mask, so pixels the fill does not reach stay transparent. Widening to
    // size_t before multiplying keeps large layers from overflowing 32 bits; each pixel takes 4
    // bytes.
    auto* mask = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
    if (!mask) {
        Log(0, kTag, "AlphaRenderTap: out of memory for a %d x %d mask\n", width, height);
        // Like the earlier returns, this leaves the caller's dirty rect as it was.
        return;
    }
    DrawingRenderer_FloodFill(mask, source, nullptr, seed);
    PutMask(alpha, mask, width, height);
    std::free(mask);
    if (a->dirty)
        *a->dirty = RectMake(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}
