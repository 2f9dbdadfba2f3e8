/*
 * Turns a dirty rectangle into a scissor box and switches the GL scissor test around a draw. The
 * arithmetic sits in one function that touches no GL or shared state; a wrapper feeds it the main
 * layer's geometry with the global scale and screen size, and Begin hands the result to GL. Begin
 * and End must get the same rectangle, since End decides from it alone whether to disable the
 * test.
 */
#include "renderer/RenderLayerScissor.h"

#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/StrokePipeline.h"
#include "runtime/Layer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace {

float Clamp(float value, float high)
{
    // A NaN passes through both comparisons unchanged; PixelOf later turns it into 0.
    return std::min(std::max(value, 0.0f), high);
}

// A box edge as a GL integer: a rectangle from a hostile size may be huge
// or not a number, and neither converts to int.
int32_t PixelOf(float value)
{
    constexpr float limit = 1 << 30;
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -limit, limit));
}

Rect RectOf(const float* r)
{
    return r ? RectMake(r[0], r[1], r[2], r[3]) : RectMake(0.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

ScissorBox RenderLayerScissor_Box(bool toScreen, Rect rect, Point layerPixels, Rect frame, Rect bounds,
                                  Point scale, float screenHeight)
{
    Point size = PointMake(layerPixels.x / scale.x, layerPixels.y / scale.y);
    float x0 = Clamp(rect.origin.x, size.x);
    float y0 = Clamp(rect.origin.y, size.y);
    float x1 = Clamp(rect.origin.x + rect.size.width, size.x);
    float y1 = Clamp(rect.origin.y + rect.size.height, size.y);

    // The drawing frame may stretch the layer differently along each axis.
    auto zoom = [](float frameSize, float boundsSize) {
        // A zero, negative or NaN ratio falls back to 1, so the divisions by k below never divide
        // by zero.
        float k = boundsSize != 0.0f ? frameSize / boundsSize : 1.0f;
        return k > 0.0f ? k : 1.0f;
    };
    Point k = PointMake(zoom(frame.size.width, bounds.size.width), zoom(frame.size.height, bounds.size.height));
    Point f = PointMake(frame.origin.x / scale.x, frame.origin.y / scale.y);
    Point p0 = PointMake(std::floor(x0 * k.x + f.x), std::floor(y0 * k.y + f.y));
    Point p1 = PointMake(std::ceil(x1 * k.x + f.x), std::ceil(y1 * k.y + f.y));

    Point q0 = p0;
    Point q1 = p1;
    Point pad = PointMake(1.0f, 1.0f);
    // Rounding happens in screen points, so for the layer the corners go back through the frame,
    // widened by a point each; the padding shrinks by the same zoom.
    if (!toScreen) {
        q0 = PointMake((p0.x - f.x) / k.x - 1.0f, (p0.y - f.y) / k.y - 1.0f);
        q1 = PointMake((p1.x - f.x) / k.x + 1.0f, (p1.y - f.y) / k.y + 1.0f);
        pad = PointMake(1.0f / k.x, 1.0f / k.y);
    }
    float w = q1.x - q0.x;
    float h = q1.y - q0.y;
    float top = toScreen ? screenHeight : layerPixels.y;
    ScissorBox box;
    // On screen with scale 2, height 400 and no pan or zoom, a rect at (10, 20) of 30 x 40 gives x
    // 19, y 400 - 120 - 1 = 279, width 62 and height 82; y flips because GL counts from the
    // bottom.
    box.x = PixelOf(std::floor(q0.x * scale.x - pad.x));
    box.y = PixelOf(std::floor(top - (q0.y + h) * scale.y - pad.y));
    box.width = std::max(PixelOf(std::ceil(w * scale.x + 2.0f * pad.x)), 0);
    box.height = std::max(PixelOf(std::ceil(h * scale.y + 2.0f * pad.y)), 0);
    return box;
}

bool DrawingRenderer_ScissorBox(bool toScreen, Rect rect, ScissorBox* box)
{
    Layer* main = DrawingRenderer_GetMainLayer();
    if (RectEqualToRect(rect, RectNull) || !main)
        return false;
    *box = RenderLayerScissor_Box(toScreen, rect, PointMake(Layer_GetWidth(main), Layer_GetHeight(main)),
                                  RectOf(Layer_GetFrame(main)), RectOf(Layer_GetBounds(main)), contentScaleFactor,
                                  screenSize.y);
    return true;
}

void DrawingRenderer_BeginScissor(bool toScreen, Rect rect)
{
    ScissorBox box;
    if (!DrawingRenderer_ScissorBox(toScreen, rect, &box))
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
}

void DrawingRenderer_EndScissor(Rect rect)
{
    if (!RectEqualToRect(rect, RectNull))
        glDisable(GL_SCISSOR_TEST);
}
