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

void CopyBoxInto(Layer* target, Layer* source, CopyBox box)
{
    Layer_Use(source);
    if (box.width > 0 && box.height > 0) {
        // The context keeps its own record of bound textures: restore the
        // unit's binding so that the record stays true.
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, Layer_GetTextureID(target));
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, box.x, box.y, box.x, box.y, box.width, box.height);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
    Layer_Use(target);
}

} // namespace

void LayerCopy_Pixels(Layer* target, Layer* source)
{
    if (!target || !source || target == source)
        return;
    CopyBoxInto(target, source, BoxFor(target));
}

void LayerCopy_RenderOnto(Layer* target, Layer* layer, bool linear)
{
    if (!target || !layer)
        return;
    CopyBox box = BoxFor(target);
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Layer* scratch =
        Layer_Create(Layer_DefaultLayerFormat, clear, nullptr, Layer_GetWidth(target), Layer_GetHeight(target));
    if (!scratch) {
        Log(0, DrawingRendererTag, "Out of memory: no scratch layer to render onto a layer.\n");
        return;
    }
    // The scratch starts as the target, so that the layer's own blending
    // sees the same destination it would have seen.
    CopyBoxInto(scratch, target, box);
    Layer_Render(layer, linear, Layer_GetBounds(layer), Layer_GetBounds(layer));
    CopyBoxInto(target, scratch, box);
    Layer_Free(scratch);
}
