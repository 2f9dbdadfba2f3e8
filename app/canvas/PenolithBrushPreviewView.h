// PenolithBrushPreviewView: a sample stroke of the pastel brush with its
// grain, inside the pastel brush editor panel. The panel sets the four
// values and then asks for a redraw; setting them redraws nothing.
//
// The stroke is one wave across the view, `size` points wide with round
// ends, kept within a band of aspect 65:220 about the middle; the grain
// (PenolithBrushPreviewPixelBuffer.h, for `texture`, `contrast` and
// `opacity`) is drawn over it source-in, in a square of side max(width,
// height) centred on the view, so the stroke shows only the grain and the
// rest stays transparent. Without a grain picture the plain black stroke
// shows. Opacity, texture and contrast run from 0 to 1; `size` is the brush
// width in pixels, drawn as points. Main thread only.
#pragma once

#include "kit/View.h"

struct PenolithBrushPreviewPixelBuffer;

class PenolithBrushPreviewView : public kit::View {
    FOUNDATION_CLASS(PenolithBrushPreviewView)

    explicit PenolithBrushPreviewView(kit::Rect frame = kit::Rect{});

    // The process's grain buffer (borrowed).
    static PenolithBrushPreviewPixelBuffer* previewPixelBuffer();

    void DrawRect(kit::Rect dirtyRect) override;
    // The drawing into the current graphics context with a given buffer
    // (DrawRect uses the process's).
    void drawWithBuffer(PenolithBrushPreviewPixelBuffer* buffer);

    float opacity = 1.0f;
    float size = 1.0f;
    float texture = 0.0f;
    float contrast = 0.0f;
};
