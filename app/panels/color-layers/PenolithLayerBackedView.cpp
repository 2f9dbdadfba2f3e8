#include "panels/color-layers/PenolithLayerBackedView.h"

#include "kit/GraphicsContext.h"

#include <algorithm>
#include <new>

const foundation::Class* PenolithLayerBackedView::StaticClass()
{
    static const foundation::Class type("PenolithLayerBackedView", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithLayerBackedView> PenolithLayerBackedView::make(kit::Rect frame)
{
    return foundation::Ref<PenolithLayerBackedView>::Adopt(new (std::nothrow) PenolithLayerBackedView(frame));
}

void PenolithLayerBackedView::setLayerBackgroundColor(kit::Color color)
{
    backgroundColor = color;
    SetNeedsDisplay(true);
}

void PenolithLayerBackedView::setCornerRadius(double value)
{
    radius = value;
    SetNeedsDisplay(true);
}

void PenolithLayerBackedView_AddRoundedRect(kit::GraphicsContext* context, kit::Rect rect, double radius)
{
    double x0 = rect.origin.x, y0 = rect.origin.y;
    double x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    double r = std::clamp(radius, 0.0, std::min(rect.size.width, rect.size.height) / 2.0);
    context->MoveTo(kit::PointMake(x0 + r, y0));
    context->LineTo(kit::PointMake(x1 - r, y0));
    context->QuadCurveTo(kit::PointMake(x1, y0), kit::PointMake(x1, y0 + r));
    context->LineTo(kit::PointMake(x1, y1 - r));
    context->QuadCurveTo(kit::PointMake(x1, y1), kit::PointMake(x1 - r, y1));
    context->LineTo(kit::PointMake(x0 + r, y1));
    context->QuadCurveTo(kit::PointMake(x0, y1), kit::PointMake(x0, y1 - r));
    context->LineTo(kit::PointMake(x0, y0 + r));
    context->QuadCurveTo(kit::PointMake(x0, y0), kit::PointMake(x0 + r, y0));
    context->ClosePath();
}

void PenolithLayerBackedView::DrawRect(kit::Rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context || backgroundColor.alpha <= 0.0)
        return;
    context->SetFillColor(backgroundColor);
    if (radius <= 0.0) {
        context->FillRect(Bounds());
        return;
    }
    PenolithLayerBackedView_AddRoundedRect(context, Bounds(), radius);
    context->FillPath();
}
