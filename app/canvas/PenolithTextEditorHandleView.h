// PenolithTextEditorHandleView: the text editor's turn-and-scale handle: a
// small white disc with a black ring, centred on the text box's corner.
// Presses on it go to its superview (the editor), which knows it by hit
// testing. Main thread only.
#pragma once

#include "kit/View.h"

class PenolithTextEditorHandleView final : public kit::View {
    FOUNDATION_CLASS(PenolithTextEditorHandleView)

    // The handle's side, in points.
    static constexpr double Side = 18.0;

    PenolithTextEditorHandleView() : kit::View(kit::RectMake(0, 0, Side, Side)) {}

    void setCenter(kit::Point center) { SetFrameOrigin(kit::PointMake(center.x - Side / 2, center.y - Side / 2)); }
    void DrawRect(kit::Rect dirtyRect) override;
};
