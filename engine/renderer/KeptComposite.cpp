/*
 * Decides how much of the last composited result can be reused: all of it, all but a rectangle, or
 * nothing. Changes arrive as explicit marks, and KeptComposite_CheckSignature adds those nobody
 * marked by comparing a flat list of words describing the layer stack with the one saved by
 * KeptComposite_Keep. It therefore has to run before KeptComposite_Pending is asked.
 * KeptComposite_Seal then records the kept layer's write stamp. Whether the screen needs drawing
 * is tracked apart, with its own signature and mark.
 */
#include "renderer/KeptComposite.h"

#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/Layers.h"
#include "renderer/Sticker.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"

#include <cstring>
#include <vector>

// While set, the whole stack is reported as pending and the screen as changed, but marks and
// signatures are still maintained.
bool keptCompositeDisabled = false;

namespace {

using Signature = std::vector<uint64_t>;

// Borrowed and not freed here. KeptComposite_CheckSignature reads through it, so it has to stay
// alive until it is replaced or forgotten.
Layer* kept = nullptr;
uint64_t keptStamp = 0; // the kept layer's write stamp when the frame sealed it
Signature keptSignature;
Signature screenSignature;
// Reused for the signature built to compare, so that a frame allocates
// nothing once the buffers have grown to the stack's size.
Signature scratchSignature;
// Both marks start set because there is no earlier result to reuse.
bool wholeMarked = true;
bool screenMarked = true;
Rect marked = RectNull;

void Add(Signature* words, uint64_t word)
{
    words->push_back(word);
}

// Compares floats by their bits, so an unchanged NaN counts as equal, while 0 and -0 count as
// different and cost at most a needless redraw.
void AddFloat(Signature* words, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    words->push_back(bits);
}

void AddFloats(Signature* words, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        AddFloat(words, values[i]);
}

void AddPointer(Signature* words, const void* pointer)
{
    words->push_back(reinterpret_cast<uintptr_t>(pointer));
}

// Everything a layer's compositing reads, and (to `depth` levels) the same
// of the layers it links to.
void AddLayer(Signature* words, Layer* layer, int depth)
{
    // A null layer still adds its one word, so gaining or losing a link changes the signature.
    AddPointer(words, layer);
    if (!layer)
        return;
    // The stamp stands in for the layer's pixels, which are not compared themselves.
    Add(words, Layer_GetWriteStamp(layer));
    Add(words, static_cast<uint64_t>(layer->compositingMode));
    Add(words, static_cast<uint64_t>(layer->alphaMode));
    AddFloat(words, layer->alphaModeLevel);
    AddFloat(words, layer->alphaModeWetOpacity);
    AddFloats(words, layer->backgroundColor, 4);
    AddFloat(words, layer->width);
    AddFloat(words, layer->height);
    Add(words, layer->backgroundTexture);
    AddFloats(words, layer->backgroundRect, 4);
    AddFloats(words, layer->maskColor, 4);
    Add(words, layer->texture);
    Add(words, layer->format);
    for (const GrainSlot& grain : layer->grains) {
        Add(words, grain.texture);
        Add(words, grain.format);
        AddFloat(words, grain.factor);
        AddFloat(words, grain.gamma);
        AddFloat(words, grain.angle);
        AddFloats(words, grain.offset, 4);
        Add(words, static_cast<uint64_t>(grain.mode));
    }
    AddFloat(words, layer->grainPower);
    Add(words, layer->blendSrcFactor);
    Add(words, layer->blendDstFactor);
    AddFloats(words, layer->color, 3);
    AddFloat(words, layer->opacity);
    AddFloats(words, layer->bounds, 4);
    // Each flag has its own bit, so wet and hidden alone give 1 + 8 = 9.
    Add(words, static_cast<uint64_t>(layer->wet) | static_cast<uint64_t>(layer->maskEnabled) << 1 |
                   static_cast<uint64_t>(layer->maskOwned) << 2 | static_cast<uint64_t>(layer->hidden) << 3 |
                   static_cast<uint64_t>(layer->empty) << 4 | static_cast<uint64_t>(layer->needsEraser) << 5 |
                   static_cast<uint64_t>(layer->alphaLocked) << 6 |
                   static_cast<uint64_t>(layer->alphaLockedOnRender) << 7);
    AddPointer(words, layer->animation);
    Add(words, static_cast<uint64_t>(layer->auxiliaryLayerBlendMode));
    AddFloats(words, layer->auxiliaryLayerOffset, 2);
    // The depth bounds the recursion even when layers link back to each other. From depth 2,
    // layers up to two links away are described in full and those a third link away by address
    // only.
    if (depth <= 0) {
        AddPointer(words, layer->superlayer);
        AddPointer(words, layer->alphaLayer);
        AddPointer(words, layer->maskLayer);
        AddPointer(words, layer->auxiliaryLayer);
        return;
    }
    AddLayer(words, layer->superlayer, depth - 1);
    // A layer that is its own alpha layer has been described above and is not walked again.
    AddLayer(words, layer->alphaLayer == layer ? nullptr : layer->alphaLayer, depth - 1);
    AddLayer(words, layer->maskLayer, depth - 1);
    AddLayer(words, layer->auxiliaryLayer, depth - 1);
}

// Fills `out` (cleared first, its capacity kept) with the stack's signature.
void BuildStackSignature(Signature* out)
{
    Signature& words = *out;
    words.clear();
    uint32_t count = layers ? Layers_Count() : 0;
    // Only an estimate: linked layers add more words, and the vector grows when they do.
    words.reserve(64 * (count + 4));
    Add(&words, count);
    for (uint32_t i = 0; i < count; ++i)
        AddLayer(&words, Layers_Get(static_cast<int32_t>(i)), 2);
    Add(&words, static_cast<uint64_t>(DrawingRenderer_GetMainLayerIndex()));
    AddLayer(&words, currentLayer, 2);
    AddLayer(&words, renderLayer, 2);
    AddLayer(&words, superLayer, 1);
    AddLayer(&words, alphaLayer, 1);
    AddLayer(&words, animationLayer, 1);
    Add(&words, static_cast<uint64_t>(animationState));
    Add(&words, usingRenderLayer);
    Add(&words, checkerTextureID);
    Add(&words, static_cast<uint64_t>(checkerWidth));
    Add(&words, static_cast<uint64_t>(checkerHeight));
    Point scale = DrawingRenderer_GetScale();
    AddFloat(&words, scale.x);
    AddFloat(&words, scale.y);
    AddFloat(&words, documentSize.x);
    AddFloat(&words, documentSize.y);
    // Addresses only, so drawing into these layers does not by itself alter the signature; writes
    // to the kept layer are caught by its stamp.
    AddPointer(&words, compositingLayers[0]);
    AddPointer(&words, compositingLayers[1]);
    AddPointer(&words, compositingLayersTemp);
}

// The name of the texture or renderbuffer the view's framebuffer draws into
// (0 for the window system's own).
uint64_t ViewAttachment()
{
    if (defaultFBO <= 0)
        return 0;
    // The attachment queries act on the bound framebuffer, so the view's is bound for them and the
    // earlier one is put back afterwards.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(defaultFBO));
    GLint type = GL_NONE;
    GLint name = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // With nothing attached there is no object to name, and name stays 0.
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    // The type fills the upper half because textures and renderbuffers are numbered separately and
    // could share a name.
    return (static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) | static_cast<uint32_t>(name);
}

// Fills `out` (cleared first, its capacity kept) with the screen's signature.
void BuildScreenSignature(Signature* out)
{
    Signature& words = *out;
    words.clear();
    AddFloats(&words, backgroundColor, 3);
    Add(&words, backgroundTextureID);
    Add(&words, backgroundTextureHidden);
    AddFloat(&words, backgroundTextureVeil);
    AddFloat(&words, backgroundTextureFrame.origin.x);
    AddFloat(&words, backgroundTextureFrame.origin.y);
    AddFloat(&words, backgroundTextureFrame.size.width);
    AddFloat(&words, backgroundTextureFrame.size.height);
    AddFloat(&words, screenSize.x);
    AddFloat(&words, screenSize.y);
    AddFloat(&words, contentScaleFactor.x);
    AddFloat(&words, contentScaleFactor.y);
    Layer* main = layers ? DrawingRenderer_GetMainLayer() : nullptr;
    AddPointer(&words, main);
    if (main)
        AddFloats(&words, Layer_GetFrame(main), 4);
    AddPointer(&words, kept);
    Add(&words, Sticker_Exists());
    // The view's framebuffer and what is attached to it: a new one (the
    // host recreated its drawable) holds nothing of the last frame.
    Add(&words, static_cast<uint64_t>(static_cast<int64_t>(defaultFBO)));
    Add(&words, ViewAttachment());
}

} // namespace

// A null rectangle does not say where the change was, so everything is marked. Others merge into
// one bounding box, which may cover untouched ground between two distant changes.
void KeptComposite_MarkRect(Rect rect)
{
    if (RectIsNull(rect))
        wholeMarked = true;
    else
        marked = RectUnion(marked, rect);
}

void KeptComposite_MarkWhole()
{
    wholeMarked = true;
}

void KeptComposite_CheckSignature()
{
    if (wholeMarked)
        return;
    // A stamp that differs from the sealed one means the kept layer was written to since, so its
    // pixels are no longer the saved result. This is checked first because it is far cheaper than
    // building a signature.
    if (!kept || Layer_GetWriteStamp(kept) != keptStamp) {
        wholeMarked = true;
        return;
    }
    BuildStackSignature(&scratchSignature);
    if (scratchSignature != keptSignature)
        wholeMarked = true;
}

// The whole outranks a rectangle, and without a kept layer there is nothing to patch.
KeptCompositeArea KeptComposite_Pending()
{
    if (wholeMarked || !kept || keptCompositeDisabled)
        return KeptCompositeArea_Whole;
    return RectIsNull(marked) ? KeptCompositeArea_None : KeptCompositeArea_Rectangle;
}

Rect KeptComposite_Rectangle()
{
    return marked;
}

Layer* KeptComposite_Layer()
{
    return kept;
}

// Saves the signature of the stack as it stands now, so it belongs after compositing. A null
// result leaves the whole marked. The stamp is not updated here; KeptComposite_Seal must follow,
// or an outdated stamp would force a full composite.
void KeptComposite_Keep(Layer* result)
{
    kept = result;
    BuildStackSignature(&keptSignature);
    wholeMarked = !result;
    marked = RectNull;
}

// Separate from KeptComposite_Keep so that writes to the layer between the two calls are not taken
// for later changes.
void KeptComposite_Seal()
{
    if (kept)
        keptStamp = Layer_GetWriteStamp(kept);
}

// Asking has an effect: the new signature is stored and the mark cleared, so a second call with
// nothing changed answers false unless reuse is disabled.
bool KeptComposite_ScreenChanged()
{
    BuildScreenSignature(&scratchSignature);
    bool changed = scratchSignature != screenSignature || keptCompositeDisabled || screenMarked;
    // Swapping instead of copying lets both buffers keep their capacity.
    screenSignature.swap(scratchSignature);
    screenMarked = false;
    return changed;
}

void KeptComposite_MarkScreen()
{
    screenMarked = true;
}

// Drops the pointer without touching the layer, so it can be called when that layer is already
// gone. Both marks are set, as at the start.
void KeptComposite_Forget()
{
    kept = nullptr;
    keptStamp = 0;
    keptSignature.clear();
    screenSignature.clear();
    wholeMarked = true;
    screenMarked = true;
    marked = RectNull;
}
