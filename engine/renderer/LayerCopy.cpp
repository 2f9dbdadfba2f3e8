#include "renderer/LayerCopy.h"

#include "api/HostCallback.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

#include <epoxy/gl.h>

namespace {

struct CopyBox {
    GLint x, y, width, height;
};

CopyBox BoxFor(Layer* target)
{
    GLint width = static_cast<GLint>(Layer_GetWidth(target));
    GLint height = static_cast<GLint>(Layer_GetHeight(target));
    if (!glIsEnabled(GL_SCISSOR_TEST))
        return {0, 0, width, height};
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    GLint x0 = box[0] < 0 ? 0 : box[0];
    GLint y0 = box[1] < 0 ? 0 : box[1];
    GLint x1 = box[0] + box[2] > width ? width : box[0] + box[2];
    GLint y1 = box[1] + box[3] > height ? height : box[1] + box[3];
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

// Copies `box` of the source's pixels to (toX, toY) of the target; leaves
// the target bound.
void CopyBoxInto(Layer* target, Layer* source, CopyBox box, GLint toX, GLint toY)
{
    Layer_Use(source);
    if (box.width > 0 && box.height > 0) {
        // The context keeps its own record of bound textures: restore the
        // unit's binding so that the record stays true.
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, Layer_GetTextureID(target));
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, toX, toY, box.x, box.y, box.width, box.height);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
    Layer_Use(target);
}

} // namespace

void LayerCopy_Pixels(Layer* target, Layer* source)
{
    if (!target || !source || target == source)
        return;
    CopyBox box = BoxFor(target);
    CopyBoxInto(target, source, box, box.x, box.y);
}

void LayerCopy_RenderOnto(Layer* target, Layer* layer, bool linear, bool withoutAlphaLayer)
{
    LayerCopy_RenderOntoThrough(target, layer, nullptr, linear, withoutAlphaLayer);
}

void LayerCopy_RenderOntoThrough(Layer* target, Layer* layer, Layer* scratch, bool linear, bool withoutAlphaLayer)
{
    if (!target || !layer)
        return;
    CopyBox box = BoxFor(target);
    if (box.width <= 0 || box.height <= 0)
        return; // nothing of the target may change
    // A given scratch as large as the target holds the box where the target
    // has it, one smaller but as large as the box holds it at its corner;
    // else one the size of the box is made, so that a stroke's commit costs
    // its own area, not a layer-sized texture made, filled and copied.
    bool given = scratch && scratch != target && scratch != layer && scratch != Layer_GetSuperlayer(layer) &&
                 scratch != Layer_GetAlphalayer(layer) && scratch != Layer_GetAuxiliaryLayer(layer) &&
                 scratch != Layer_GetMaskLayer(layer) && Layer_GetWidth(scratch) >= static_cast<float>(box.width) &&
                 Layer_GetHeight(scratch) >= static_cast<float>(box.height);
    bool whole = given && Layer_GetWidth(scratch) >= Layer_GetWidth(target) &&
                 Layer_GetHeight(scratch) >= Layer_GetHeight(target);
    Layer* made = nullptr;
    if (!given) {
        const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        made = Layer_Create(Layer_DefaultLayerFormat, clear, nullptr, static_cast<float>(box.width),
                            static_cast<float>(box.height));
        if (!made) {
            Log(0, DrawingRendererTag, "Out of memory: no scratch layer to render onto a layer.\n");
            return;
        }
        scratch = made;
    }
    // Where the box lies in the scratch.
    GLint atX = whole ? box.x : 0, atY = whole ? box.y : 0;
    bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);

    // The scratch starts as the target's box, so that the layer's own
    // blending sees the same destination it would have seen.
    CopyBoxInto(scratch, target, box, atX, atY);

    // Drawn as if onto the whole target: the viewport keeps the target's
    // mapping, shifted so that the box lands on its place in the scratch.
    glViewport(atX - box.x, atY - box.y, static_cast<GLsizei>(Layer_GetWidth(target)),
               static_cast<GLsizei>(Layer_GetHeight(target)));
    glEnable(GL_SCISSOR_TEST);
    glScissor(atX, atY, box.width, box.height);
    if (withoutAlphaLayer)
        Layer_RenderColor(layer, linear, Layer_GetBounds(layer), Layer_GetBounds(layer));
    else
        Layer_Render(layer, linear, Layer_GetBounds(layer), Layer_GetBounds(layer));

    CopyBoxInto(target, scratch, CopyBox{atX, atY, box.width, box.height}, box.x, box.y);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissor)
        glDisable(GL_SCISSOR_TEST);
    Layer_Free(made);
}

void LayerCopy_BoxSize(Layer* target, int32_t* width, int32_t* height)
{
    CopyBox box = target ? BoxFor(target) : CopyBox{0, 0, 0, 0};
    *width = box.width;
    *height = box.height;
}

void LayerCopy_EraseThrough(Layer* layer, bool withAlphaLayer, Layer* scratch)
{
    if (!layer)
        return;
    CopyBox box = BoxFor(layer);
    bool plain = !layer->backgroundTexture && (!withAlphaLayer || !layer->alphaLayer || layer->alphaLayer == layer);
    if (!plain || !scratch || scratch == layer || Layer_GetWidth(scratch) < static_cast<float>(box.width) ||
        Layer_GetHeight(scratch) < static_cast<float>(box.height)) {
        Layer_Erase(layer, withAlphaLayer);
        return;
    }
    if (box.width <= 0 || box.height <= 0)
        return;
    bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissorBox[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    // The box of the scratch cleared as the layer clears, then copied in.
    Layer_Use(scratch);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, box.width, box.height);
    const float* colour = layer->backgroundColor;
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    Layer_MarkWritten(layer);
    layer->empty = true;
    CopyBoxInto(layer, scratch, CopyBox{0, 0, box.width, box.height}, box.x, box.y);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissor)
        glDisable(GL_SCISSOR_TEST);
}
