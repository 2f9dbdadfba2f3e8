// PenolithViewEventHandler: the contract of the canvas's input handlers, and
// the base that every handler (move, zoom, draw, eyedropper) derives from.
//
// The canvas (PenolithView) keeps one handler at a time, chosen by its mode,
// and hands it its mouse, pen and trackpad-touch events. A mouse operation
// answers YES when it used the event; on NO the canvas passes the event on to
// the view's next responder. A handler that owns a press calls the base
// mouseDown and mouseUp, so that `isTriggered` brackets the press: while a
// handler is triggered the canvas refuses mode changes, and frame changes
// outside the zoom and move modes.
//
// The base answers NO to every operation and has no cursor: an unspecialised
// handler passes every event on.
//
// Cursors belong to the handler's class: `classCursor` answers the class's
// cursor (each class gives it through a static `cursor`), whatever the
// handler's state. A handler whose cursor picture changes asks the canvas's
// window to rebuild its cursor rectangles (invalidateCursorRects).
//
// Ownership: the canvas holds its handler (strong); the handler points back
// at the canvas without a reference, and the canvas clears that pointer when
// it goes away, so a handler kept alive elsewhere then talks to nothing.
// Handlers keep no state between modes except in process-wide storage.
// Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"

namespace kit {
class Cursor;
class Event;
} // namespace kit

class PenolithView;

class PenolithViewEventHandler : public foundation::Object {
    FOUNDATION_CLASS(PenolithViewEventHandler)

    // A plain handler for `view` (initWithPenolithView:). Null when memory
    // runs out.
    static foundation::Ref<PenolithViewEventHandler> make(PenolithView* view);

    // The class's cursor for the canvas (borrowed); the base has none.
    static kit::Cursor* cursor(PenolithView* view);
    virtual kit::Cursor* classCursor(PenolithView* view) const { return cursor(view); }

    virtual bool mouseDown(kit::Event* event);
    virtual bool mouseDragged(kit::Event* event);
    virtual bool mouseUp(kit::Event* event);
    virtual bool performReturnAction() { return false; }
    virtual bool performEscapeAction() { return false; }
    // The engine's preset-loaded arguments (an array of six numbers).
    virtual void onPresetLoaded(foundation::Object* arguments) {}

    bool isTriggered() const { return triggered; }
    // Whether this is the draw handler of the draw modes (the canvas routes
    // trackpad touches only to it, and rebuilds its cursor after zooms).
    virtual bool isDrawHandler() const { return false; }

    PenolithView* penolithView() const { return view; }
    void setPenolithView(PenolithView* canvas) { view = canvas; }

protected:
    // Stores the canvas and asks its window to rebuild the canvas's cursor
    // rectangles (the new handler's cursor shows at once).
    explicit PenolithViewEventHandler(PenolithView* view);
    ~PenolithViewEventHandler() override = default;

    // Asks the canvas's window to discard and rebuild its cursor rectangles;
    // nothing without a canvas or window.
    void invalidateCursorRects() const;

private:
    PenolithView* view; // borrowed, see the manual
    bool triggered = false;
};
