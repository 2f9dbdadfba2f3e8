/*
 * Keeps the sizes, scale and colours that the host sets, and the tests that indexes and scales
 * must pass before use. A host call is tested where a bad value could do harm, then writes the
 * globals directly.
 */
#include "renderer/DrawingRendererState.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "renderer/EngineLock.h"
#include "renderer/KeptComposite.h"
#include "runtime/Log.h"

#include <cmath>

Point documentSize = {1.0f, 1.0f};
Point screenSize = {1.0f, 1.0f};
Point contentScaleFactor = {1.0f, 1.0f};
float backgroundColor[3] = {20.0f / 255.0f, 23.0f / 255.0f, 26.0f / 255.0f};
Rect backgroundTextureFrame = RectMake(0.0f, 0.0f, 1.0f, 1.0f);
int32_t layerIndex = 0;

int32_t DrawingRendererState_ClampLayerIndex(int32_t index, uint32_t count)
{
    // Zero layers are handled first, because count - 1 would wrap around to a huge unsigned value.
    if (count == 0)
        return 0;
    // With 3 layers, index 5 gives 2; so does -1, which the cast turns into 4294967295.
    if (static_cast<uint32_t>(index) >= count)
        return static_cast<int32_t>(count - 1);
    return index;
}

bool DrawingRendererState_CheckLayerIndex(const char* entryPoint, int32_t index, uint32_t count)
{
    // The sign is tested before the cast, so -1 is refused here rather than mapped to the top
    // layer.
    if (index >= 0 && static_cast<uint32_t>(index) < count)
        return true;
    Log(0, DrawingRendererTag, "%s: refused layer index %d (%u layers)\n", entryPoint, index, count);
    return false;
}

bool DrawingRendererState_CheckScale(const char* entryPoint, float scaleX, float scaleY)
{
    // NaN fails the comparisons with zero; infinity passes them and needs isfinite.
    if (scaleX > 0 && scaleY > 0 && std::isfinite(scaleX) && std::isfinite(scaleY))
        return true;
    Log(0, DrawingRendererTag, "%s: refused content scale %g x %g\n", entryPoint, static_cast<double>(scaleX),
        static_cast<double>(scaleY));
    return false;
}

void PE_ENTRY(SetScreenSize)(JNIEnv*, JClass, int32_t width, int32_t height, float scaleX, float scaleY)
{
    if (!DrawingRendererState_CheckScale("SetScreenSize", scaleX, scaleY))
        return;
    screenSize = PointMake(static_cast<float>(width), static_cast<float>(height));
    backgroundTextureFrame = RectMake(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    contentScaleFactor = PointMake(scaleX, scaleY);
    KeptComposite_MarkScreen();
}

void PE_ENTRY(SetBackgroundColor)(JNIEnv*, JClass, float red, float green, float blue)
{
    // The frame holds this lock too, so it can't clear with a half-written colour.
    EngineLockScope locked;
    backgroundColor[0] = red;
    backgroundColor[1] = green;
    backgroundColor[2] = blue;
}
