/*
 * Gives handlers their pass-through defaults: press and release only switch the triggered flag and
 * answer NO, leaving the event to the canvas to pass on. Constructing any handler also has the
 * window rebuild the canvas's cursor rectangles.
 */
#include "canvas/PenolithViewEventHandler.h"

#include "canvas/PenolithView.h"

#include "kit/Window.h"

#include <new>

const foundation::Class* PenolithViewEventHandler::StaticClass()
{
    static const foundation::Class type("PenolithViewEventHandler", foundation::Object::StaticClass(), {});
    return &type;
}

PenolithViewEventHandler::PenolithViewEventHandler(PenolithView* view) : view(view)
{
    invalidateCursorRects();
}

foundation::Ref<PenolithViewEventHandler> PenolithViewEventHandler::make(PenolithView* view)
{
    return foundation::Ref<PenolithViewEventHandler>::Adopt(new (std::nothrow) PenolithViewEventHandler(view));
}

kit::Cursor* PenolithViewEventHandler::cursor(PenolithView*) { return nullptr; }

bool PenolithViewEventHandler::mouseDown(kit::Event*)
{
    // A subclass that overrides this without calling it never counts as triggered.
    triggered = true;
    return false;
}

bool PenolithViewEventHandler::mouseDragged(kit::Event*) { return false; }

bool PenolithViewEventHandler::mouseUp(kit::Event*)
{
    triggered = false;
    return false;
}

void PenolithViewEventHandler::invalidateCursorRects() const
{
    // A canvas outside a window has nothing to rebuild.
    if (view && view->GetWindow())
        view->GetWindow()->InvalidateCursorRectsForView(view);
}
