/*
 * Pixels are read back from layers, drawn from one layer to another and converted to RGBA here. A
 * scaled read draws the source upside down into a temporary layer and reads that one whole, so the
 * flip cancels GL's bottom-first row order. Drawing borrows the source layer's blend settings and
 * opacity, which is why the copy saves them first and puts them back afterwards. The size checks
 * work in 64 bits so that large sides cannot wrap round.
 */
#include "renderer/LayerPixels.h"

#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

void LayerPixels_ReadWhole(Layer* layer, uint8_t* pixels)
{
    if (CopyPixels(Layer_PeekTextureID(layer), pixels, 0))
        return;
    Layer_UseForReading(layer);
    // An alignment of 1 keeps GL from padding rows, so the caller's buffer needs exactly width x
    // height x 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(Layer_GetWidth(layer)), static_cast<GLsizei>(Layer_GetHeight(layer)),
                 GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

int64_t LayerPixels_ByteCount(const char* entryPoint, int32_t width, int32_t height)
{
    auto side = static_cast<int32_t>(Textures_MaxImageSide);
    int64_t bytes = static_cast<int64_t>(width) * height * 4;
    // A square of 23170 a side needs 2147395600 bytes and fits a signed 32-bit length; one of
    // 23171 needs 2147580964 and does not.
    if (width <= 0 || height <= 0 || width > side || height > side || bytes > INT32_MAX) {
        Log(0, DrawingRendererTag, "%s: refused size %d x %d\n", entryPoint, width, height);
        return -1;
    }
    return bytes;
}

bool LayerPixels_HoldsImage(const char* entryPoint, int32_t length, int32_t width, int32_t height)
{
    int64_t needed = static_cast<int64_t>(width) * height * 4;
    // Surplus bytes are accepted: a 100 x 50 image needs 20000, and any longer buffer passes too.
    if (width <= 0 || height <= 0 || length < needed) {
        Log(0, DrawingRendererTag, "%s: refused %d bytes for a %d x %d image\n", entryPoint, length, width, height);
        return false;
    }
    return true;
}

void DrawingRenderer_CopyLayer(Layer* destination, Layer* source, bool flip)
{
    // A layer cannot be drawn from its own texture into its own framebuffer.
    if (!destination || !source || destination == source)
        return;
    Layer_Use(destination);
    // Turning the quad upside down reverses its winding, so the culled face is swapped for this
    // draw. Back faces are set again at the end, whatever was culled before the call.
    if (flip)
        glCullFace(GL_FRONT);
    GLenum sourceFactor = Layer_GetBlendSrcFactor(source);
    GLenum destinationFactor = Layer_GetBlendDstFactor(source);
    float opacity = Layer_GetOpacity(source);
    // With one and zero at full opacity the source replaces the destination's pixels instead of
    // blending with them.
    Layer_SetBlendSrcFactor(source, GL_ONE);
    Layer_SetBlendDstFactor(source, GL_ZERO);
    Layer_SetOpacity(source, 1.0f);

    const float* bounds = Layer_GetBounds(destination);
    const float view[4] = {bounds[0], bounds[1], bounds[2], bounds[3]};
    float quad[4] = {bounds[0], bounds[1], bounds[2], bounds[3]};
    if (flip) {
        // The quad starts at the far edge and runs back with a negative height: bounds {0, 0, 100,
        // 50} become {0, 50, 100, -50}.
        quad[0] = bounds[0];
        quad[1] = bounds[3];
        quad[2] = bounds[2];
        quad[3] = -bounds[3];
    }
    Layer_Render(source, false, view, quad);

    Layer_SetBlendSrcFactor(source, sourceFactor);
    Layer_SetBlendDstFactor(source, destinationFactor);
    Layer_SetOpacity(source, opacity);
    if (flip)
        glCullFace(GL_BACK);
}

bool DrawingRenderer_ReadPixels(Layer* layer, int32_t width, int32_t height, uint8_t* pixels)
{
    if (!layer || !pixels || width <= 0 || height <= 0)
        return false;
    // The platform hook never takes the read here; asking keeps a platform
    // that has one on its fast path.
    if (static_cast<int32_t>(Layer_GetWidth(layer)) == width &&
        static_cast<int32_t>(Layer_GetHeight(layer)) == height &&
        CopyPixels(Layer_PeekTextureID(layer), pixels, 0))
        return true;
    Layer* scaled = Layer_Create(GL_RGBA, Layer_GetBackgroundColor(layer), nullptr, static_cast<float>(width),
                                 static_cast<float>(height));
    if (!scaled) {
        Log(0, DrawingRendererTag, "Out of memory: no %d x %d layer to read pixels into.\n", width, height);
        return false;
    }
    // Even a layer that already has the requested size takes this route, because the rows still
    // have to be turned over.
    DrawingRenderer_CopyLayer(scaled, layer, true);
    LayerPixels_ReadWhole(scaled, pixels);
    Layer_Free(scaled);
    return true;
}

Layer* DrawingRenderer_CreateLayerFromRenderLayer()
{
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main || !renderLayer)
        return nullptr;
    auto width = static_cast<int32_t>(Layer_GetWidth(main));
    auto height = static_cast<int32_t>(Layer_GetHeight(main));
    if (width <= 0 || height <= 0)
        return nullptr;
    int32_t renderMode = Layer_GetCompositingMode(renderLayer);

    // The bytes are read and handed to the new layer in the same row order, so no flip is needed.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    LayerPixels_ReadWhole(main, pixels.data());
    Layer* merged = Layer_Create(GL_RGBA, Layer_GetBackgroundColor(main), pixels.data(), static_cast<float>(width),
                                 static_cast<float>(height));
    if (!merged) {
        Log(0, DrawingRendererTag, "Out of memory: no layer for the main layer with its live stroke.\n");
        return nullptr;
    }

    Layer_Use(merged);
    // The render layer is drawn straight, without its compositing mode, which is saved above and
    // given back after the draw.
    Layer_SetCompositingMode(renderLayer, 0);
    Layer_SetBlendSrcFactor(renderLayer, GL_ONE);
    Layer_SetBlendDstFactor(renderLayer, GL_ONE_MINUS_SRC_ALPHA);
    Layer* wet = Layer_GetSuperlayer(renderLayer);
    float wetOpacity = wet ? Layer_GetOpacity(wet) : 1.0f;
    // The superlayer's opacity is scaled by the main layer's for this draw only: 0.5 over a main
    // layer at 0.8 is drawn at 0.4.
    if (wet)
        Layer_SetOpacity(wet, wetOpacity * Layer_GetOpacity(main));
    Layer_Render(renderLayer, false, Layer_GetBounds(merged), Layer_GetBounds(merged));
    Layer_SetCompositingMode(renderLayer, renderMode);
    if (wet)
        Layer_SetOpacity(wet, wetOpacity);
    Layer_SetEmpty(merged, false);
    return merged;
}

bool LayerPixels_ExpandToRGBA(RawImageData* image)
{
    if (image->format == GL_RGBA)
        return true;
    bool grey = image->format == GL_ALPHA;
    if (!grey && image->format != GL_LUMINANCE_ALPHA) {
        Textures_ReleaseRawImageData(image);
        return false;
    }
    size_t count = static_cast<size_t>(image->width) * image->height;
    size_t stride = grey ? 1 : 2;
    // The decoded length must cover every pixel before the loop reads it. A 10 x 10 grey image
    // with alpha needs 200 bytes in and 400 out.
    if (count * stride > static_cast<size_t>(image->length) || count * 4 > INT32_MAX) {
        Textures_ReleaseRawImageData(image);
        return false;
    }
    auto* rgba = static_cast<unsigned char*>(std::malloc(count * 4));
    if (!rgba) {
        Textures_ReleaseRawImageData(image);
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        unsigned char value = image->pixels[i * stride];
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = static_cast<unsigned char>(value);
        // A pixel with grey 200 and alpha 128 becomes 200, 200, 200, 128, and premultiplying then
        // brings the colours to about 100. Plain grey gets alpha 255 and keeps its value.
        rgba[i * 4 + 3] = grey ? 255 : image->pixels[i * stride + 1];
    }
    Textures_Premultiply(rgba, count);
    // The old buffer is freed only once the new one is complete. It must come from malloc, and so
    // does its replacement.
    std::free(image->pixels);
    image->pixels = rgba;
    image->length = static_cast<int32_t>(count * 4);
    image->format = GL_RGBA;
    return true;
}
