/*
 * Sits between the kit and the rest of the shell: events come in through sendEvent, and menu
 * commands find this object through the responder list. make builds the object and runs configure,
 * which creates the queue sendEvent relies on; install then hands the kit callbacks into this
 * object, and uninstall takes them back. A key event that has to wait goes into the queue and
 * re-enters through sendEvent, where the shortcut test runs on it again. Menus and document state
 * are reached through the callbacks in PenolithShellServices, each tested before use.
 */
#include "shell/PenolithApplication.h"

#include "canvas/PenolithView.h"
#include "shell/PenolithShellServices.h"

#include "kit/Application.h"
#include "kit/DocumentController.h"
#include "kit/Menu.h"

const foundation::Class* PenolithApplication::StaticClass()
{
    static const foundation::Class type("PenolithApplication", foundation::Object::StaticClass(),
                                        {
                                            foundation::Method("terminate:", &PenolithApplication::terminate),
                                        });
    return &type;
}

foundation::Ref<PenolithApplication> PenolithApplication::make()
{
    foundation::Ref<PenolithApplication> application =
        foundation::Ref<PenolithApplication>::Adopt(new (std::nothrow) PenolithApplication());
    // The nothrow new leaves null on failure, so configure runs only on a real object and the
    // caller gets the null.
    if (application)
        application->configure();
    return application;
}

PenolithApplication::~PenolithApplication() = default;

void PenolithApplication::configure()
{
    // A second call keeps the existing queue; replacing it would destroy whatever it still holds.
    if (eventQueue_)
        return;
    // The first callback tells the queue whether to keep waiting, the second is its way out. The
    // plain this is enough because the object owns the queue; a counted reference here would form
    // a cycle.
    eventQueue_ = std::make_unique<PenolithHeldEventQueue>(
        []() { return strokeOrButtonInProgress(); }, [this](kit::Event* event) { sendEvent(event); });
}

void PenolithApplication::install()
{
    // Both handlers hold a plain this and do not keep the object alive.
    kit::Application_SetSendEventHandler([this](kit::Event* event) { sendEvent(event); });
    // The list is built anew on each call, so services and delegate are read as they are then.
    // With no services set and no delegate, it holds just this object.
    kit::Application_SetSupplementaryResponders([this]() {
        std::vector<foundation::Ref<foundation::Object>> responders;
        const PenolithShellServices& services = PenolithShellServices_Get();
        if (services.respondersBeforeApplication)
            responders = services.respondersBeforeApplication();
        responders.push_back(foundation::RetainRef(static_cast<foundation::Object*>(this)));
        if (foundation::Object* delegate = kit::Application_Delegate())
            responders.push_back(foundation::RetainRef(delegate));
        if (services.respondersAfterDelegate)
            for (const foundation::Ref<foundation::Object>& responder : services.respondersAfterDelegate())
                responders.push_back(responder);
        return responders;
    });
}

void PenolithApplication::uninstall()
{
    kit::Application_SetSendEventHandler(nullptr);
    kit::Application_SetSupplementaryResponders(nullptr);
}

void PenolithApplication::terminate(foundation::Object*)
{
    if (terminating_)
        return;
    // Set before the call: if the callback ran before CloseAllDocuments returned, setting it
    // afterwards would leave it true and block every later Quit.
    terminating_ = true;
    // The callback may run after this method has returned, so it carries its own reference.
    foundation::Ref<PenolithApplication> self = foundation::RetainRef(this);
    kit::DocumentController::Shared()->CloseAllDocuments([self](bool didCloseAll) {
        // Cleared on either outcome, so a Quit after a Cancel asks again.
        self->terminating_ = false;
        if (didCloseAll)
            kit::Application_Terminate();
    });
}

std::string PenolithApplication::effectiveAppearance() const { return kit::Application_EffectiveAppearanceName(); }

bool PenolithApplication::shouldHoldBack(const kit::Event* event, bool canvasDrawing, uint32_t pressedMouseButtons)
{
    if (!event || (event->Type() != kit::EventType::KeyDown && event->Type() != kit::EventType::KeyUp))
        return false;
    if (!(event->ModifierFlags() & kit::EventModifierFlagCommand))
        return false;
    const std::string& key = event->CharactersIgnoringModifiers();
    // The comparison is case-sensitive, so "S" is not held. Command with "s" while idle and mask 0
    // gives false; with mask 1 it gives true.
    if (key != "s" && key != "e" && key != "n")
        return false;
    return canvasDrawing || pressedMouseButtons != 0;
}

bool PenolithApplication::strokeOrButtonInProgress()
{
    // Without a canvas, the mouse buttons alone decide.
    PenolithView* canvas = PenolithView::currentViewAfterCreate(false, false);
    return (canvas && canvas->isDrawing()) || kit::Application_PressedMouseButtons() != 0;
}

void PenolithApplication::sendEvent(kit::Event* event)
{
    if (!event)
        return;
    switch (event->Type()) {
    case kit::EventType::RightMouseDown:
        rightMouseDown(event);
        return;
    case kit::EventType::RightMouseUp:
    case kit::EventType::RightMouseDragged:
        return;
    case kit::EventType::KeyDown:
    case kit::EventType::KeyUp: {
        PenolithView* canvas = PenolithView::currentViewAfterCreate(false, false);
        if (shouldHoldBack(event, canvas && canvas->isDrawing(), kit::Application_PressedMouseButtons())) {
            eventQueue_->add(event);
            return;
        }
        break;
    }
    default:
        break;
    }
    kit::Application_DispatchEvent(event);
}

void PenolithApplication::rightMouseDown(kit::Event* event)
{
    const PenolithShellServices& services = PenolithShellServices_Get();
    if (!services.hasCurrentDocument || !services.hasCurrentDocument())
        return;
    // The event is used again after the first menu has been shown, so it is retained for the whole
    // method.
    foundation::Ref<kit::Event> keep = foundation::RetainRef(event);
    // The panel takes in the event first, since the queries below carry no event of their own.
    if (services.layerPanelConfigureLayerIndexForEvent)
        services.layerPanelConfigureLayerIndexForEvent(event);
    if (services.layerPanelCanDisplayRightClickMenu && services.layerPanelCanDisplayRightClickMenu()) {
        foundation::Ref<kit::Menu> menu =
            foundation::RetainRef(services.layerPanelRightClickMenu ? services.layerPanelRightClickMenu() : nullptr);
        if (menu)
            menu->PopUpAtScreenLocation(kit::Application_MouseLocation());
    }
    if (services.brushPickerConfigureToolIndexForEvent)
        services.brushPickerConfigureToolIndexForEvent(event);
    // A missing callback counts as -1, which means no brush menu.
    long toolIndex = services.brushPickerRightClickToolIndex ? services.brushPickerRightClickToolIndex() : -1;
    if (toolIndex != -1) {
        foundation::Ref<kit::Menu> menu =
            foundation::RetainRef(services.brushPickerRightClickMenu ? services.brushPickerRightClickMenu() : nullptr);
        if (menu)
            menu->PopUpAtScreenLocation(kit::Application_MouseLocation());
    }
}
