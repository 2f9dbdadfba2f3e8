// PenolithDraggableViewDelegate: what a palette's drag handle
// (PenolithDraggableView) tells the palette's view controller.
//
//   draggableViewDidUpdateWindow  required: once at every release after a
//                                 press on the handle, moved or not (the
//                                 palettes store their frame for the screen)
//   draggableViewDidMoveWindow    optional (default: nothing): after every
//                                 step that moved or resized the window
// Main thread only.
#pragma once

class PenolithDraggableView;

class PenolithDraggableViewDelegate {
public:
    virtual ~PenolithDraggableViewDelegate() = default;
    virtual void draggableViewDidUpdateWindow(PenolithDraggableView* view) = 0;
    virtual void draggableViewDidMoveWindow(PenolithDraggableView* view) {}
};
