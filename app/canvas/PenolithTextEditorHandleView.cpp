/*
 * Paints the handle as a filled disc with a ring over its edge.
 */
#include "canvas/PenolithTextEditorHandleView.h"

#include "kit/GraphicsContext.h"

const foundation::Class* PenolithTextEditorHandleView::StaticClass()
{
    static const foundation::Class type("PenolithTextEditorHandleView", kit::View::StaticClass(), {});
    return &type;
}

void PenolithTextEditorHandleView::DrawRect(kit::Rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    // The disc is 18 - 3 = 15 points wide. Half of the 1.5 point ring falls outside it, leaving
    // 0.75 points to the view's edge, so the ring is not cut off.
    kit::Rect disc = kit::RectMake(1.5, 1.5, Side - 3, Side - 3);
    context->SetFillColor(kit::Color_MakeWhite(1.0));
    context->FillEllipseInRect(disc);
    context->SetStrokeColor(kit::Color_MakeWhite(0.0));
    context->SetLineWidth(1.5);
    context->StrokeEllipseInRect(disc);
}
