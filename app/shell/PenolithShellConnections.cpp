#include "shell/PenolithShellConnections.h"

#include "shell/PenolithDocumentActions.h"

#include "kit/Application.h"
#include "kit/DocumentController.h"
#include "kit/OpenPanel.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

using foundation::Ref;

namespace {

kit::Document* CurrentDocument() { return kit::DocumentController::Shared()->CurrentDocument(); }

kit::WindowController* FirstWindowController()
{
    kit::Document* document = CurrentDocument();
    if (!document || document->WindowControllers().empty())
        return nullptr;
    return document->WindowControllers().front().Get();
}

kit::ViewController* CurrentViewController()
{
    kit::WindowController* controller = FirstWindowController();
    return controller ? controller->ContentViewController() : nullptr;
}

} // namespace

PenolithShellServices PenolithShellConnections_Services()
{
    PenolithShellServices services;
    services.hasCurrentDocument = [] { return CurrentDocument() != nullptr; };
    services.hasCurrentViewController = [] { return CurrentViewController() != nullptr; };
    services.currentViewController = [] { return CurrentViewController(); };
    services.viewControllerWindow = []() -> kit::Window* {
        kit::WindowController* controller = FirstWindowController();
        return controller && CurrentViewController() ? controller->GetWindow() : nullptr;
    };

    Ref<PenolithCurrentDocumentActions> documentActions = PenolithCurrentDocumentActions::make();
    Ref<PenolithDocumentControllerActions> controllerActions = PenolithDocumentControllerActions::make();
    services.respondersBeforeApplication = [documentActions]() {
        std::vector<Ref<foundation::Object>> responders;
        if (CurrentDocument())
            responders.push_back(documentActions);
        return responders;
    };
    services.respondersAfterDelegate = [controllerActions]() {
        return std::vector<Ref<foundation::Object>>{controllerActions};
    };

    // The document controller opens the first document once a document
    // type is known to it.
    services.openFirstDocument = [] {
        Ref<kit::DocumentController> controller = foundation::RetainRef(kit::DocumentController::Shared());
        if (controller->DocumentTypes().empty())
            return false;
        controller->NewDocument();
        return true;
    };

    services.runImageOpenPanel = [](kit::Window* parent, std::function<void(const std::string&)> done) {
        Ref<kit::OpenPanel> panel = kit::OpenPanel::Make();
        if (!panel)
            return;
        panel->SetCanChooseFiles(true);
        panel->SetCanChooseDirectories(false);
        panel->SetAllowsMultipleSelection(false);
        panel->SetAllowedFileTypes({"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "webp"});
        auto finish = [panel, done](long response) {
            if (response == kit::ModalResponseOK && !panel->Paths().empty())
                done(panel->Paths().front());
        };
        if (parent)
            panel->BeginSheetModalForWindow(parent, finish);
        else
            finish(panel->RunModal());
    };
    return services;
}

PenolithLocalizeViewKinds PenolithShellConnections_LocalizeViewKinds()
{
    PenolithLocalizeViewKinds kinds;
    kinds.contentViewControllerView = [](kit::Window* window) -> kit::View* {
        kit::ViewController* controller = window ? window->ContentViewController() : nullptr;
        return controller ? controller->GetView() : nullptr;
    };
    return kinds;
}
