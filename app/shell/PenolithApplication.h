// PenolithApplication: the application object's own part: the outermost
// event filter, through which every event from the toolkit passes before
// the platform dispatches it (kit Application_SendEvent).
//
//   right mouse down          the layer panel's and then the brush picker's
//                             context menus (PenolithShellServices.h), at the
//                             pointer; never dispatched
//   right mouse up / dragged  swallowed
//   key down / key up         held back on `eventQueue` when Command is held,
//                             the characters ignoring modifiers are exactly
//                             "s", "e" or "n", and the shared canvas is
//                             drawing or a mouse button is pressed; they
//                             come back through sendEvent once neither holds
//   everything else           dispatched at once
//
// `install` makes this object the kit's send-event handler and sets the
// responder chain's tail (kit Application_SendAction): the shell services'
// responders before the application, this object (it answers "terminate:"),
// the kit application's delegate, then the services' responders after the
// delegate. The object must outlive the run (the program keeps it). Main
// thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Event.h"
#include "shell/PenolithHeldEventQueue.h"

#include <memory>
#include <string>

class PenolithApplication : public foundation::Object {
    FOUNDATION_CLASS(PenolithApplication)

    // init followed by configure. Null when memory runs out.
    static foundation::Ref<PenolithApplication> make();

    // Creates the serial event queue (once).
    void configure();
    void install();
    void uninstall();

    void sendEvent(kit::Event* event);
    // The Quit command: asks each open document whether to save its
    // changes (the documents close in turn) and ends the run (the toolkit's
    // event loop) once all have closed; a Cancel keeps the run and the
    // documents left. A second Quit while the first still asks is the same.
    void terminate(foundation::Object* sender);
    PenolithHeldEventQueue* eventQueue() const { return eventQueue_.get(); }
    bool isTerminating() const { return terminating_; }

    // "NSAppearanceNameDarkAqua" or "NSAppearanceNameAqua" (the toolkit's
    // window colour; light without a display).
    std::string effectiveAppearance() const;

    // The shortcut test alone: a Command key event for "s", "e" or "n" while
    // the canvas draws or a button is down.
    static bool shouldHoldBack(const kit::Event* event, bool canvasDrawing, uint32_t pressedMouseButtons);
    // Whether the shared canvas (if any) draws or a mouse button is down.
    static bool strokeOrButtonInProgress();

    ~PenolithApplication() override;

private:
    PenolithApplication() = default;
    void rightMouseDown(kit::Event* event);

    std::unique_ptr<PenolithHeldEventQueue> eventQueue_;
    bool terminating_ = false;
};
