#include "shell/PenolithDocumentActions.h"

#include "kit/Application.h"
#include "kit/DocumentController.h"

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
    return Ref<PenolithDocumentControllerActions>::Adopt(new (std::nothrow) PenolithDocumentControllerActions());
}

void PenolithDocumentControllerActions::newDocument(foundation::Object*)
{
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
    static const foundation::Class type("PenolithCurrentDocumentActions", foundation::Object::StaticClass(),
                                        {
                                            foundation::Method("saveDocument:", &A::saveDocument),
                                            foundation::Method("saveDocumentAs:", &A::saveDocumentAs),
                                            foundation::Method("performClose:", &A::performClose),
                                        });
    return &type;
}

Ref<PenolithCurrentDocumentActions> PenolithCurrentDocumentActions::make()
{
    return Ref<PenolithCurrentDocumentActions>::Adopt(new (std::nothrow) PenolithCurrentDocumentActions());
}

namespace {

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

void PenolithCurrentDocumentActions::performClose(foundation::Object*)
{
    if (Ref<kit::Window> window = foundation::RetainRef(kit::Application_KeyWindow()))
        window->PerformClose();
}
