// PenolithDocumentActions: the document commands of the main menu as the
// responder chain's answers: "newDocument:" and "openDocument:" for the
// shared document controller (kit DocumentController), "saveDocument:",
// "saveDocumentAs:" for its current document, and "performClose:" for the
// key window (its person's close, which asks the document first). Without
// a current document the document commands find no target, so their items
// are disabled.
//
// Two objects serve the chain: the controller's part (after the
// application's delegate) and the current document's part (before the
// application). Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"

class PenolithDocumentControllerActions : public foundation::Object {
    FOUNDATION_CLASS(PenolithDocumentControllerActions)
    static foundation::Ref<PenolithDocumentControllerActions> make();
    void newDocument(foundation::Object* sender);
    void openDocument(foundation::Object* sender);

private:
    PenolithDocumentControllerActions() = default;
};

class PenolithCurrentDocumentActions : public foundation::Object {
    FOUNDATION_CLASS(PenolithCurrentDocumentActions)
    static foundation::Ref<PenolithCurrentDocumentActions> make();
    void saveDocument(foundation::Object* sender);
    void saveDocumentAs(foundation::Object* sender);
    void performClose(foundation::Object* sender);

private:
    PenolithCurrentDocumentActions() = default;
};
