/*
 * Builds and paints a triangular view from its current bounds and one direction flag. No path is
 * kept: the setter only stores the flag and asks for a redisplay, and the three corners are worked
 * out afresh at each draw.
 */
#include "panels/color-layers/PenolithColorPickerViewControllerPopUpArrow.h"

#include "kit/GraphicsContext.h"

#include <new>

const foundation::Class* PenolithColorPickerViewControllerPopUpArrow::StaticClass()
{
    static const foundation::Class type("PenolithColorPickerViewControllerPopUpArrow", kit::View::StaticClass(),
                                        {});
    return &type;
}

foundation::Ref<PenolithColorPickerViewControllerPopUpArrow> PenolithColorPickerViewControllerPopUpArrow::make(
    kit::Rect frame)
{
    return foundation::Ref<PenolithColorPickerViewControllerPopUpArrow>::Adopt(
        new (std::nothrow) PenolithColorPickerViewControllerPopUpArrow(frame));
}

void PenolithColorPickerViewControllerPopUpArrow::setLeft(bool left)
{
    left_ = left;
    SetNeedsDisplay(true);
}

void PenolithColorPickerViewControllerPopUpArrow::DrawRect(kit::Rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    kit::Rect r = Bounds();
    double minX = r.origin.x, maxX = r.origin.x + r.size.width;
    double minY = r.origin.y, maxY = r.origin.y + r.size.height;
    double midY = minY + r.size.height / 2.0;
    // Tip and base take opposite edges. For bounds 10 wide and 20 high at the origin, left puts
    // the tip at (0, 10) and the base along x = 10; otherwise the tip is at (10, 10).
    double tipX = left_ ? minX : maxX;
    double baseX = left_ ? maxX : minX;
    context->SetFillColor(kit::Color_MakeWhite(168.0 / 255.0));
    context->MoveTo(kit::PointMake(tipX, midY));
    context->LineTo(kit::PointMake(baseX, maxY));
    context->LineTo(kit::PointMake(baseX, minY));
    context->ClosePath();
    context->FillPath();
}
