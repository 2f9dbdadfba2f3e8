// PenolithTextEditorBackgroundView: the text editor's root view. It covers
// the canvas and hands its presses, drags, releases, keys and the Undo
// command to its delegate (the editor's controller); Redo does nothing, so
// it never reaches the canvas while the editor is open. It accepts first
// responder, so keys reach it while no typing is in progress.
//
// The delegate is borrowed (the controller owns this view and clears the
// delegate before it goes). Main thread only.
#pragma once

#include "kit/View.h"

class PenolithTextEditorBackgroundView;

class PenolithTextEditorBackgroundViewDelegate {
public:
    virtual ~PenolithTextEditorBackgroundViewDelegate() = default;
    virtual void textEditorBackgroundMouseDown(PenolithTextEditorBackgroundView* view, kit::Event* event) = 0;
    virtual void textEditorBackgroundMouseUp(PenolithTextEditorBackgroundView* view, kit::Event* event) = 0;
    virtual void textEditorBackgroundMouseDragged(PenolithTextEditorBackgroundView* view, kit::Event* event) = 0;
    virtual void textEditorBackgroundKeyDown(PenolithTextEditorBackgroundView* view, kit::Event* event) = 0;
    virtual void textEditorBackgroundUndo(PenolithTextEditorBackgroundView* view) = 0;
};

class PenolithTextEditorBackgroundView final : public kit::View {
    FOUNDATION_CLASS(PenolithTextEditorBackgroundView)

    explicit PenolithTextEditorBackgroundView(kit::Rect frame = kit::Rect{}) : kit::View(frame) {}

    PenolithTextEditorBackgroundViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithTextEditorBackgroundViewDelegate* delegate) { delegate_ = delegate; }

    bool AcceptsFirstResponder() override { return true; }
    void MouseDown(kit::Event* event) override;
    void MouseUp(kit::Event* event) override;
    void MouseDragged(kit::Event* event) override;
    void KeyDown(kit::Event* event) override;
    // The Undo and Redo commands, sent to the first responder.
    void undo();
    void redo() {}

private:
    PenolithTextEditorBackgroundViewDelegate* delegate_ = nullptr;
};
