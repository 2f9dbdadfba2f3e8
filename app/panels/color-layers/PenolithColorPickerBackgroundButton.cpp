/*
 * Turns presses on a backdrop view into one action. Press, drag and release all go through the
 * same hit test, which sets `down` and asks for a redraw, and drawing only reads `down`. The
 * release tests a last time before it runs the action, so a press that is dragged onto another
 * view and let go there does nothing.
 */
#include "panels/color-layers/PenolithColorPickerBackgroundButton.h"

#include "kit/Event.h"
#include "kit/GraphicsContext.h"

#include <new>

const foundation::Class* PenolithColorPickerBackgroundButton::StaticClass()
{
    static const foundation::Class type("PenolithColorPickerBackgroundButton", kit::View::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithColorPickerBackgroundButton> PenolithColorPickerBackgroundButton::make(kit::Rect frame)
{
    return foundation::Ref<PenolithColorPickerBackgroundButton>::Adopt(
        new (std::nothrow) PenolithColorPickerBackgroundButton(frame));
}

void PenolithColorPickerBackgroundButton::test(kit::Event* event)
{
    // A hit test takes a point in the coordinates of the tested view's
    // superview; the top of a tree counts in the window's.
    kit::View* tested = Superview() ? Superview() : this;
    kit::View* above = tested->Superview();
    kit::Point location = event->LocationInWindow();
    kit::Point point = above ? above->ConvertPointFromView(location, nullptr) : location;
    // Starting at the superview lets siblings count: where the panel lies over the backdrop, the
    // hit is the panel or a view in it and `down` becomes false.
    down = tested->HitTest(point) == this;
    SetNeedsDisplay(true);
}

void PenolithColorPickerBackgroundButton::MouseDown(kit::Event* event) { test(event); }

void PenolithColorPickerBackgroundButton::MouseDragged(kit::Event* event) { test(event); }

void PenolithColorPickerBackgroundButton::MouseUp(kit::Event* event)
{
    test(event);
    if (down && action)
        action();
}

void PenolithColorPickerBackgroundButton::DrawRect(kit::Rect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    context->SetFillColor(kit::Color_MakeWhite(down ? 0.5 : 1.0, 0.05));
    context->FillRect(Bounds());
}
