// PenolithViewMode: the canvas's input modes (PenolithView::mode).
//
// Each mode installs its own input handler (PenolithView::setMode): the draw
// modes a draw handler, zoom and move their handlers, the eyedropper its
// own; the two brush-editor modes none (the editor view takes the mouse).
// -1 is "no mode yet", so the first setMode is never skipped as a repeat.
#pragma once

enum PenolithViewMode : int {
    PenolithViewModeNone = -1,
    PenolithViewModeDraw = 0,
    PenolithViewModeZoom = 1,
    PenolithViewModeMove = 2,
    PenolithViewModeBrushEditor = 3,
    PenolithViewModeDrawWithColorPicker = 4,
    PenolithViewModeColorEyedropper = 5,
    PenolithViewModePastelEditor = 6,
};
