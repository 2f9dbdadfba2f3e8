#include "renderer/DrawingRendererFrame.h"

#include "api/EntryPoints.h"
#include "renderer/CompositeWindows.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/FillAnimation.h"
#include "renderer/FrameInput.h"
#include "renderer/FramePasses.h"
#include "renderer/KeptComposite.h"
#include "renderer/RenderLayerScissor.h"
#include "renderer/SnapshotReadback.h"
#include "renderer/Sticker.h"
#include "renderer/StickerFrame.h"
#include "renderer/Text.h"
#include "renderer/Layers.h"
#include "runtime/Array.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Shader.h"

#include "foundation/AutoreleasePool.h"

#include <algorithm>
#include <cstring>

bool flushAllEvents = false;
Rect curveArea = RectMake(0.0f, 0.0f, -1.0f, -1.0f);
Rect lineCurveArea = RectMake(0.0f, 0.0f, -1.0f, -1.0f);
bool flushed = true;

namespace {

const float White[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// A program of the warm set by name (borrowed; the set holds it).
Shader* WarmShader(const char* name)
{
    if (!shaders)
        return nullptr;
    for (ArrayIterator i = Array_Iterator(shaders); ArrayIterator_Continue(i); i = ArrayIterator_Next(i)) {
        auto* shader = static_cast<Shader*>(ArrayIterator_GetData(i));
        const char* shaderName = Shader_GetName(shader);
        if (shaderName && std::strcmp(shaderName, name) == 0)
            return shader;
    }
    return nullptr;
}

// Orthographic over the rectangle with its top edge at y = rect.y; the
// model view moved to z = -1.
void SetTopDownProjection(const float rect[4])
{
    Context_GlBeginProjection();
    Context_GlOrtho(rect[0], rect[0] + rect[2], rect[1] + rect[3], rect[1], 1.0f, 100.0f);
    Context_GlEndProjection();
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    Context_GlTranslate(0.0f, 0.0f, -1.0f);
    Context_GlEndModelView();
}

// Strip corners bottom-left, bottom-right, top-left, top-right of a rectangle
// whose top edge is at rect.y.
void StripCorners(const float rect[4], float corners[8])
{
    const float values[8] = {rect[0], rect[1] + rect[3], rect[0] + rect[2], rect[1] + rect[3],
                             rect[0], rect[1],           rect[0] + rect[2], rect[1]};
    std::memcpy(corners, values, sizeof values);
}

// Draws one strip with the program, colour and (optional) texture; the
// context forgets the local arrays afterwards.
void DrawStrip(Shader* shader, const float rect[4], const float colour[4], GLuint texture,
               const float textureCoordinates[8])
{
    float corners[8];
    StripCorners(rect, corners);
    Shader_Use(shader);
    Context_GlColor(colour, shader);
    Context_GlVertexPointer(corners, 0, shader);
    if (texture) {
        Context_GlBindTexture(texture, shader);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        Context_GlTexCoordPointer(textureCoordinates, 0, shader);
    }
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, shader);
    Context_GlVertexPointer(nullptr, 0, shader);
    if (texture)
        Context_GlTexCoordPointer(nullptr, 0, shader);
}

// Renders with blend one and zero, restoring the layer's own factors.
void RenderReplacing(Layer* layer, const float projection[4], const float quad[4])
{
    GLenum source = Layer_GetBlendSrcFactor(layer);
    GLenum destination = Layer_GetBlendDstFactor(layer);
    Layer_SetBlendSrcFactor(layer, GL_ONE);
    Layer_SetBlendDstFactor(layer, GL_ZERO);
    Layer_Render(layer, true, projection, quad);
    Layer_SetBlendSrcFactor(layer, source);
    Layer_SetBlendDstFactor(layer, destination);
}

// Where a window (Layer_SetWindow) lies in the projection of its surface:
// the layer's whole texture from the window's corner, so that its texels
// (and those of a window of the same size it is drawn over) fall on the
// pixels of the surface they stand for.
void WindowQuad(const Layer* window, const float projection[4], float quad[4])
{
    float kx = projection[2] / static_cast<float>(window->window[2]);
    float ky = projection[3] / static_cast<float>(window->window[3]);
    quad[0] = projection[0] + static_cast<float>(window->window[0]) * kx;
    quad[1] = projection[1] + (static_cast<float>(window->window[3] - window->window[1]) - window->height) * ky;
    quad[2] = window->width * kx;
    quad[3] = window->height * ky;
}

// Renders the layer over `underneath` (as its superlayer for the draw). A
// window is drawn over a window: the quad is the windows' own.
void RenderOver(Layer* layer, Layer* underneath, const float projection[4], const float quad[4])
{
    float windowQuad[4];
    if (layer->window[2] > 0) {
        WindowQuad(layer, projection, windowQuad);
        quad = windowQuad;
    }
    Layer* own = Layer_GetSuperlayer(layer);
    Layer_SetSuperlayer(layer, underneath);
    RenderReplacing(layer, projection, quad);
    Layer_SetSuperlayer(layer, own);
}

void DrawBackgroundTexture()
{
    if (backgroundTextureHidden || !backgroundTextureID)
        return;
    const float screen[4] = {0.0f, 0.0f, screenSize.x, screenSize.y};
    const float frame[4] = {backgroundTextureFrame.origin.x, backgroundTextureFrame.origin.y,
                            backgroundTextureFrame.size.width, backgroundTextureFrame.size.height};
    const float coordinates[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    Shader* basic = WarmShader("basicShader");
    if (!basic)
        return;
    SetTopDownProjection(screen);
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    DrawStrip(basic, frame, White, backgroundTextureID, coordinates);
    if (backgroundTextureVeil > 0.0f) {
        Shader* colour = Shader_Create("colorShader");
        if (colour) {
            float v = backgroundTextureVeil;
            const float veil[4] = {0.95f * v, 0.95f * v, 0.95f * v, v};
            Context_GlBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DrawStrip(colour, frame, veil, 0, nullptr);
            Shader_Free(colour);
        }
    }
}

// A normal-mode layer that is nothing but its pixels under its tint (no
// superlayer, grain, alpha layer, eraser, mask, auxiliary layer, alpha lock,
// hard-edged alpha mode or animation) composites exactly as GL's
// premultiplied "over". Such a layer is blended straight into the composite
// so far instead of being drawn with that composite into the other target:
// the pass then costs the layer's own pixels only, not a copy of everything
// underneath as well.
bool BlendsInPlace(Layer* layer)
{
    return layer->compositingMode == CompositingMode_Normal && !layer->superlayer && !layer->alphaLayer &&
           !layer->needsEraser && !layer->maskLayer && !layer->auxiliaryLayer && !layer->alphaLocked &&
           layer->alphaMode != 1 && !layer->animation && !Layer_IsGrainNeeded(layer);
}

void BlendInPlace(Layer* layer, Layer* composite, const float document[4])
{
    Shader* basic = WarmShader("basicShader");
    if (!basic)
        return;
    const float tint[4] = {layer->color[0] * layer->opacity, layer->color[1] * layer->opacity,
                           layer->color[2] * layer->opacity, layer->opacity};
    const float coordinates[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    Layer_Use(composite);
    SetTopDownProjection(document);
    Context_GlBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawStrip(basic, document, tint, layer->texture, coordinates);
}

bool IsSkipped(Layer* layer, int32_t index, int32_t mainIndex)
{
    return Layer_IsHidden(layer) || (index > 0 && index != mainIndex && Layer_IsEmpty(layer));
}

// Wet paint held in the super layer, shown over the main layer `layer`.
bool WetOverSuperLayer(Layer* layer)
{
    return Layer_GetSuperlayer(renderLayer) == superLayer && layer != currentLayer && layer != animationLayer &&
           currentLayer;
}

// Whether the stack composites in windows: every pass then samples either
// document-sized layers only or windows only. A layer drawn over what lies
// underneath with a program of its own (it samples that as its superlayer)
// and wet paint over the super layer mix the two; a floating sticker over
// a hidden main layer and a fill animation are composited whole anyway.
bool StackCompositesInWindows()
{
    int32_t mainIndex = DrawingRenderer_GetMainLayerIndex();
    bool first = true;
    for (uint32_t i = 0; i < Layers_Count(); ++i) {
        auto index = static_cast<int32_t>(i);
        Layer* layer = Layers_Get(index);
        if (IsSkipped(layer, index, mainIndex)) {
            if (index == 0)
                first = false;
            else if (index == mainIndex && Sticker_Exists())
                return false;
            continue;
        }
        if (index == mainIndex) {
            if (FillAnimation_LayerInPlaceOf(layer) != layer || WetOverSuperLayer(layer))
                return false;
        } else if (!Layer_GetSuperlayer(layer) && !(first || BlendsInPlace(layer))) {
            return false;
        }
        first = false;
    }
    return true;
}

// Composites `layers` bottom first at document resolution; answers the
// layer holding the result (null without layers).
Layer* CompositeDocument()
{
    const float* documentFrame = Layer_GetFrame(compositingLayers[0]);
    float document[4];
    std::memcpy(document, documentFrame, sizeof document);
    int32_t mainIndex = DrawingRenderer_GetMainLayerIndex();

    Layer_Erase(compositingLayers[0], false);
    int p = 0;
    Layer* target = compositingLayers[0];
    Layer* underneath = nullptr;
    auto advance = [&] {
        underneath = target;
        p = 1 - p;
        target = compositingLayers[p];
    };

    for (uint32_t i = 0; i < Layers_Count(); ++i) {
        auto index = static_cast<int32_t>(i);
        Layer* layer = Layers_Get(index);
        if (IsSkipped(layer, index, mainIndex)) {
            if (index == 0) {
                Layer_Use(target);
                DrawingRenderer_RenderChecker(document, document);
                advance();
            } else if (index == mainIndex && Sticker_Exists()) {
                // A hidden main layer still shows the sticker floating over it.
                Layer_Erase(compositingLayersTemp, false);
                Layer_Use(compositingLayersTemp);
                DrawingRenderer_RenderStickerInLayerFrame(layer);
                Layer_SetOpacity(compositingLayersTemp, Layer_GetOpacity(layer));
                Layer_SetCompositingMode(compositingLayersTemp, Layer_GetCompositingMode(layer));
                Layer_Use(target);
                RenderOver(compositingLayersTemp, underneath, document, document);
                Layer_SetOpacity(compositingLayersTemp, 1.0f);
                Layer_SetCompositingMode(compositingLayersTemp, 0);
                advance();
            }
            continue;
        }
        if (index == mainIndex) {
            // While a fill animation records or plays, it takes the main layer's place.
            DrawingRenderer_RenderCurrentLayer(FillAnimation_LayerInPlaceOf(layer), true, target, underneath,
                                               document, document);
        } else if (Layer_GetSuperlayer(layer)) {
            // A layer with a superlayer of its own is first rendered onto it;
            // the result is composited over what lies underneath.
            Layer_Erase(compositingLayersTemp, false);
            Layer_Use(compositingLayersTemp);
            RenderReplacing(layer, document, document);
            Layer_SetCompositingMode(compositingLayersTemp, Layer_GetCompositingMode(layer));
            Layer_Use(target);
            RenderOver(compositingLayersTemp, underneath, document, document);
        } else if (underneath && BlendsInPlace(layer)) {
            BlendInPlace(layer, underneath, document);
            continue; // the composite stays where it is
        } else {
            Layer_Use(target);
            RenderOver(layer, underneath, document, document);
        }
        advance();
    }
    return underneath;
}

// Composites the rectangle's box of the document in the windows and copies
// it into the kept composite; false (nothing done) when the stack or the
// box does not suit the windows.
bool CompositeRectangleInWindows(Rect rect)
{
    Layer* kept = KeptComposite_Layer();
    ScissorBox box;
    if (!kept || !DrawingRenderer_ScissorBox(false, rect, &box) || !StackCompositesInWindows())
        return false;
    auto width = static_cast<int32_t>(Layer_GetWidth(kept));
    auto height = static_cast<int32_t>(Layer_GetHeight(kept));
    int32_t x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    int32_t x1 = std::min(box.x + box.width, width), y1 = std::min(box.y + box.height, height);
    if (x1 <= x0 || y1 <= y0)
        return true; // nothing of the document inside
    CompositeWindowSet windows;
    if (!CompositeWindows_Get(x1 - x0, y1 - y0, &windows))
        return false;
    Layer* real[3] = {compositingLayers[0], compositingLayers[1], compositingLayersTemp};
    Layer* standIns[3] = {windows.pair[0], windows.pair[1], windows.temp};
    for (int i = 0; i < 3; ++i) {
        Layer* window = standIns[i];
        Layer_SetWindow(window, x0, y0, width, height);
        Layer_SetFrame(window, Layer_GetFrame(real[i]));
        Layer_SetOpacity(window, Layer_GetOpacity(real[i]));
        Layer_SetCompositingMode(window, Layer_GetCompositingMode(real[i]));
        Layer_SetBlendSrcFactor(window, Layer_GetBlendSrcFactor(real[i]));
        Layer_SetBlendDstFactor(window, Layer_GetBlendDstFactor(real[i]));
    }
    compositingLayers[0] = windows.pair[0];
    compositingLayers[1] = windows.pair[1];
    compositingLayersTemp = windows.temp;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, x1 - x0, y1 - y0);
    Layer* result = CompositeDocument();
    glDisable(GL_SCISSOR_TEST);
    compositingLayers[0] = real[0];
    compositingLayers[1] = real[1];
    compositingLayersTemp = real[2];
    if (result) {
        Layer_UseForReading(result);
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        Layer_MarkWritten(kept);
        glBindTexture(GL_TEXTURE_2D, Layer_GetTextureID(kept));
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, 0, 0, x1 - x0, y1 - y0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
    return true;
}

// Composites the document where the kept composite is out of date (all of
// it, a rectangle, or nothing), then draws the view: whole, or only the
// rectangle when nothing but that rectangle changed.
void CompositeScreen()
{
    KeptCompositeArea area = KeptComposite_Pending();
    Rect rect = area == KeptCompositeArea_Rectangle ? KeptComposite_Rectangle() : RectNull;
    Layer* document = KeptComposite_Layer();
    glDisable(GL_SCISSOR_TEST);
    if (area == KeptCompositeArea_Rectangle && CompositeRectangleInWindows(rect)) {
        KeptComposite_Keep(document);
    } else if (area != KeptCompositeArea_None) {
        DrawingRenderer_BeginScissor(false, rect);
        document = CompositeDocument();
        DrawingRenderer_EndScissor(rect);
        if (area == KeptCompositeArea_Rectangle && document != KeptComposite_Layer()) {
            // The stack ended in the other layer of the pair, which holds
            // the kept composite nowhere outside the rectangle.
            rect = RectNull;
            document = CompositeDocument();
        }
        KeptComposite_Keep(document);
    } else if (document) {
        // Nothing to composite: whatever this frame touched (a stroke pass
        // that placed no stamp still takes its layer out) drew nothing, so
        // the kept composite stays true of the stack as it is now.
        KeptComposite_Keep(document);
    }
    // The screen is drawn whole unless only the rectangle changed, and not
    // at all when nothing changed: a framebuffer of the host's own keeps the
    // last frame's pixels (the window system's may not, after a swap).
    bool screenChanged = KeptComposite_ScreenChanged();
    if (area == KeptCompositeArea_None && !screenChanged && defaultFBO > 0 && document) {
        KeptComposite_Seal();
        return;
    }
    if (area != KeptCompositeArea_Rectangle || screenChanged)
        rect = RectNull;

    BindDefaultFramebuffer();
    glViewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
    DrawingRenderer_BeginScissor(true, rect);
    glEnable(GL_CULL_FACE);
    glClearColor(backgroundColor[0], backgroundColor[1], backgroundColor[2], 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawBackgroundTexture();
    Layer* main = DrawingRenderer_GetMainLayer();
    if (document && main) {
        BindDefaultFramebuffer();
        glViewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
        const float screen[4] = {0.0f, 0.0f, screenSize.x, screenSize.y};
        Layer_Render(document, true, screen, Layer_GetFrame(main));
        DrawingRenderer_RenderStickerOverlay();
    }
    DrawingRenderer_EndScissor(rect);
    KeptComposite_Seal();
}

bool DocumentExists()
{
    return layers && compositingLayers[0] && compositingLayers[1] && compositingLayersTemp;
}

FramePassResult Pass(JNIEnv* env, void*)
{
    // Whatever changed since the last composite, outside any frame.
    KeptComposite_CheckSignature();
    Rect dirty = RectMake(0.0f, 0.0f, -1.0f, -1.0f);
    FrameInputResult input = FrameInput_Advance(env, &dirty);
    if (!input.handled) {
        // Reading events (exports, thumbnails) leave the composite; what a
        // host answer changes directly is caught by the signature below.
        int32_t changing = 0;
        DrawingRenderer_ManageEventQueue(env, &changing);
        if (changing > 0)
            KeptComposite_MarkWhole();
        // A host callback during the drain may have torn the document down.
        if (!DocumentExists())
            return FramePassResult{false};
        if (!usingRenderLayer)
            currentLayer = DrawingRenderer_IsWetAndNotEmpty() ? renderLayer : DrawingRenderer_GetMainLayer();
        KeptComposite_CheckSignature();
    } else if (input.untold) {
        // A drag, or a renderer that cannot tell where it drew.
        KeptComposite_MarkWhole();
    } else if (!RectIsNull(dirty)) {
        // A stroke or tap changed what it drew; a frame whose points placed
        // no stamp (a slow pen between two stamps) changed nothing.
        KeptComposite_MarkRect(dirty);
    }
    if (input.commit) {
        // A dry stroke settles into its layer looking as it did live, within
        // the rectangles its frames drew; wet paint (held in the render
        // layer or merged through the super layer) dries over the whole.
        bool wet = renderLayer && (Layer_IsWet(renderLayer) ||
                                    (superLayer && Layer_GetSuperlayer(renderLayer) == superLayer));
        FrameInput_Commit(env);
        if (wet)
            KeptComposite_MarkWhole();
    }
    // A floating sticker or text object and a fill animation change without
    // a rectangle.
    if (Sticker_Exists() || Text_Exists() || animationState != 0)
        KeptComposite_MarkWhole();
    CompositeScreen();
    return FramePassResult{FrameInput_Pending()};
}

} // namespace

void DrawingRenderer_RenderChecker(const float projection[4], const float quad[4])
{
    if (!checkerTextureID || checkerWidth <= 0 || checkerHeight <= 0)
        return;
    Shader* basic = WarmShader("basicShader");
    if (!basic)
        return;
    Point scale = DrawingRenderer_GetScale();
    float s = 3.0f * documentSize.x / (scale.x * static_cast<float>(checkerWidth));
    float t = 3.0f * documentSize.y / (scale.y * static_cast<float>(checkerHeight));
    const float coordinates[8] = {0, 0, s, 0, 0, t, s, t};
    SetTopDownProjection(projection);
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    DrawStrip(basic, quad, White, checkerTextureID, coordinates);
}

void DrawingRenderer_RenderCurrentLayer(Layer* layer, bool keepSuperlayer, Layer* target, Layer* underneath,
                                        const float projection[4], const float quad[4])
{
    int32_t mode = Layer_GetCompositingMode(layer);
    float opacity = Layer_GetOpacity(layer);
    if (!WetOverSuperLayer(layer)) {
        Layer_Erase(compositingLayersTemp, false);
        Layer_Use(compositingLayersTemp);
        Layer_SetOpacity(layer, 1.0f);
        // During a stroke `currentLayer` is the render layer over the main
        // layer, so the live stroke shows over its layer.
        Layer* shown = layer == animationLayer ? animationLayer : (currentLayer ? currentLayer : layer);
        Layer* own = Layer_GetSuperlayer(shown);
        if (!keepSuperlayer)
            Layer_SetSuperlayer(shown, nullptr);
        RenderReplacing(shown, projection, quad);
        if (!keepSuperlayer)
            Layer_SetSuperlayer(shown, own);
    } else {
        // Wet paint held in the super layer: the stroke over it, then that
        // over the main layer with the render layer's mode.
        int32_t currentMode = Layer_GetCompositingMode(currentLayer);
        Layer_Use(target);
        Layer_SetCompositingMode(currentLayer, 0);
        RenderReplacing(currentLayer, projection, quad);
        Layer_SetBlendSrcFactor(currentLayer, GL_ONE);
        Layer_SetBlendDstFactor(currentLayer, GL_ONE_MINUS_SRC_ALPHA);
        Layer_SetCompositingMode(currentLayer, currentMode);
        Layer_Erase(compositingLayersTemp, false);
        Layer_Use(compositingLayersTemp);
        int32_t targetMode = Layer_GetCompositingMode(target);
        float targetOpacity = Layer_GetOpacity(target);
        Layer_SetCompositingMode(target, Layer_GetCompositingMode(renderLayer));
        Layer_SetOpacity(target, 1.0f);
        RenderOver(target, layer, projection, quad);
        Layer_SetCompositingMode(target, targetMode);
        Layer_SetOpacity(target, targetOpacity);
    }
    // The sticker takes the slot's opacity and blend mode with the layer.
    if (animationState != 2) {
        Layer_Use(compositingLayersTemp);
        DrawingRenderer_RenderStickerInLayerFrame(DrawingRenderer_GetMainLayer());
    }
    Layer_SetOpacity(layer, opacity);
    Layer_Use(target);
    Layer_SetOpacity(compositingLayersTemp, opacity);
    Layer_SetCompositingMode(compositingLayersTemp, mode);
    RenderOver(compositingLayersTemp, underneath, projection, quad);
    Layer_SetOpacity(compositingLayersTemp, 1.0f);
    Layer_SetCompositingMode(compositingLayersTemp, 0);
}

void DrawingRenderer_RenderLayerOverride(Layer* layer, float opacity, Layer* superlayer, float superlayerOpacity,
                                         int32_t compositingMode, bool linearFiltering, const float projection[4],
                                         const float quad[4])
{
    if (!layer)
        return;
    float oldOpacity = Layer_GetOpacity(layer);
    Layer* oldSuperlayer = Layer_GetSuperlayer(layer);
    int32_t oldMode = Layer_GetCompositingMode(layer);
    float oldSuperlayerOpacity = superlayer ? Layer_GetOpacity(superlayer) : 0.0f;
    Layer_SetOpacity(layer, opacity);
    Layer_SetSuperlayer(layer, superlayer);
    if (superlayer)
        Layer_SetOpacity(superlayer, superlayerOpacity);
    Layer_SetCompositingMode(layer, compositingMode);
    Layer_SetBlendSrcFactor(layer, GL_ONE);
    Layer_SetBlendDstFactor(layer, GL_ZERO);
    Layer_Render(layer, linearFiltering, projection, quad);
    Layer_SetOpacity(layer, oldOpacity);
    Layer_SetSuperlayer(layer, oldSuperlayer);
    if (superlayer)
        Layer_SetOpacity(superlayer, oldSuperlayerOpacity);
    Layer_SetCompositingMode(layer, oldMode);
}

void PE_ENTRY(OnDrawFrame)(JNIEnv* env, JClass)
{
    foundation::AutoreleasePool pool;
    EngineLockScope locked;
    if (!DocumentExists())
        return;
    // The view's framebuffer may change between frames (a resized widget).
    InitDefaultFramebuffer();
    // A bounded slice of the undo snapshots still on the GPU, before this
    // frame's own work.
    SnapshotReadback_Advance();
    if (flushAllEvents)
        FrameInput_EndStrokeForFlush();
    FramePasses_Run(env, flushAllEvents, Pass, nullptr);
    flushAllEvents = false;
    DrawingRenderer_FreeRetiredUndoStacks();
    FlushDefaultFramebuffer();
}
