// Layer record: creation, release, links and settings. Drawing and
// compositing live in LayerRender.cpp.
#include "runtime/Layer.h"
#include "runtime/String.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "brushes/ImageXMLParserDelegate.h"
#include "renderer/DrawingRendererState.h"
#include "runtime/AssetManager.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Shader.h"
#include "runtime/TextureAssets.h"
#include "runtime/Textures.h"

const GLenum Layer_DefaultLayerFormat = GL_RGBA;

namespace {

const char* const kTag = "LAYER";

// The copy comes from strdup, so its owner releases it with free. Null in gives null out, and so
// does running out of memory.
char* CopyText(const char* text)
{
    return text ? strdup(text) : nullptr;
}

// Two nulls count as the same text, but null and "" differ. The file name setters rely on this to
// skip a reload.
bool SameText(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    return strcmp(a, b) == 0;
}

void SetRect(float out[4], float x, float y, float width, float height)
{
    out[0] = x;
    out[1] = y;
    out[2] = width;
    out[3] = height;
}

// Leaves the texture bound. The GL's default minifying filter expects mipmaps; GL_NEAREST lets a
// texture with level 0 alone be sampled, and without blending neighbouring texels.
void SetNearestFiltering(GLuint texture)
{
    Context_GlBindTexture(texture, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Leaves the texture bound. Wrapping belongs to the texture object, so everyone who uses the same
// cached texture gets it.
void SetRepeatWrapping(GLuint texture)
{
    Context_GlBindTexture(texture, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Checks the slot for all the grain functions: 0 to 2 are valid, and anything else, or a null
// layer, gives null, which setters ignore and getters turn into 0 or null.
GrainSlot* Slot(Layer* layer, int slot)
{
    if (!layer || slot < 0 || slot > 2)
        return nullptr;
    return &layer->grains[slot];
}

// Makes the framebuffer with the layer's texture attached; the binding that
// was current is restored.
void AttachFramebuffer(Layer* layer)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &layer->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, layer->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer->texture, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // An incomplete framebuffer is only logged and the layer keeps it, so code that reads through
    // it has to check the status again.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log(0, kTag, "Incomplete frame buffer: %d\n", static_cast<int>(status));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Half floats change only how the GL stores the texture; layer->format stays as it was, so uploads
// still describe their pixels as bytes in that format.
GLint InternalFormat(const Layer* layer)
{
    return layer->fineChannels ? GL_RGBA16F : static_cast<GLint>(layer->format);
}

// Sizes the read-back buffer in CopyTexture for one byte per channel. Formats not listed count as
// four bytes.
int BytesPerPixel(GLenum format)
{
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    default:
        return 4;
    }
}

// Copies level 0 of `source` into `destination` (same size and format).
// Colour-renderable textures are copied through a framebuffer; the others
// (alpha and luminance images) are read back where the GL can do so.
void CopyTexture(GLuint source, GLuint destination, GLenum format, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // The caller's framebuffer is remembered here and bound again before the temporary one is
    // deleted, as deleting a bound framebuffer would leave the default one bound.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source, 0);
    bool copied = false;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        Context_GlBindTexture(destination, nullptr);
        // Copies from the bound framebuffer, which holds the source, into the bound texture. It
        // writes into existing storage only, so the destination must already be allocated at this
        // size.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
        copied = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    if (copied)
        return;
    // glGetTexImage does not exist in OpenGL ES, so the read-back below needs desktop GL.
    if (!epoxy_is_desktop_gl()) {
        Log(0, kTag, "Cannot copy an image of format %d on this GL; the layer stays empty.\n",
            static_cast<int>(format));
        return;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                      static_cast<size_t>(BytesPerPixel(format)));
    // Rows in the buffer are packed without padding: a luminance row 5 pixels wide takes 5 bytes,
    // where the default alignment of 4 would use 8 and run past the vector. Both values go back to
    // the default 4 afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Context_GlBindTexture(source, nullptr);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    Context_GlBindTexture(destination, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Reads an image descriptor asset: answers true with a malloc'ed image name
// and the size the descriptor gives the image.
bool ReadImageDescriptor(const char* assetName, char** imageName, float* width, float* height)
{
    // The asset bytes must last until parsing is over, so they are released at the very end, on
    // success and failure alike.
    AssetData asset = AssetManager_GetAssetData(assetName);
    bool read = false;
    if (asset.length > 0) {
        ImageXMLParserDelegate* reader = ImageXMLParserDelegate_Alloc();
        if (reader && ImageXMLParserDelegate_ParseDocument(reader, asset.bytes, static_cast<size_t>(asset.length)) &&
            ImageXMLParserDelegate_GetImageFileName(reader)) {
            *imageName = strdup(ImageXMLParserDelegate_GetImageFileName(reader));
            // Name and size are copied out before the reader is freed. When the function answers
            // false, there is no name for the caller to free.
            ImageXMLSize size = ImageXMLParserDelegate_GetImageSize(reader);
            *width = size.width;
            *height = size.height;
            read = *imageName != nullptr;
        } else {
            Log(0, kTag, "Cannot read the image descriptor %s.\n", assetName);
        }
        ImageXMLParserDelegate_Free(reader);
    }
    AssetManager_ReleaseAssetData(&asset);
    return read;
}

// Frees the mask layer when the layer owns it and forgets it.
void DropMaskLayer(Layer* layer)
{
    // Layer_Free drops the mask's own mask in turn, so a chain of owned masks goes as a whole. A
    // borrowed mask is just forgotten.
    if (layer->maskOwned)
        Layer_Free(layer->maskLayer);
    layer->maskLayer = nullptr;
    layer->maskOwned = false;
}

}  // namespace

// Enumerations ---------------------------------------------------------------

int32_t CompositingModeFromString(const char* text)
{
    static const struct {
        const char* word;
        int32_t value;
    } words[] = {{"auto", 5}, {"multiply", 1}, {"screen", 2}, {"lighten", 3}, {"darken", 4}};
    if (text)
        for (const auto& w : words)
            if (strcmp(text, w.word) == 0)
                return w.value;
    return 0;
}

// The value is the word's position plus one, so "overlay" at index 3 gives 4, and null or an
// unknown word gives 0. The order of the table is therefore part of the result, and the loop bound
// 11 must match its length.
int32_t AlphaModeFromString(const char* text)
{
    static const char* const words[] = {"nonehardmix", "multiply", "hardmix", "overlay", "colorburn", "vividlight",
                                        "wet", "wetInverse", "wetPL", "blendmultiply", "blendmultiplyalphalocked"};
    if (text)
        for (int i = 0; i < 11; i++)
            if (strcmp(text, words[i]) == 0)
                return i + 1;
    return 0;
}

// "color" and "overlay" share the value 1, so a mode cannot be turned back into a single word.
// Null and unknown words give 0.
int32_t GrainModeFromString(const char* text)
{
    static const struct {
        const char* word;
        int32_t value;
    } words[] = {{"color", 1}, {"overlay", 1}, {"hardlight", 2}, {"softlight", 3}, {"softlightLegacy", 4},
                 {"multiply", 5}};
    if (text)
        for (const auto& w : words)
            if (strcmp(text, w.word) == 0)
                return w.value;
    return 0;
}

// Anything not recognised counts as wet: null, "true" and "" all give 1. Only "false" gives 0,
// while "auto" gives 2 and "dryauto" 3.
int32_t WetFromString(const char* text)
{
    if (text && strcmp(text, "auto") == 0)
        return 2;
    if (text && strcmp(text, "dryauto") == 0)
        return 3;
    return text && strcmp(text, "false") == 0 ? 0 : 1;
}

// Creation and release -------------------------------------------------------

namespace {

// One counter serves all layers, so a later write anywhere gets a larger stamp than an earlier
// one, and stamps of different layers can be compared.
uint64_t lastWriteStamp = 0;
// Atomic, so layers made on different threads still get different identifiers. The first is 1,
// which leaves 0 unused.
std::atomic<uint64_t> lastIdentifier{0};

// Fills in the record without its texture and framebuffer, which Layer_Create adds. Answers null
// when memory runs out.
Layer* AllocLayer(GLenum format, const float backgroundColor[4], float width, float height)
{
    // calloc makes every pointer null and every flag false, so only the fields with another
    // default are set below. Layer_Free releases the record with free.
    Layer* layer = static_cast<Layer*>(calloc(1, sizeof(Layer)));
    if (!layer)
        return nullptr;
    layer->identifier = ++lastIdentifier;
    layer->alphaModeWetOpacity = 0.5f;
    for (int i = 0; i < 4; i++)
        layer->backgroundColor[i] = backgroundColor ? backgroundColor[i] : 0.0f;
    layer->width = width;
    layer->height = height;
    // A fourth value of -1 cannot come from a pixel, whose channels lie between 0 and 1, so it
    // marks that there is no mask colour.
    SetRect(layer->maskColor, 0.0f, 0.0f, 0.0f, -1.0f);
    layer->maskEnabled = true;
    for (GrainSlot& g : layer->grains)
        g.gamma = 1.0f;
    layer->grainPower = 1.0f;
    layer->blendSrcFactor = GL_ONE;
    layer->blendDstFactor = GL_ZERO;
    layer->format = format;
    layer->color[0] = layer->color[1] = layer->color[2] = 1.0f;
    layer->opacity = 1.0f;
    SetRect(layer->bounds, 0.0f, 0.0f, width, height);
    SetRect(layer->frame, 0.0f, 0.0f, width, height);
    layer->empty = true;
    layer->shader = Shader_Create("basicShader");
    Layer_MarkWritten(layer);
    return layer;
}

}  // namespace

// The caller owns the layer and gives it back with Layer_Free. The size is cut to whole pixels for
// the texture, while the record keeps the floats. Null pixels ask for a texture without given
// contents.
Layer* Layer_Create(GLenum format, const float backgroundColor[4], const void* pixels, float width, float height)
{
    Layer* layer = AllocLayer(format, backgroundColor, width, height);
    if (!layer)
        return nullptr;
    layer->texture = Textures_LoadTexture(nullptr, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                          static_cast<int32_t>(format), pixels, 0, 0, 1);
    // Must follow the texture load, because the texture is attached to the new framebuffer.
    AttachFramebuffer(layer);
    return layer;
}

// A missing name or an image that does not load still gives a layer, of size 0 by 0, rather than
// null. Callers tell it by its size, as Layer_SetMaskColorAtPixel does.
Layer* Layer_CreateWithFileName(const char* assetName, float ratio)
{
    static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GLuint asset = assetName ? Textures_LoadPNGAssetIntoTextureWithRatio(assetName, 0, GL_RGBA, ratio) : 0;
    if (!asset)
        return Layer_Create(Layer_DefaultLayerFormat, white, nullptr, 0.0f, 0.0f);
    // Format and size are looked up by asset name, so they are read while this function still
    // holds the texture.
    GLenum format = static_cast<GLenum>(Textures_GetTextureFormat(assetName));
    int width = Textures_GetTextureWidth(assetName);
    int height = Textures_GetTextureHeight(assetName);
    Layer* layer = Layer_Create(format, white, nullptr, static_cast<float>(width), static_cast<float>(height));
    // The layer draws into its own copy; the cached asset stays as loaded.
    if (layer)
        CopyTexture(asset, layer->texture, format, width, height);
    // Gives back the hold taken by the load above, even when no layer could be made.
    Textures_ReleaseTexture(assetName);
    return layer;
}

// Releases what the layer owns: an owned mask, its shader, texture, framebuffer, file names, image
// textures and animation. The superlayer, alpha layer and auxiliary layer are borrowed links and
// stay alive. Null is ignored.
void Layer_Free(Layer* layer)
{
    if (!layer)
        return;
    // Setting no mask also frees the mask file name, so neither needs handling below.
    Layer_SetMaskLayer(layer, nullptr, false);
    if (layer->shader)
        Shader_Free(layer->shader);
    if (layer->texture)
        Textures_ReleaseTextureWithName(layer->texture);
    // The cached texture is released by name, so the name may be freed only afterwards. The grain
    // slots below follow the same order.
    if (layer->backgroundFileName) {
        if (layer->backgroundTexture)
            Textures_ReleaseTexture(layer->backgroundFileName);
        free(layer->backgroundFileName);
    }
    for (GrainSlot& g : layer->grains) {
        if (g.fileName && g.texture)
            Textures_ReleaseTexture(g.fileName);
        free(g.fileName);
    }
    // The framebuffer is deleted only when Context_MayDeleteGLObject agrees; the record itself is
    // freed either way.
    if (layer->framebuffer && Context_MayDeleteGLObject(kTag))
        glDeleteFramebuffers(1, &layer->framebuffer);
    free(layer->animation);
    free(layer);
}

uint64_t Layer_GetWriteStamp(Layer* layer)
{
    return layer->writeStamp;
}

// Has to run wherever the pixels may change. A reader that remembers the stamp can then tell later
// whether the contents may have changed.
void Layer_MarkWritten(Layer* layer)
{
    layer->writeStamp = ++lastWriteStamp;
}

// Makes the layer the drawing target and counts that as a write, even if nothing is drawn. The
// previous framebuffer is not restored; for reading alone there is Layer_UseForReading.
void Layer_Use(Layer* layer)
{
    Layer_MarkWritten(layer);
    glBindFramebuffer(GL_FRAMEBUFFER, layer->framebuffer);
    // With a window the layer shows one part of a larger picture. A window of (100, 50, 800, 600)
    // gives the viewport (-100, -50, 800, 600), so pixel (100, 50) of the picture lands on pixel
    // (0, 0) of the layer.
    if (layer->window[2] > 0)
        glViewport(-layer->window[0], -layer->window[1], layer->window[2], layer->window[3]);
    else
        glViewport(0, 0, static_cast<GLsizei>(layer->width), static_cast<GLsizei>(layer->height));
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

// A width of 0 or less removes the window. The stored x and y then have no effect, since Layer_Use
// looks at the width first.
void Layer_SetWindow(Layer* layer, int32_t x, int32_t y, int32_t width, int32_t height)
{
    layer->window[0] = x;
    layer->window[1] = y;
    layer->window[2] = width > 0 ? width : 0;
    layer->window[3] = width > 0 ? height : 0;
}

// Counts as a write, because the caller may upload into the bound texture.
void Layer_BindTexture(Layer* layer)
{
    Layer_MarkWritten(layer);
    Context_GlBindTexture(layer->texture, nullptr);
}

// The pixels must cover the whole layer in its own format, one byte per channel, with no padding
// between rows.
void Layer_SetData(Layer* layer, const void* pixels)
{
    Layer_MarkWritten(layer);
    layer->empty = false;
    Context_GlBindTexture(layer->texture, nullptr);
    // Rows need not be multiples of four bytes: an RGB row 5 pixels wide has 15, and the default
    // alignment would step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Specifies the texture anew under the same name, so the framebuffer attachment stays.
    // InternalFormat keeps half floats if the layer has them.
    glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(layer), static_cast<GLsizei>(layer->width),
                 static_cast<GLsizei>(layer->height), 0, layer->format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Switches the texture between bytes and half floats while keeping its picture, and answers the
// state the layer ends up in, which may differ from the one asked for.
bool Layer_SetFineChannels(Layer* layer, bool fine)
{
    if (!layer || !layer->texture || !layer->framebuffer)
        return false;
    // Half floats stand in for RGBA bytes only, and only where desktop GL
    // draws into them.
    if (fine && (layer->format != GL_RGBA || !epoxy_is_desktop_gl()))
        fine = false;
    // Runs after the request has been reduced to what is possible, so an unsupported request on a
    // byte layer ends here without touching the GL.
    if (layer->fineChannels == fine)
        return fine;
    const GLsizei width = static_cast<GLsizei>(layer->width);
    const GLsizei height = static_cast<GLsizei>(layer->height);
    if (width <= 0 || height <= 0)
        return layer->fineChannels;
    Layer_MarkWritten(layer);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // The picture passes through 8 bits per channel in either direction. Switching to half floats
    // adds precision only to later drawing, and switching back rounds and clamps the values to
    // bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, layer->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Clears errors left from earlier calls, so that the check in specify sees only those of its
    // own upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Sets the flag before the upload because InternalFormat reads it. The status check needs the
    // layer's framebuffer, bound above, to be still current.
    auto specify = [&](bool withFineChannels) {
        layer->fineChannels = withFineChannels;
        Context_GlBindTexture(layer->texture, nullptr);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(layer), width, height, 0, layer->format, GL_UNSIGNED_BYTE,
                     pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        return glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    // After a failed switch to half floats the texture may be unusable, so it is specified again
    // as bytes from the same pixels, and the flag goes back with it.
    if (!specify(fine) && fine) {
        Log(0, kTag, "No half-float channels on this GL; the layer keeps 8 bits.\n");
        specify(false);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return layer->fineChannels;
}

// Binds the alpha layer's framebuffer and leaves the viewport alone. Without an alpha layer the
// current binding stays, but the layer itself still counts as written.
void Layer_UseAlphalayer(Layer* layer)
{
    Layer_MarkWritten(layer);
    if (layer->alphaLayer) {
        Layer_MarkWritten(layer->alphaLayer);
        glBindFramebuffer(GL_FRAMEBUFFER, layer->alphaLayer->framebuffer);
    }
}

// Links ----------------------------------------------------------------------

void Layer_SetSuperlayer(Layer* layer, Layer* superlayer)
{
    if (layer->superlayer == superlayer)
        return;
    layer->superlayer = superlayer;
    Layer_SetupShader(layer);
}

// Does nothing for a layer without a superlayer; even the mode is then not stored. Modes above 1
// need an alpha layer, modes 0 and 1 drop it: "multiply" (2) attaches one, "nonehardmix" (1)
// detaches it.
void Layer_SetAlphaMode(Layer* layer, int32_t mode, Layer* alphaLayer)
{
    if (!layer->superlayer)
        return;
    if (mode > 1) {
        // An alpha layer already attached stays, with its contents, when one such mode follows
        // another; the one passed in is then ignored.
        if (!layer->alphaLayer && alphaLayer) {
            layer->alphaLayer = alphaLayer;
            // A newly attached alpha layer is cleared first, so earlier contents do not show up in
            // the layer.
            Layer_EraseAll(alphaLayer);
            Layer_SetupShader(layer);
        }
    } else if (layer->alphaLayer) {
        layer->alphaLayer = nullptr;
        Layer_SetupShader(layer);
    }
    layer->alphaMode = mode;
}

// Changes the link alone: unlike Layer_SetAlphaMode it neither erases the alpha layer nor sets up
// the shader.
void Layer_SetAlphaLayer(Layer* layer, Layer* alphaLayer)
{
    layer->alphaLayer = alphaLayer;
}

// The auxiliary layer is borrowed, and null removes it. The shader is set up on every call, even
// when nothing changed.
void Layer_SetAuxiliaryLayer(Layer* layer, Layer* auxiliaryLayer, int32_t blendMode)
{
    layer->auxiliaryLayer = auxiliaryLayer;
    layer->auxiliaryLayerBlendMode = blendMode;
    Layer_SetupShader(layer);
}

// With owned set, the layer takes the mask over and frees it on replacement or in Layer_Free.
// Otherwise the caller must keep the mask alive while it is linked.
void Layer_SetMaskLayer(Layer* layer, Layer* maskLayer, bool owned)
{
    // This case has to come first, because the path below would free an owned mask and then link
    // the freed layer again.
    if (maskLayer && maskLayer == layer->maskLayer) {
        // Handing the current mask over again only changes who frees it.
        layer->maskOwned = owned;
        SetNearestFiltering(maskLayer->texture);
        return;
    }
    // A mask handed in directly has no file, so the name goes. A later Layer_SetMaskFileName with
    // the old name will then load it again.
    free(layer->maskFileName);
    layer->maskFileName = nullptr;
    DropMaskLayer(layer);
    layer->maskLayer = maskLayer;
    // Owned is never true without a mask, so DropMaskLayer has something to free whenever the flag
    // is set.
    layer->maskOwned = maskLayer && owned;
    if (maskLayer)
        SetNearestFiltering(maskLayer->texture);
}

// Loads the mask as a layer of its own, which this layer then owns. A null name only removes the
// current mask. The same name again keeps the loaded mask.
void Layer_SetMaskFileName(Layer* layer, const char* assetName)
{
    if (layer->maskFileName && SameText(layer->maskFileName, assetName))
        return;
    // An owned mask goes whether or not it came from a file.
    DropMaskLayer(layer);
    free(layer->maskFileName);
    layer->maskFileName = CopyText(assetName);
    if (!assetName)
        return;
    // The asset is asked for in the layer's own height to width ratio, so a layer of 200 by 100
    // passes 0.5. A layer without width passes 1 instead of dividing by zero.
    float ratio = layer->width > 0.0f ? layer->height / layer->width : 1.0f;
    layer->maskLayer = Layer_CreateWithFileName(assetName, ratio);
    layer->maskOwned = layer->maskLayer != nullptr;
    if (layer->maskLayer)
        SetNearestFiltering(layer->maskLayer->texture);
}

// Switching off also resets the mask colour. Switching on leaves it at that marker until
// Layer_SetMaskColorAtPixel runs again.
void Layer_SetMaskEnabled(Layer* layer, bool enabled)
{
    if (layer->maskEnabled == enabled)
        return;
    layer->maskEnabled = enabled;
    if (!enabled)
        SetRect(layer->maskColor, 0.0f, 0.0f, 0.0f, -1.0f);
}

// Samples the mask under a layer pixel, with y counted from the top. The mask's framebuffer and
// viewport stay bound afterwards, so the caller must bind its own target again before drawing.
void Layer_SetMaskColorAtPixel(Layer* layer, uint32_t x, uint32_t y)
{
    Layer* mask = layer->maskLayer;
    if (!layer->maskEnabled || !mask) {
        SetRect(layer->maskColor, 0.0f, 0.0f, 0.0f, -1.0f);
        return;
    }
    // A point outside the layer gives all zeros, which differs from the -1 marker for no mask. On
    // a layer 200 wide, x = 199 is still inside and x = 200 is not.
    if (static_cast<float>(x) > layer->width - 1.0f || static_cast<float>(y) > layer->height - 1.0f) {
        SetRect(layer->maskColor, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    int maskWidth = static_cast<int>(mask->width);
    int maskHeight = static_cast<int>(mask->height);
    // A mask without pixels (a missing image) or one GL cannot read is no mask.
    SetRect(layer->maskColor, 0.0f, 0.0f, 0.0f, -1.0f);
    if (maskWidth < 1 || maskHeight < 1)
        return;
    Layer_Use(mask);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return;
    // Scales to mask pixels and turns y over, as GL rows start at the bottom. With a 200 by 100
    // layer and a 100 by 50 mask, (50, 20) gives mx = 25 and my = 49 - 10 = 39.
    int mx = static_cast<int>(static_cast<float>(x) * mask->width / layer->width);
    int my = static_cast<int>(mask->height - 1.0f - static_cast<float>(y) * mask->height / layer->height);
    // Keeps the position inside the mask whatever the scaling rounds to. In the same example y =
    // 99 gives -0.5, which the cast already turns into 0.
    mx = mx < 0 ? 0 : (mx >= maskWidth ? maskWidth - 1 : mx);
    my = my < 0 ? 0 : (my >= maskHeight ? maskHeight - 1 : my);
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(mx, my, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    for (int i = 0; i < 4; i++)
        layer->maskColor[i] = pixel[i] / 255.0f;
}

// Passing null removes the background. An equal name returns early, which also covers a caller who
// passes the layer's own stored name, so the text freed below is never the argument.
void Layer_SetBackgroundFileName(Layer* layer, const char* assetName)
{
    if (SameText(layer->backgroundFileName, assetName))
        return;
    if (layer->backgroundFileName) {
        if (layer->backgroundTexture)
            Textures_ReleaseTexture(layer->backgroundFileName);
        layer->backgroundTexture = 0;
        free(layer->backgroundFileName);
    }
    layer->backgroundFileName = CopyText(assetName);
    if (!assetName)
        return;
    layer->backgroundTexture = Textures_LoadPNGAssetIntoTexture(assetName, 0, GL_RGBA);
    if (layer->backgroundTexture)
        SetRepeatWrapping(layer->backgroundTexture);
    // The rectangle is half the texture's size times the content scale: 512 pixels wide at scale 2
    // gives 512, and at scale 1 gives 256.
    SetRect(layer->backgroundRect, 0.0f, 0.0f,
            static_cast<float>(Textures_GetTextureWidth(assetName)) * contentScaleFactor.x / 2.0f,
            static_cast<float>(Textures_GetTextureHeight(assetName)) * contentScaleFactor.y / 2.0f);
}

// Accepts an image asset or, for names ending in "xml", a descriptor that names the image and its
// size. Null empties the slot. The slot owns the stored name and its hold on the cached texture.
void Layer_SetGrainFileName(Layer* layer, int slot, const char* assetName)
{
    GrainSlot* g = Slot(layer, slot);
    if (!g)
        return;
    if (g->fileName) {
        // The stored name is that of the image, even when it came from a descriptor, so only the
        // image's own name matches here.
        if (SameText(g->fileName, assetName))
            return;
        if (g->texture)
            Textures_ReleaseTexture(g->fileName);
        g->texture = 0;
        free(g->fileName);
        g->fileName = nullptr;
    }
    char* imageName = nullptr;
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    // A descriptor that cannot be read is not the end: the given name itself is then tried as an
    // image.
    bool described = assetName && String_HasSuffix(assetName, "xml") &&
                     ReadImageDescriptor(assetName, &imageName, &imageWidth, &imageHeight);
    if (!described)
        imageName = CopyText(assetName);
    g->fileName = imageName;
    if (g->fileName) {
        g->texture = Textures_LoadPNGAssetIntoTexture(g->fileName, 0, GL_RGBA);
        if (g->texture)
            SetRepeatWrapping(g->texture);
        g->format = static_cast<GLenum>(Textures_GetTextureFormat(g->fileName));
        // The size in a descriptor wins over the texture's real size, so the grain can be laid out
        // at a size other than that of its pixels.
        if (!described) {
            imageWidth = static_cast<float>(Textures_GetTextureWidth(g->fileName));
            imageHeight = static_cast<float>(Textures_GetTextureHeight(g->fileName));
        }
        SetRect(g->offset, 0.0f, 0.0f, imageWidth * contentScaleFactor.x / 2.0f, imageHeight * contentScaleFactor.y / 2.0f);
    }
    // Runs for an emptied slot too, since the set of grains has changed either way.
    Layer_SetupShader(layer);
}

void Layer_SetGrain0FileName(Layer* layer, const char* assetName) { Layer_SetGrainFileName(layer, 0, assetName); }
void Layer_SetGrain1FileName(Layer* layer, const char* assetName) { Layer_SetGrainFileName(layer, 1, assetName); }
void Layer_SetGrain2FileName(Layer* layer, const char* assetName) { Layer_SetGrainFileName(layer, 2, assetName); }

// Animation ------------------------------------------------------------------

void Layer_SetAnimation(Layer* layer, LayerAnimation* animation)
{
    if (layer->animation != animation)
        free(layer->animation);
    layer->animation = animation;
}

// Rewinds only; time moves on solely through Layer_UpdateAnimation.
void Layer_StartPlayingAnimation(Layer* layer)
{
    if (layer->animation)
        layer->animation->elapsed = 0;
}

void Layer_UpdateAnimation(Layer* layer, int32_t steps)
{
    if (layer->animation)
        layer->animation->elapsed += steps;
}

// A layer without an animation counts as finished. With a limit of 10, three updates of 4 steps
// give 12, which is past the limit and also finished.
bool Layer_IsAnimationFinished(Layer* layer)
{
    return !layer->animation || layer->animation->elapsed >= layer->animation->limit;
}

// Accessors ------------------------------------------------------------------

Layer* Layer_GetSuperlayer(Layer* layer) { return layer->superlayer; }
Layer* Layer_GetAlphalayer(Layer* layer) { return layer->alphaLayer; }
// Gives 0, the GL's name for no texture, when there is no alpha layer. It does not mark the alpha
// layer as written, so the name is meant for sampling.
GLuint Layer_GetAlphaTextureID(Layer* layer) { return layer->alphaLayer ? layer->alphaLayer->texture : 0; }
Layer* Layer_GetAuxiliaryLayer(Layer* layer) { return layer->auxiliaryLayer; }
const float* Layer_GetAuxiliaryLayerOffset(Layer* layer) { return layer->auxiliaryLayerOffset; }
void Layer_SetAuxiliaryLayerOffset(Layer* layer, Point offset)
{
    layer->auxiliaryLayerOffset[0] = offset.x;
    layer->auxiliaryLayerOffset[1] = offset.y;
}
Layer* Layer_GetMaskLayer(Layer* layer) { return layer->maskLayer; }
const char* Layer_GetMaskFileName(Layer* layer) { return layer->maskFileName; }
// Points into the layer, so the values change with the next Layer_SetMaskColorAtPixel and the
// pointer ends with the layer.
const float* Layer_GetMaskColor(Layer* layer) { return layer->maskColor; }
bool Layer_IsMaskEnabled(Layer* layer) { return layer->maskEnabled; }

void Layer_SetCompositingMode(Layer* layer, int32_t mode)
{
    if (layer->compositingMode == mode)
        return;
    layer->compositingMode = mode;
    Layer_SetupShader(layer);
}
int32_t Layer_GetCompositingMode(Layer* layer) { return layer->compositingMode; }
int32_t Layer_AlphaMode(Layer* layer) { return layer->alphaMode; }
float Layer_AlphaModeLevel(Layer* layer) { return layer->alphaModeLevel; }
void Layer_SetAlphaModeLevel(Layer* layer, float level) { layer->alphaModeLevel = level; }
float Layer_AlphaModeWetOpacity(Layer* layer) { return layer->alphaModeWetOpacity; }
void Layer_SetAlphaModeWetOpacity(Layer* layer, float opacity) { layer->alphaModeWetOpacity = opacity; }
bool Layer_IsWet(Layer* layer) { return layer->wet; }
void Layer_SetWet(Layer* layer, bool wet) { layer->wet = wet; }

float Layer_GetWidth(Layer* layer) { return layer->width; }
float Layer_GetHeight(Layer* layer) { return layer->height; }
GLenum Layer_GetFormat(Layer* layer) { return layer->format; }
// A caller with the name may draw into it.
GLuint Layer_GetTextureID(Layer* layer)
{
    Layer_MarkWritten(layer);
    return layer->texture;
}

// Marks the layer as written because the caller may draw through the framebuffer it receives.
GLuint Layer_GetTextureFrameBuffer(Layer* layer)
{
    Layer_MarkWritten(layer);
    return layer->framebuffer;
}

// For sampling only: the stamp stays as it is, so drawing into this texture would go unnoticed by
// those who compare stamps.
GLuint Layer_PeekTextureID(const Layer* layer) { return layer->texture; }

// Binds the layer without a new write stamp. It ignores any window and covers the whole layer, so
// pixel positions are the layer's own.
void Layer_UseForReading(const Layer* layer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, layer->framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(layer->width), static_cast<GLsizei>(layer->height));
}

const float* Layer_GetBounds(Layer* layer) { return layer->bounds; }
const float* Layer_GetFrame(Layer* layer) { return layer->frame; }
// Copies four floats, so the array may be reused at once. The bounds and the texture size are left
// alone.
void Layer_SetFrame(Layer* layer, const float frame[4]) { memcpy(layer->frame, frame, sizeof layer->frame); }

const float* Layer_GetColor(Layer* layer) { return layer->color; }
float Layer_GetOpacity(Layer* layer) { return layer->opacity; }
void Layer_SetOpacity(Layer* layer, float opacity) { layer->opacity = opacity; }
GLenum Layer_GetBlendSrcFactor(Layer* layer) { return layer->blendSrcFactor; }
void Layer_SetBlendSrcFactor(Layer* layer, GLenum factor) { layer->blendSrcFactor = factor; }
GLenum Layer_GetBlendDstFactor(Layer* layer) { return layer->blendDstFactor; }
void Layer_SetBlendDstFactor(Layer* layer, GLenum factor) { layer->blendDstFactor = factor; }
const float* Layer_GetBackgroundColor(Layer* layer) { return layer->backgroundColor; }
const char* Layer_GetBackgroundFileName(Layer* layer) { return layer->backgroundFileName; }
GLuint Layer_GetBackgroundName(Layer* layer) { return layer->backgroundTexture; }
const float* Layer_GetBackgroundOffset(Layer* layer) { return layer->backgroundRect; }

bool Layer_IsHidden(Layer* layer) { return layer->hidden; }
void Layer_SetHidden(Layer* layer, bool hidden) { layer->hidden = hidden; }
bool Layer_IsEmpty(Layer* layer) { return layer->empty; }
// Layer_SetData clears this flag by itself; other code that draws into the layer has to set it
// through here.
void Layer_SetEmpty(Layer* layer, bool empty) { layer->empty = empty; }
bool Layer_IsAlphaLocked(Layer* layer) { return layer->alphaLocked; }
void Layer_SetAlphaLocked(Layer* layer, bool locked) { layer->alphaLocked = locked; }
bool Layer_IsAlphaLockedOnRender(Layer* layer) { return layer->alphaLockedOnRender; }
void Layer_SetAlphaLockedOnRender(Layer* layer, bool locked) { layer->alphaLockedOnRender = locked; }
// Sets up the shader only on a real change, so it may be called before every stroke at little
// cost.
void Layer_SetNeedsEraser(Layer* layer, bool needsEraser)
{
    if (layer->needsEraser == needsEraser)
        return;
    layer->needsEraser = needsEraser;
    Layer_SetupShader(layer);
}

const char* Layer_GetGrainFileName(Layer* layer, int slot)
{
    GrainSlot* g = Slot(layer, slot);
    return g ? g->fileName : nullptr;
}
// Among the plain value setters of a grain slot this is the one that sets up the shader again;
// gamma, angle, offset and mode are merely stored.
void Layer_SetGrainFactor(Layer* layer, int slot, float factor)
{
    if (GrainSlot* g = Slot(layer, slot)) {
        g->factor = factor;
        Layer_SetupShader(layer);
    }
}
float Layer_GetGrainFactor(Layer* layer, int slot)
{
    GrainSlot* g = Slot(layer, slot);
    return g ? g->factor : 0.0f;
}
void Layer_SetGrainGamma(Layer* layer, int slot, float gamma)
{
    if (GrainSlot* g = Slot(layer, slot))
        g->gamma = gamma;
}
// An invalid slot gives 0, which differs from the default of 1 that a new layer's slots hold.
float Layer_GetGrainGamma(Layer* layer, int slot)
{
    GrainSlot* g = Slot(layer, slot);
    return g ? g->gamma : 0.0f;
}
void Layer_SetGrainAngle(Layer* layer, int slot, float angle)
{
    if (GrainSlot* g = Slot(layer, slot))
        g->angle = angle;
}
float Layer_GetGrainAngle(Layer* layer, int slot)
{
    GrainSlot* g = Slot(layer, slot);
    return g ? g->angle : 0.0f;
}
// Replaces all four values, including the size that Layer_SetGrainFileName worked out, so it must
// come after the file name is set.
void Layer_SetGrainOffset(Layer* layer, int slot, const float offset[4])
{
    if (GrainSlot* g = Slot(layer, slot))
        memcpy(g->offset, offset, sizeof g->offset);
}
// Points into the slot and follows later changes; an invalid slot gives null, so check before
// reading.
const float* Layer_GetGrainOffset(Layer* layer, int slot)
{
    GrainSlot* g = Slot(layer, slot);
    return g ? g->offset : nullptr;
}
void Layer_SetGrainMode(Layer* layer, int slot, int32_t mode)
{
    if (GrainSlot* g = Slot(layer, slot))
        g->mode = mode;
}
int32_t Layer_GetGrainMode(Layer* layer, int slot)
{
    GrainSlot* g = Slot(layer, slot);
    return g ? g->mode : 0;
}
void Layer_SetGrainPower(Layer* layer, float power) { layer->grainPower = power; }
float Layer_GetGrainPower(Layer* layer) { return layer->grainPower; }

// Pastes the slot number into the names, so that n = 1 defines Layer_SetGrain1Factor and the rest
// as calls to the general functions with slot 1. The file name setters are written out above and
// must not be added here too.
#define LAYER_GRAIN_SLOT_DEFINITIONS(n)                                                                          \
    const char* Layer_GetGrain##n##FileName(Layer* layer) { return Layer_GetGrainFileName(layer, n); }          \
    void Layer_SetGrain##n##Factor(Layer* layer, float factor) { Layer_SetGrainFactor(layer, n, factor); }      \
    float Layer_GetGrain##n##Factor(Layer* layer) { return Layer_GetGrainFactor(layer, n); }                    \
    void Layer_SetGrain##n##Gamma(Layer* layer, float gamma) { Layer_SetGrainGamma(layer, n, gamma); }          \
    float Layer_GetGrain##n##Gamma(Layer* layer) { return Layer_GetGrainGamma(layer, n); }                      \
    void Layer_SetGrain##n##Angle(Layer* layer, float angle) { Layer_SetGrainAngle(layer, n, angle); }          \
    float Layer_GetGrain##n##Angle(Layer* layer) { return Layer_GetGrainAngle(layer, n); }                      \
    void Layer_SetGrain##n##Offset(Layer* layer, const float offset[4]) { Layer_SetGrainOffset(layer, n, offset); } \
    const float* Layer_GetGrain##n##Offset(Layer* layer) { return Layer_GetGrainOffset(layer, n); }             \
    void Layer_SetGrain##n##Mode(Layer* layer, int32_t mode) { Layer_SetGrainMode(layer, n, mode); }            \
    int32_t Layer_GetGrain##n##Mode(Layer* layer) { return Layer_GetGrainMode(layer, n); }
// One expansion for each of the three slots that Slot accepts; a further slot would need a larger
// bound there and a longer grains array.
LAYER_GRAIN_SLOT_DEFINITIONS(0)
LAYER_GRAIN_SLOT_DEFINITIONS(1)
LAYER_GRAIN_SLOT_DEFINITIONS(2)
