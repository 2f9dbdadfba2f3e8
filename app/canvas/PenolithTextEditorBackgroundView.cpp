/*
 * Passes mouse, key and undo input straight to the delegate, together with the view itself so the
 * receiver knows the source. Without a delegate the input is dropped: no handler falls back on
 * kit::View's own, so it goes no further from here.
 */
#include "canvas/PenolithTextEditorBackgroundView.h"

const foundation::Class* PenolithTextEditorBackgroundView::StaticClass()
{
    static const foundation::Class type("PenolithTextEditorBackgroundView", kit::View::StaticClass(), {});
    return &type;
}

void PenolithTextEditorBackgroundView::MouseDown(kit::Event* event)
{
    if (delegate_)
        delegate_->textEditorBackgroundMouseDown(this, event);
}

void PenolithTextEditorBackgroundView::MouseUp(kit::Event* event)
{
    if (delegate_)
        delegate_->textEditorBackgroundMouseUp(this, event);
}

void PenolithTextEditorBackgroundView::MouseDragged(kit::Event* event)
{
    if (delegate_)
        delegate_->textEditorBackgroundMouseDragged(this, event);
}

void PenolithTextEditorBackgroundView::KeyDown(kit::Event* event)
{
    if (delegate_)
        delegate_->textEditorBackgroundKeyDown(this, event);
}

void PenolithTextEditorBackgroundView::undo()
{
    if (delegate_)
        delegate_->textEditorBackgroundUndo(this);
}
