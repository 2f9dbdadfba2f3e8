/*
 * Keeps a list of corners and strokes them as a closed dashed polygon through Qt; replacing the
 * corners asks for a redraw.
 */
#include "canvas/PenolithTextEditorBoxView.h"

#include "kit/GraphicsContext.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

const foundation::Class* PenolithTextEditorBoxView::StaticClass()
{
    static const foundation::Class type("PenolithTextEditorBoxView", kit::View::StaticClass(), {});
    return &type;
}

void PenolithTextEditorBoxView::setCorners(std::vector<kit::Point> corners)
{
    corners_ = std::move(corners);
    SetNeedsDisplay(true);
}

void PenolithTextEditorBoxView::DrawRect(kit::Rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context || corners_.size() < 2)
        return;
    QPainter* painter = context->Painter();
    // Corners have y pointing up while the painter's y points down: at height 100, y = 30 is drawn
    // at 70.
    double flip = context->Height();
    QPainterPath outline;
    outline.moveTo(corners_[0].x, flip - corners_[0].y);
    for (size_t i = 1; i < corners_.size(); ++i)
        outline.lineTo(corners_[i].x, flip - corners_[i].y);
    outline.closeSubpath();
    QPen pen(Qt::black);
    pen.setWidthF(1.0);
    // Qt counts dashes in pen widths, so 4 means four points only while the width is 1.
    pen.setDashPattern({4.0, 4.0});
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(outline);
    painter->restore();
}
