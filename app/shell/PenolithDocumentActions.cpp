/*
 * Turns menu selectors into calls on whatever document, window or undo manager is current when the
 * command runs. Each class lists its selectors in a static table that maps a name to a method. The
 * objects keep no state of their own: targets are looked up through the shared document controller
 * on each call, so a switch of document needs no update here. Commands for a document or its
 * window do nothing when the lookup finds none, and the two ValidateMenuItem methods repeat the
 * lookups to decide whether an item is offered.
 */
#include "shell/PenolithDocumentActions.h"

#include "shell/PenolithDataMenuItem.h"
#include "shell/PenolithViewController.h"

#include "canvas/PenolithUndoManager.h"
#include "documents/document/PenolithDocumentController.h"

#include "kit/Application.h"
#include "kit/DocumentController.h"
#include "kit/WindowController.h"

using foundation::Ref;

const foundation::Class* PenolithDocumentControllerActions::StaticClass()
{
    using A = PenolithDocumentControllerActions;
    static const foundation::Class type("PenolithDocumentControllerActions", foundation::Object::StaticClass(),
                                        {
                                            foundation::Method("newDocument:", &A::newDocument),
                                            foundation::Method("openDocument:", &A::openDocument),
                                        });
    return &type;
}

Ref<PenolithDocumentControllerActions> PenolithDocumentControllerActions::make()
{
    // Allocation failure gives a null Ref rather than an exception, so callers have to test the
    // result; the other make functions here behave alike.
    return Ref<PenolithDocumentControllerActions>::Adopt(new (std::nothrow) PenolithDocumentControllerActions());
}

void PenolithDocumentControllerActions::newDocument(foundation::Object*)
{
    // The reference keeps the controller alive until the command returns, whatever the command
    // does meanwhile.
    Ref<kit::DocumentController> controller = foundation::RetainRef(kit::DocumentController::Shared());
    controller->NewDocument();
}

void PenolithDocumentControllerActions::openDocument(foundation::Object*)
{
    Ref<kit::DocumentController> controller = foundation::RetainRef(kit::DocumentController::Shared());
    controller->OpenDocument();
}

const foundation::Class* PenolithCurrentDocumentActions::StaticClass()
{
    using A = PenolithCurrentDocumentActions;
    // The strings are lookup keys, colon included. "revertDocumentToSaved:" is also compared as a
    // literal in ValidateMenuItem, and the export, page setup and print names are repeated where
    // they are handed on, so a rename has to change both places.
    static const foundation::Class type("PenolithCurrentDocumentActions", foundation::Object::StaticClass(),
                                        {
                                            foundation::Method("saveDocument:", &A::saveDocument),
                                            foundation::Method("saveDocumentAs:", &A::saveDocumentAs),
                                            foundation::Method("exportDocument:", &A::exportDocument),
                                            foundation::Method("exportToJPG:", &A::exportToJPG),
                                            foundation::Method("exportToPNG:", &A::exportToPNG),
                                            foundation::Method("exportToPSD:", &A::exportToPSD),
                                            foundation::Method("exportLayers:", &A::exportLayers),
                                            foundation::Method("runPageLayout:", &A::runPageLayout),
                                            foundation::Method("printDocument:", &A::printDocument),
                                            foundation::Method("performClose:", &A::performClose),
                                            foundation::Method("revertDocumentToSaved:", &A::revertDocumentToSaved),
                                        });
    return &type;
}

Ref<PenolithCurrentDocumentActions> PenolithCurrentDocumentActions::make()
{
    return Ref<PenolithCurrentDocumentActions>::Adopt(new (std::nothrow) PenolithCurrentDocumentActions());
}

namespace {

// Returns a counted reference, so the document outlives a command that may close it. The result is
// null when no document is current, and the commands test for that before acting.
Ref<kit::Document> CurrentDocument()
{
    return foundation::RetainRef(kit::DocumentController::Shared()->CurrentDocument());
}

} // namespace

void PenolithCurrentDocumentActions::saveDocument(foundation::Object*)
{
    if (Ref<kit::Document> document = CurrentDocument())
        document->SaveDocument();
}

void PenolithCurrentDocumentActions::saveDocumentAs(foundation::Object*)
{
    if (Ref<kit::Document> document = CurrentDocument())
        document->SaveDocumentAs();
}

namespace {

// Sends the command by selector name, so kit::Document need not declare the method. For example,
// "exportToPNG:" reaches exportToPNG below, which sends the same name on to the current document;
// that document has to register the selector for anything to happen.
void HandToCurrentDocument(const char* action, foundation::Object* sender)
{
    if (Ref<kit::Document> document = CurrentDocument())
        foundation::PerformSelector(document.Get(), action, sender);
}

} // namespace

// The original sender travels along, so the document receives the same menu item as this object
// did.
void PenolithCurrentDocumentActions::exportDocument(foundation::Object* sender)
{
    HandToCurrentDocument("exportDocument:", sender);
}
void PenolithCurrentDocumentActions::exportToJPG(foundation::Object* sender) { HandToCurrentDocument("exportToJPG:", sender); }
void PenolithCurrentDocumentActions::exportToPNG(foundation::Object* sender) { HandToCurrentDocument("exportToPNG:", sender); }
void PenolithCurrentDocumentActions::exportToPSD(foundation::Object* sender) { HandToCurrentDocument("exportToPSD:", sender); }
void PenolithCurrentDocumentActions::exportLayers(foundation::Object* sender)
{
    HandToCurrentDocument("exportLayers:", sender);
}
void PenolithCurrentDocumentActions::runPageLayout(foundation::Object* sender)
{
    HandToCurrentDocument("runPageLayout:", sender);
}
void PenolithCurrentDocumentActions::printDocument(foundation::Object* sender)
{
    HandToCurrentDocument("printDocument:", sender);
}

void PenolithCurrentDocumentActions::performClose(foundation::Object*)
{
    // The key window when it is a document's; when a palette (or nothing)
    // is key, the current document's window: Close is the document's.
    Ref<kit::Window> window = foundation::RetainRef(kit::Application_KeyWindow());
    // Null both when there is no key window and when the key window has no controller; the next
    // test treats the two alike.
    kit::WindowController* controller = window ? window->GetWindowController() : nullptr;
    // Having a controller is not enough: one without a document does not belong to a document
    // window, so it also leads to the fallback.
    if (!controller || !controller->GetDocument()) {
        Ref<kit::Document> document = CurrentDocument();
        // front() needs a non-empty list, hence the test before it. A document without window
        // controllers leaves window null, and the command ends without closing anything, even if a
        // palette was key.
        window = document && !document->WindowControllers().empty()
                     ? foundation::RetainRef(document->WindowControllers().front()->GetWindow())
                     : nullptr;
    }
    // The Ref keeps the window alive while it handles its own closing.
    if (window)
        window->PerformClose();
}

void PenolithCurrentDocumentActions::revertDocumentToSaved(foundation::Object*)
{
    Ref<kit::Document> document = CurrentDocument();
    // Needs both the shared controller and a document; the local Ref holds the document while the
    // controller works on the raw pointer.
    if (PenolithDocumentController* controller = PenolithDocumentController::shared(); controller && document)
        controller->revertDocumentToSaved(document.Get());
}

bool PenolithCurrentDocumentActions::ValidateMenuItem(kit::MenuItem* item)
{
    // Revert is the one action with a condition of its own here; other items, and a null item, get
    // true. The temporary Ref from CurrentDocument lasts until the return expression is finished,
    // so the raw pointer stays valid during the check.
    if (item && item->Action() == "revertDocumentToSaved:")
        return PenolithDocumentController::shared() &&
               PenolithDocumentController::canRevertDocumentToSaved(CurrentDocument().Get());
    return true;
}

const foundation::Class* PenolithViewControllerActions::StaticClass()
{
    using A = PenolithViewControllerActions;
    static const foundation::Class type("PenolithViewControllerActions", foundation::Object::StaticClass(),
                                        {
                                            foundation::Method("selectToolFromMenu:", &A::selectToolFromMenu),
                                            foundation::Method("selectBrushSizeFromMenu:", &A::selectBrushSizeFromMenu),
                                            foundation::Method("selectPreviousTool:", &A::selectPreviousTool),
                                        });
    return &type;
}

Ref<PenolithViewControllerActions> PenolithViewControllerActions::make()
{
    return Ref<PenolithViewControllerActions>::Adopt(new (std::nothrow) PenolithViewControllerActions());
}

namespace {

// Uses the document's first window controller, so with several windows the others are not
// considered. Null comes back when there is no document or it has no window controllers; the
// callers test for it.
Ref<PenolithViewController> CurrentViewController()
{
    kit::Document* document = kit::DocumentController::Shared()->CurrentDocument();
    if (!document || document->WindowControllers().empty())
        return nullptr;
    return foundation::RetainRef(PenolithViewController_OfWindowController(document->WindowControllers().front().Get()));
}

} // namespace

void PenolithViewControllerActions::selectToolFromMenu(foundation::Object* sender)
{
    // A sender of another class, or none, gives null here and the command is dropped, because only
    // PenolithDataMenuItem has the tool name.
    const PenolithDataMenuItem* item = foundation::As<PenolithDataMenuItem>(sender);
    if (Ref<PenolithViewController> controller = CurrentViewController(); controller && item)
        controller->selectToolFromMenu(item->data());
}

void PenolithViewControllerActions::selectBrushSizeFromMenu(foundation::Object* sender)
{
    // Any kit::MenuItem will do, since the size travels in the tag and not in a string.
    const kit::MenuItem* item = foundation::As<kit::MenuItem>(sender);
    // The tag is cast to unsigned, so it must not be negative: 3 stays 3, but -1 would arrive as
    // 18446744073709551615.
    if (Ref<PenolithViewController> controller = CurrentViewController(); controller && item)
        controller->selectBrushSizeFromMenu(static_cast<uint64_t>(item->Tag()));
}

void PenolithViewControllerActions::selectPreviousTool(foundation::Object* sender)
{
    // Goes by selector name with the sender, unlike the two commands above, which unpack the
    // sender and call the controller directly.
    if (Ref<PenolithViewController> controller = CurrentViewController())
        foundation::PerformSelector(controller.Get(), "selectPreviousTool:", sender);
}

const foundation::Class* PenolithUndoActions::StaticClass()
{
    using A = PenolithUndoActions;
    // ValidateMenuItem below compares against these same two strings, so they have to change
    // together.
    static const foundation::Class type("PenolithUndoActions", foundation::Object::StaticClass(),
                                        {
                                            foundation::Method("undo:", &A::undo),
                                            foundation::Method("redo:", &A::redo),
                                        });
    return &type;
}

Ref<PenolithUndoActions> PenolithUndoActions::make()
{
    return Ref<PenolithUndoActions>::Adopt(new (std::nothrow) PenolithUndoActions());
}

namespace {

// The manager comes back as a raw pointer obtained from the view controller. The controller is
// therefore stored in the caller's Ref through keep, and the caller must hold that Ref for as long
// as it uses the manager. Null means there is no view controller or it gave no manager.
PenolithUndoManager* CurrentUndoManager(Ref<PenolithViewController>* keep)
{
    *keep = CurrentViewController();
    return *keep ? (*keep)->windowWillReturnUndoManager() : nullptr;
}

} // namespace

void PenolithUndoActions::undo(foundation::Object*)
{
    // Declared outside the if so that it outlives the manager's use.
    Ref<PenolithViewController> controller;
    // canUndo is asked again here, because the method can be called without a menu item having
    // been validated first.
    if (PenolithUndoManager* manager = CurrentUndoManager(&controller); manager && manager->canUndo())
        manager->undo();
}

void PenolithUndoActions::redo(foundation::Object*)
{
    // Same lifetime rule as in undo: this Ref must last until redo has returned.
    Ref<PenolithViewController> controller;
    if (PenolithUndoManager* manager = CurrentUndoManager(&controller); manager && manager->canRedo())
        manager->redo();
}

bool PenolithUndoActions::ValidateMenuItem(kit::MenuItem* item)
{
    Ref<PenolithViewController> controller;
    PenolithUndoManager* manager = CurrentUndoManager(&controller);
    // No manager means nothing to undo or redo, so every item is refused, as is a null item; the
    // document validator above accepts null instead.
    if (!manager || !item)
        return false;
    if (item->Action() == "undo:")
        return manager->canUndo();
    if (item->Action() == "redo:")
        return manager->canRedo();
    // Other actions are accepted, but only once a manager has been found.
    return true;
}
