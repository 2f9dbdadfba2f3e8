/*
 * Strokes a black wave into the current graphics context and then lays the grain image over it.
 * The order matters: source-in keeps grain only where the stroke has already put something. The
 * view's values are read afresh at every draw, and the grain parameters go into the buffer just
 * before its image is made.
 */
#include "canvas/PenolithBrushPreviewView.h"

#include "canvas/PenolithBrushPreviewPixelBuffer.h"

#include "kit/GraphicsContext.h"
#include "kit/Image.h"

#include <algorithm>
#include <cmath>

const foundation::Class* PenolithBrushPreviewView::StaticClass()
{
    static const foundation::Class type("PenolithBrushPreviewView", kit::View::StaticClass(), {});
    return &type;
}

PenolithBrushPreviewView::PenolithBrushPreviewView(kit::Rect frame) : kit::View(frame) {}

PenolithBrushPreviewPixelBuffer* PenolithBrushPreviewView::previewPixelBuffer()
{
    return PenolithBrushPreviewPixelBuffer_Shared();
}

void PenolithBrushPreviewView::DrawRect(kit::Rect) { drawWithBuffer(previewPixelBuffer()); }

void PenolithBrushPreviewView::drawWithBuffer(PenolithBrushPreviewPixelBuffer* buffer)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    kit::Size bounds = Bounds().size;
    double w = bounds.width;
    double h = bounds.height;
    // A negative, infinite or NaN size becomes 0, so no such number reaches the path's
    // coordinates.
    double s = std::isfinite(size) ? std::max(0.0f, size) : 0.0;
    if (!(w > 0.0) || !(h > 0.0))
        return;
    // The margin above and below the band: a 220 × 100 view gives (100 − 65) / 2 = 17.5, a 220 ×
    // 50 view gives 0.
    double a = (h - std::min(h, w * 65.0 / 220.0)) / 2.0;
    context->MoveTo(kit::PointMake(s / 2.0 + 1.0, h / 2.0));
    context->QuadCurveTo(kit::PointMake(w / 4.0, s / 2.0 + a), kit::PointMake(w / 2.0, h / 2.0));
    context->QuadCurveTo(kit::PointMake(3.0 * w / 4.0, h - a - s / 2.0), kit::PointMake(w - (s / 2.0 + 1.0), h / 2.0));
    context->SetStrokeColor(kit::Color_MakeWhite(0.0));
    context->SetLineWidth(s);
    context->SetLineCapRound(true);
    context->StrokePath();
    context->SetLineCapRound(false);

    if (!buffer)
        return;
    PenolithBrushPreviewPixelBuffer_SetParameters(buffer, texture, contrast, opacity);
    foundation::Ref<kit::Image> grain = PenolithBrushPreviewPixelBuffer_GrainImage(buffer);
    if (!grain)
        return;
    double side = std::max(w, h);
    context->DrawImage(grain.Get(), kit::RectMake((w - side) / 2.0, (h - side) / 2.0, side, side),
                       kit::CompositeOperation::SourceIn);
}
