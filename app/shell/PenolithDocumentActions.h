// PenolithDocumentActions: the document commands of the main menu as the
// responder chain's answers: "newDocument:" and "openDocument:" for the
// shared document controller (kit DocumentController), "saveDocument:",
// "saveDocumentAs:" for its current document, the document's own file
// commands (exports, page setup, print) handed to it, and "performClose:" for
// the document's window (its person's close, which asks the document first),
// "revertDocumentToSaved:" for the document controller's revert.
// Without a current document the document commands find no target, so their
// items are disabled.
//
// Four objects serve the chain: the controller's part (after the
// application's delegate), the current document's part and the document
// window controller's part (both before the application). Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/MenuItem.h"

class PenolithDocumentControllerActions : public foundation::Object {
    FOUNDATION_CLASS(PenolithDocumentControllerActions)
    static foundation::Ref<PenolithDocumentControllerActions> make();
    void newDocument(foundation::Object* sender);
    void openDocument(foundation::Object* sender);

private:
    PenolithDocumentControllerActions() = default;
};

// The tool and size items of the menus and the previous-tool command, for
// the current document window's controller (PenolithViewController).
class PenolithViewControllerActions : public foundation::Object {
    FOUNDATION_CLASS(PenolithViewControllerActions)
    static foundation::Ref<PenolithViewControllerActions> make();
    // A PenolithDataMenuItem whose data is a tool name.
    void selectToolFromMenu(foundation::Object* sender);
    // A menu item whose tag is a brush size index.
    void selectBrushSizeFromMenu(foundation::Object* sender);
    void selectPreviousTool(foundation::Object* sender);

private:
    PenolithViewControllerActions() = default;
};

// Edit > Undo and Redo for the document window: its controller's undo
// manager (windowWillReturnUndoManager) undoes and redoes in the engine, and
// validates the items with the engine's answer.
class PenolithUndoActions : public foundation::Object, public kit::MenuItemValidation {
    FOUNDATION_CLASS(PenolithUndoActions)
    static foundation::Ref<PenolithUndoActions> make();
    void undo(foundation::Object* sender);
    void redo(foundation::Object* sender);
    bool ValidateMenuItem(kit::MenuItem* item) override;

private:
    PenolithUndoActions() = default;
};

class PenolithCurrentDocumentActions : public foundation::Object, public kit::MenuItemValidation {
    FOUNDATION_CLASS(PenolithCurrentDocumentActions)
    static foundation::Ref<PenolithCurrentDocumentActions> make();
    void saveDocument(foundation::Object* sender);
    void saveDocumentAs(foundation::Object* sender);
    // Handed on to the current document, which answers them: "exportDocument:",
    // the "Export As" items, "runPageLayout:" and "printDocument:".
    void exportDocument(foundation::Object* sender);
    void exportToJPG(foundation::Object* sender);
    void exportToPNG(foundation::Object* sender);
    void exportToPSD(foundation::Object* sender);
    void exportLayers(foundation::Object* sender);
    void runPageLayout(foundation::Object* sender);
    void printDocument(foundation::Object* sender);
    void performClose(foundation::Object* sender);
    // The document controller's Revert to Saved (it asks first); offered
    // only while the document has a saved file and changes since.
    void revertDocumentToSaved(foundation::Object* sender);
    bool ValidateMenuItem(kit::MenuItem* item) override;

private:
    PenolithCurrentDocumentActions() = default;
};
