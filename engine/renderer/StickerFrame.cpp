/*
 * Drags, draws and repositions the floating sticker and the text object. Touch points come from
 * shared renderer state, and frames and screen sizes are divided by the content scale to get
 * points. A change of drawing frame must pass through here while the main layer still has its old
 * frame, as the move is worked out from the difference.
 */
#include "renderer/StickerFrame.h"

#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/Sticker.h"
#include "renderer/Text.h"
#include "renderer/TouchInput.h"
#include "runtime/Layer.h"

void DrawingRenderer_AdvanceStickerDrag(bool began, bool ended)
{
    if (!Sticker_Exists())
        return;
    if (began)
        Sticker_TouchBegan(stickerStartPoint);
    // A drag that began elsewhere (the sticker came after the touch) has
    // no begin point of its own to move from.
    if (!Sticker_HasFirstTouch())
        return;
    // Runs on the first and last pass too, so a touch that begins and ends within one frame still
    // gets began, moved and ended in order.
    Sticker_TouchMoved(stickerPoint);
    if (ended)
        Sticker_TouchEnded(stickerPoint);
}

void DrawingRenderer_AdvanceTextDrag(bool began, bool ended)
{
    if (!Text_Exists())
        return;
    if (began)
        Text_TouchBegan(stickerStartPoint);
    Text_TouchMoved(stickerPoint);
    if (ended)
        Text_TouchEnded(stickerPoint);
}

void DrawingRenderer_RenderStickerInLayerFrame(Layer* layer)
{
    if (!Sticker_Exists() || !layer)
        return;
    const float* frame = Layer_GetFrame(layer);
    Point s = contentScaleFactor;
    Sticker_Render(false, PointMake(frame[0] / s.x, frame[1] / s.y), PointMake(frame[2] / s.x, frame[3] / s.y),
                   0.0f);
}

void DrawingRenderer_RenderStickerOverlay()
{
    Point s = contentScaleFactor;
    Point origin = PointMake(0.0f, 0.0f);
    Point screen = PointMake(screenSize.x / s.x, screenSize.y / s.y);
    if (Sticker_Exists()) {
        Sticker_RenderHandle(false, origin, screen, 1.0f);
        Sticker_RenderMarchingAnt(origin, screen);
    }
    if (Text_Exists())
        Text_RenderHandle(origin, screen, 1.0f);
}

void DrawingRenderer_MoveStickerWithFrame(const float frame[4])
{
    Layer* main = DrawingRenderer_GetMainLayer();
    if (!main)
        return;
    const float* old = Layer_GetFrame(main);
    // Keeps the zoom ratio from dividing by zero before the layer has a frame.
    if (!(old[2] != 0.0f))
        return;
    float t = frame[2] / old[2];
    Point s = contentScaleFactor;
    auto moved = [&](Point p) {
        // Scales the distance from the old frame's origin and adds it to the new origin. At a
        // content scale of 1, going from x 0, width 500 to x 100, width 1000 moves a point at 200
        // to 100 + 200 * 2 = 500.
        return PointMake(frame[0] / s.x + (p.x - old[0] / s.x) * t, frame[1] / s.y + (p.y - old[1] / s.y) * t);
    };
    if (Sticker_Exists()) {
        Sticker_SetPosition(moved(Sticker_GetPosition()));
        Point scale = Sticker_GetScale();
        Sticker_SetScale(PointMake(scale.x * t, scale.y * t));
    }
    if (Text_Exists()) {
        Text_SetPosition(moved(Text_GetPosition()));
        Point scale = Text_GetScale();
        Text_SetScale(PointMake(scale.x * t, scale.y * t));
    }
}
