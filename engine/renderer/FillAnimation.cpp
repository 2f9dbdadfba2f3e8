/*
 * Hides a bucket fill behind a copy of the main layer and then uncovers it in a growing disc.
 * Recording makes the copy and its animation record, the end of recording starts the play, and the
 * frame asks for the layer to show, which also moves the play forward. The copy, the state number
 * and the shader reference belong together: every ending goes through EndAnimation, which resets
 * all three.
 */
#include "renderer/FillAnimation.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/EngineLock.h"
#include "renderer/LayerCopy.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/Shader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// One reference while an animation may use it; the records borrow it.
Shader* animationShader = nullptr;

Shader* AnimationShader()
{
    // Created on first need and kept, so repeated calls within one animation hold a single
    // reference. A failed creation is tried again on the next call.
    if (!animationShader)
        animationShader = Shader_Create("fillAnimationShader");
    return animationShader;
}

void ReleaseAnimationShader()
{
    Shader_Free(animationShader);
    // Cleared so that the next animation creates the shader anew instead of using a released one.
    animationShader = nullptr;
}

// The copy of the main layer as it is now, showing it in its place.
Layer* CopyOfMainLayer(Layer* main)
{
    Layer* copy = Layer_Create(Layer_DefaultLayerFormat, Layer_GetBackgroundColor(main), nullptr,
                               Layer_GetWidth(main), Layer_GetHeight(main));
    if (!copy)
        return nullptr;
    // The whole layer: a scissor left from the last frame would copy a part.
    bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glDisable(GL_SCISSOR_TEST);
    LayerCopy_Pixels(copy, main);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    Layer_SetBlendSrcFactor(copy, Layer_GetBlendSrcFactor(main));
    Layer_SetBlendDstFactor(copy, Layer_GetBlendDstFactor(main));
    Layer_SetOpacity(copy, Layer_GetOpacity(main));
    // Shown in the main layer's place, so composited the way it is.
    Layer_SetCompositingMode(copy, Layer_GetCompositingMode(main));
    // The main layer is borrowed as what lies beneath: a fill made after this point changes it but
    // not the copy.
    Layer_SetSuperlayer(copy, main);
    return copy;
}

void RecordNewAnimation(float x, float y)
{
    // A second recording is ignored until the first has ended, so the copy in use is not replaced
    // midway.
    if (animationState != 0)
        return;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Log(0, DrawingRendererTag, "RecordNewAnimation: refused the centre (%g, %g).\n", x, y);
        return;
    }
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main)
        return;
    FillAnimation_Stop();
    Layer* copy = CopyOfMainLayer(main);
    if (!copy) {
        Log(0, DrawingRendererTag, "RecordNewAnimation: out of memory for the copy of the main layer.\n");
        return;
    }
    Point scale = DrawingRenderer_GetContentScaleFactor();
    // The tap comes in backing pixels and the conversion works in points, so it is divided by the
    // scale and multiplied back afterwards: at scale 2, x = 300 goes in as 150.
    Point centre = DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(PointMake(x / scale.x, y / scale.y));
    centre = PointMake(centre.x * scale.x, centre.y * scale.y);
    // y is flipped to count from the bottom row: in a layer 2000 pixels high, 500 becomes 1500.
    LayerAnimation* animation = FillAnimation_Alloc(copy, centre.x, Layer_GetHeight(copy) - centre.y);
    // The allocation may have failed after the shader was obtained, so the reference is given back
    // along with the copy.
    if (!animation) {
        Layer_Free(copy);
        ReleaseAnimationShader();
        return;
    }
    Layer_SetAnimation(copy, animation);
    animationLayer = copy;
    animationState = 1;
}

// Ends the animation; its layer is freed unless the caller frees it.
void EndAnimation(bool freeLayer)
{
    // The globals are cleared before the layer is freed, and the shader goes last because the
    // layer's record borrows it.
    Layer* stopped = animationLayer;
    animationLayer = nullptr;
    animationState = 0;
    if (freeLayer)
        Layer_Free(stopped);
    ReleaseAnimationShader();
}

} // namespace

LayerAnimation* FillAnimation_Alloc(Layer*, float centerX, float centerY)
{
    Shader* shader = AnimationShader();
    if (!shader) {
        Log(0, DrawingRendererTag, "FillAnimation: no \"fillAnimationShader\"; no animation.\n");
        return nullptr;
    }
    auto* animation = static_cast<LayerAnimation*>(std::calloc(1, sizeof(LayerAnimation)));
    if (!animation) {
        Log(0, DrawingRendererTag, "FillAnimation: out of memory.\n");
        return nullptr;
    }
    animation->limit = FillAnimation_Steps;
    animation->elapsed = 0;
    animation->values[0] = centerX;
    animation->values[1] = centerY;
    animation->shader = shader;
    animation->apply = FillAnimation_Apply;
    return animation;
}

int FillAnimation_Apply(LayerAnimation* animation, Layer* layer)
{
    float width = Layer_GetWidth(layer);
    float height = Layer_GetHeight(layer);
    // Step 10 of 40 gives 0.25. A limit of zero or less counts as fully revealed, which avoids a
    // division by zero.
    float progress = animation->limit > 0 ? static_cast<float>(animation->elapsed) / animation->limit : 1.0f;
    const float reveal[4] = {animation->values[0], animation->values[1], progress, std::max(width, height)};
    const float size[4] = {width, height, 0.0f, 0.0f};
    Context_GlColorUnit(reveal, 1, animation->shader);
    Context_GlColorUnit(size, 2, animation->shader);
    return 2;
}

void FillAnimation_Stop()
{
    EndAnimation(true);
}

bool FillAnimation_StopIfSuperlayer(Layer* layer)
{
    if (!layer || !animationLayer)
        return false;
    if (Layer_GetSuperlayer(animationLayer) != layer && animationLayer != layer)
        return false;
    // The argument is worked out before EndAnimation clears animationLayer, so the comparison
    // still sees the old pointer.
    EndAnimation(animationLayer != layer); // the caller frees the animation layer itself
    return true;
}

Layer* FillAnimation_LayerInPlaceOf(Layer* main)
{
    if (!animationLayer || (animationState != 1 && animationState != 2))
        return main;
    // Checked before stepping, so an animation over another layer is never shown in this one's
    // place.
    if (Layer_GetSuperlayer(animationLayer) != main) {
        FillAnimation_Stop();
        return main;
    }
    // A recording shows the copy without advancing. In a play the end is tested right after the
    // step, so the frame that completes it already shows the main layer.
    if (animationState == 2) {
        Layer_UpdateAnimation(animationLayer, 1);
        if (Layer_IsAnimationFinished(animationLayer)) {
            FillAnimation_Stop();
            return main;
        }
    }
    return animationLayer;
}

// The controls act at once; they take the recursive engine lock so that a
// frame on another thread never sees a half-made copy.
bool PE_ENTRY(IsAnimating)(JNIEnv*, JClass)
{
    // Answers false during recording as well as when idle.
    return animationState == 2;
}

void PE_ENTRY(RecordNewAnimation)(JNIEnv*, JClass, float x, float y)
{
    EngineLockScope locked;
    RecordNewAnimation(x, y);
}

void PE_ENTRY(StopRecordCurrentAnimation)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    // Without a recorded copy there is nothing to play, so the state stays as it is.
    if (animationState != 1 || !animationLayer)
        return;
    animationState = 2;
    Layer_StartPlayingAnimation(animationLayer);
}

void PE_ENTRY(StopCurrentAnimation)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    // A recording is left alone here; only a running play is ended.
    if (animationState != 2)
        return;
    FillAnimation_Stop();
}
