/*
 * Blends colour read from the shared colour map into a brush's carried colour and feeds stamps
 * back into that map with a delay. Reset has to come before a stroke's first pick-up or write,
 * since both continue from the counter, colours and ring indices kept in the mixing record. The
 * ring is a first-in, first-out queue: a write appends an entry and may release the oldest, and a
 * flush releases the rest.
 */
#include "brushes/BrushColorMixing.h"

#include "brushes/Brush.h"
#include "renderer/DrawingRendererState.h"
#include "brushes/ColorMap.h"

#include <algorithm>

namespace {

void Deposit(BrushColorMixing& m, int slot)
{
    ColorMap_BlendColor(m.ringPoints[slot], m.ringSizes[slot] * m.mixStampScale, m.ringColors[slot], 0);
}

} // namespace

bool Brush_IsColorMixActive(Brush* brush)
{
    return Brush_IsColorMixEnabled(brush) && Brush_HasColorMix(brush);
}

void Brush_ResetColorMixing(Brush* b)
{
    BrushColorMixing& m = b->mixing;
    float alpha = Brush_GetAlpha(b);
    if (m.mixWithTransparency) {
        m.mixedColor[0] = m.mixedColor[1] = m.mixedColor[2] = 1.0f;
    } else {
        for (int i = 0; i < 3; i++)
            m.mixedColor[i] = b->color[i];
    }
    m.mixedColor[3] = alpha;
    for (int i = 0; i < 4; i++)
        m.pickedColor[i] = m.mixedColor[i];
    m.mixCounter = 0;
    m.mixDistance = 0;
    m.firstPick = m.mixWithTransparency;
    m.ringStart = m.ringCount = 0;
}

void Brush_MixColor(Brush* b, Point position)
{
    BrushColorMixing& m = b->mixing;
    // With a period of 3, a pick-up sets the counter to 3, two calls lower it to 1 and the next
    // one picks up again.
    if (m.mixCounter >= 2) {
        m.mixCounter -= 1;
        return;
    }
    m.mixCounter = m.mixPeriod;
    Point scale = contentScaleFactor;
    ColorMap_GetColor(PointMake(position.x * scale.x, position.y * scale.y), m.pickedColor);
    // A negative first channel marks a spot without paint. The carried colour stands in with alpha
    // 0, so k is the full mixRateOut and the blend fades toward white or the brush colour.
    bool empty = m.pickedColor[0] < 0;
    if (empty) {
        for (int i = 0; i < 3; i++)
            m.pickedColor[i] = m.mixedColor[i];
        m.pickedColor[3] = 0;
    }
    float k = m.mixRateOut * (1.0f - m.pickedColor[3]);
    float ri = m.mixRateIn;
    if (m.firstPick) {
        m.firstPick = false;
        for (int i = 0; i < 3; i++)
            m.mixedColor[i] = m.pickedColor[i];
        m.mixedColor[3] = Brush_GetAlpha(b);
        return;
    }
    for (int i = 0; i < 3; i++) {
        if (!empty)
            m.mixedColor[i] = m.mixedColor[i] * (1.0f - ri) + m.pickedColor[i] * ri;
        else if (m.mixWithTransparency)
            m.mixedColor[i] = m.pickedColor[i] * (1.0f - k) + k;
        else
            m.mixedColor[i] = m.pickedColor[i] * (1.0f - k) + b->color[i] * k;
    }
}

int Brush_EffectiveMixWriteDelay(Brush* b)
{
    return std::clamp(b->mixing.mixWriteDelay, 0, BrushColorMapRingSize - 1);
}

void Brush_WriteColorMap(Brush* b, const float colour[4], Point point, float size)
{
    BrushColorMixing& m = b->mixing;
    int slot = (m.ringStart + m.ringCount) % BrushColorMapRingSize;
    m.ringSizes[slot] = size;
    for (int i = 0; i < 4; i++)
        m.ringColors[slot][i] = colour[i];
    m.ringPoints[slot] = point;
    m.ringCount += 1;
    // With a delay of 2, the third write releases the first entry; with 0, each entry goes out at
    // once.
    if (m.ringCount > Brush_EffectiveMixWriteDelay(b)) {
        Deposit(m, m.ringStart);
        m.ringStart = (m.ringStart + 1) % BrushColorMapRingSize;
        m.ringCount -= 1;
    }
}

void Brush_FlushColorMap(Brush* b)
{
    BrushColorMixing& m = b->mixing;
    for (int i = 0; i < m.ringCount; i++)
        Deposit(m, (m.ringStart + i) % BrushColorMapRingSize);
    m.ringStart = m.ringCount = 0;
}
