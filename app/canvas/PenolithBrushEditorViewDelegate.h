// PenolithBrushEditorViewDelegate: what the brush editor's drag pad
// (PenolithBrushEditorView) tells the document window's controller, which
// applies the values. All required.
//
//   brushEditorHorizontalDelta  the whole sideways change of the current drag
//                               (size, or the pastel texture height)
//   brushEditorVerticalDelta    the whole up-down change of the current drag
//                               (opacity, or the pastel contrast)
//   brushEditorEditBreak        the drag ended: the current values become the
//                               base of the next one
// A delta is travel / pad height × 2 (half the pad's height gives 1.0),
// positive to the right and upwards. Main thread only.
#pragma once

class PenolithBrushEditorViewDelegate {
public:
    virtual ~PenolithBrushEditorViewDelegate() = default;
    virtual void brushEditorHorizontalDelta(double delta) = 0;
    virtual void brushEditorVerticalDelta(double delta) = 0;
    virtual void brushEditorEditBreak() = 0;
};
