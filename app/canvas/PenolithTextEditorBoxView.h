// PenolithTextEditorBoxView: the dashed outline of the text editor's box: a
// closed polygon (the box's four corners, turned with the text) stroked
// black, one point wide, in dashes of four points on and four off. It covers
// the editor and never takes the mouse, so presses reach the views below.
// Main thread only.
#pragma once

#include "kit/View.h"

#include <vector>

class PenolithTextEditorBoxView final : public kit::View {
    FOUNDATION_CLASS(PenolithTextEditorBoxView)

    explicit PenolithTextEditorBoxView(kit::Rect frame = kit::Rect{}) : kit::View(frame) {}

    // Corners in this view's coordinates (points, y up), in order.
    const std::vector<kit::Point>& corners() const { return corners_; }
    void setCorners(std::vector<kit::Point> corners);

    kit::View* HitTest(kit::Point) override { return nullptr; }
    void DrawRect(kit::Rect dirtyRect) override;

private:
    std::vector<kit::Point> corners_;
};
