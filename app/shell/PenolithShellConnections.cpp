#include "shell/PenolithShellConnections.h"

#include "shell/PenolithAppDelegate.h"
#include "shell/PenolithDocumentActions.h"
#include "shell/PenolithHelpConnections.h"
#include "shell/PenolithShellConnectionsPanels.h"
#include "shell/PenolithViewController.h"

#include "canvas/PenolithUndoManager.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewEventHandlerDraw.h"
#include "documents/document/PenolithDocument.h"
#include "documents/document/PenolithDocumentController.h"
#include "documents/document/PenolithDocumentType.h"
#include "documents/document/PenolithSymmetryPickerWindowController.h"
#include "documents/document/PenolithDocumentServices.h"
#include "panels/tools/BrushSettingsPLViewController.h"
#include "panels/color-layers/PenolithLayerPanelViewController.h"
#include "panels/color-layers/PenolithColorPaletteViewController.h"
#include "panels/color-layers/PenolithColorPickerViewController.h"
#include "panels/color-layers/PenolithTouchBarViewController.h"
#include "panels/color-layers/PenolithColorMixerViewController.h"
#include "panels/tools/PenolithPaletteWindowSupport.h"
#include "panels/tools/PenolithBrushOrientationEditorViewController.h"
#include "panels/tools/PenolithBrushPastelEditorViewController.h"
#include "panels/tools/PenolithBrushPickerViewController.h"
#include "panels/tools/PenolithFontChooser.h"
#include "panels/tools/PenolithStylusPreferencesViewController.h"
#include "panels/tools/PenolithTextureDebugViewController.h"
#include "foundation/Bundle.h"
#include "foundation/Number.h"

#include "kit/Image.h"
#include "kit/Application.h"
#include "kit/DocumentController.h"
#include "kit/OpenPanel.h"
#include "kit/Screen.h"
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

// The application delegate's part of the window controller's hooks.
void FillDelegateHooks(PenolithViewControllerHooks* hooks)
{
    hooks->setViewControllerIsPresent = [](bool present) {
        if (PenolithAppDelegate* delegate = PenolithAppDelegate::shared())
            delegate->setViewControllerIsPresent(present);
    };
    hooks->markMenuItemAsSelectedForToolName = [](const std::string& tool) {
        if (PenolithAppDelegate* delegate = PenolithAppDelegate::shared())
            delegate->markMenuItemAsSelectedForToolName(tool);
    };
    hooks->markMenuItemAsSelectedForBrushSizeIndex = [](uint64_t size) {
        if (PenolithAppDelegate* delegate = PenolithAppDelegate::shared())
            delegate->markMenuItemAsSelectedForBrushSizeIndex(static_cast<unsigned long>(size));
    };
    hooks->updateMenuTitles = [] {
        if (PenolithAppDelegate* delegate = PenolithAppDelegate::shared())
            delegate->updateMenuTitles();
    };
    hooks->setTogglePalettesMenuItemTitle = [](const std::string& title) {
        PenolithAppDelegate* delegate = PenolithAppDelegate::shared();
        if (delegate && delegate->outlets().togglePalettesMenuItem)
            delegate->outlets().togglePalettesMenuItem->SetTitle(title);
    };
    hooks->localizedString = [](const std::string& key) { return Localize(key); };
    hooks->updateBrushOrientationAngle = [] {
        auto* document = dynamic_cast<PenolithDocument*>(CurrentDocument());
        if (auto* editor = foundation::As<PenolithBrushOrientationEditorViewController>(
                document ? document->brushOrientationEditorViewController() : nullptr))
            editor->updateAngle();
    };
    hooks->bundleShortVersionString = [] { return foundation::Bundle_StringForInfoKey("CFBundleShortVersionString"); };
}

// The document controller's change-count entry: the current document's
// change count, with the kinds the canvas's undo manager sends.
bool UpdateCurrentDocumentChangeCount(int kind)
{
    kit::Document* document = CurrentDocument();
    if (!document)
        return false;
    switch (kind) {
    case PenolithChangeDone:
        document->UpdateChangeCount(kit::DocumentChangeType::Done);
        break;
    case PenolithChangeUndone:
        document->UpdateChangeCount(kit::DocumentChangeType::Undone);
        break;
    case PenolithChangeRedone:
        document->UpdateChangeCount(kit::DocumentChangeType::Redone);
        break;
    default:
        break;
    }
    return document->IsDocumentEdited();
}

PenolithSymmetryPickerServices SymmetryPickerServices()
{
    PenolithSymmetryPickerServices services;
    services.currentScreen = []() -> Ref<kit::Screen> {
        kit::WindowController* controller = FirstWindowController();
        kit::Window* window = controller ? controller->GetWindow() : nullptr;
        return window ? window->GetScreen() : nullptr;
    };
    services.hasCurrentDocument = [] { return CurrentDocument() != nullptr; };
    services.hideSymmetryPalette = [] {
        if (auto* document = foundation::As<PenolithDocument>(CurrentDocument()))
            document->setSymmetryPaletteHidden(true);
    };
    PenolithHelpConnections_FillSymmetryPickerServices(&services);
    return services;
}

// The colour mixer reaches the current document's end colours, its colour
// palette, canvas and HSL palette, and the document window's controller.
PenolithColorMixerServices ColorMixerServices()
{
    auto document = [] { return foundation::As<PenolithDocument>(CurrentDocument()); };
    PenolithColorMixerServices services;
    services.documentColor0 = [document]() -> std::optional<kit::Color> {
        PenolithDocument* current = document();
        return current ? current->color0() : std::nullopt;
    };
    services.documentColor1 = [document]() -> std::optional<kit::Color> {
        PenolithDocument* current = document();
        return current ? current->color1() : std::nullopt;
    };
    services.setDocumentColor0 = [document](kit::Color color) {
        if (PenolithDocument* current = document())
            current->setColor0(color);
    };
    services.setDocumentColor1 = [document](kit::Color color) {
        if (PenolithDocument* current = document())
            current->setColor1(color);
    };
    auto palette = [document]() -> PenolithColorPaletteViewController* {
        PenolithDocument* current = document();
        return current ? foundation::As<PenolithColorPaletteViewController>(current->colorPaletteViewController())
                       : nullptr;
    };
    services.paletteCurrentColor = [palette]() -> std::optional<kit::Color> {
        PenolithColorPaletteViewController* current = palette();
        return current ? current->currentColor() : std::nullopt;
    };
    services.setPaletteCurrentColor = [palette](kit::Color color) {
        if (PenolithColorPaletteViewController* current = palette())
            current->setCurrentColor(color);
    };
    services.setCanvasColor = [document](kit::Color color) {
        PenolithDocument* current = document();
        if (PenolithView* canvas = current ? current->penolithView() : nullptr)
            canvas->setColor(color);
    };
    services.notifyColorChange = [] {
        if (auto* controller = foundation::As<PenolithViewController>(CurrentViewController()))
            controller->notifyColorChange();
    };
    services.toggleColorMixer = [] { PenolithPaletteWindowSupport_RunDelegateToggle("colorMixer:"); };
    services.currentScreen = []() -> Ref<kit::Screen> {
        kit::WindowController* controller = FirstWindowController();
        kit::Window* window = controller ? controller->GetWindow() : nullptr;
        return window ? window->GetScreen() : nullptr;
    };
    PenolithTouchBarViewController::fillMixerServices(&services, [document]() -> PenolithTouchBarViewController* {
        PenolithDocument* current = document();
        return current ? foundation::As<PenolithTouchBarViewController>(current->touchBarViewController()) : nullptr;
    });
    return services;
}

} // namespace

void PenolithShellConnections_InstallModules()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    PenolithDocumentServices_Shared().localizeWindow = [](kit::Window* window) { LocalizeWindow(window); };
    PenolithHelpConnections_FillDocumentServices(&PenolithDocumentServices_Shared());
    PenolithViewController_RegisterStoryboard();
    PenolithSymmetryPickerWindowController_Register(SymmetryPickerServices());
    PenolithBrushOrientationEditorViewController::registerStoryboard();
    PenolithBrushPickerViewController::registerStoryboard();
    PenolithStylusPreferencesViewController::registerStoryboard();
    PenolithBrushPastelEditorViewController::registerStoryboard();
    BrushSettingsPLViewController::registerStoryboard();
    PenolithTextureDebugViewController::registerStoryboard();
    PenolithLayerPanelViewController::registerStoryboard();
    PenolithColorPaletteViewController::registerStoryboard();
    PenolithTouchBarViewController::registerStoryboard();
    PenolithColorMixerViewController::registerStoryboard(ColorMixerServices());
    PenolithFontChooser_RegisterBundleFonts();
    PenolithViewControllerHooks hooks = PenolithViewController_DefaultHooks();
    FillDelegateHooks(&hooks);
    PenolithShellConnections_FillDeveloperPanelHooks(&hooks, nullptr);
    PenolithDocumentController_FillViewControllerHooks(&hooks);
    hooks.updateCurrentDocumentChangeCount = UpdateCurrentDocumentChangeCount;
    PenolithHelpConnections_FillViewControllerHooks(&hooks);
    PenolithViewController_SetDefaultHooks(hooks);

    PenolithViewEnvironment environment = PenolithView::environment();
    PenolithDrawHandlerServices drawServices = PenolithViewEventHandlerDraw::services();
    PenolithViewController_FillCanvasHooks(&environment, &drawServices);
    PenolithShellConnections_FillDeveloperPanelHooks(nullptr, &drawServices);
    PenolithHelpConnections_FillCanvasEnvironment(&environment);
    // Return and Escape on the canvas accept and close the open colour
    // picker, which never takes the keyboard itself.
    PenolithColorPickerViewController::fillCanvasEnvironment(&environment);
    PenolithView::setEnvironment(environment);
    PenolithViewEventHandlerDraw::setServices(drawServices);
    PenolithShellConnections_InstallTools();

    // After the canvas's hooks: the controller's set-up gives the canvas the
    // size chosen in the new-document sheet, read from the controller itself,
    // since the window's controller is not yet current while its canvas
    // sizes itself.
    PenolithDocumentControllerServices controllerServices;
    PenolithHelpConnections_FillDocumentControllerServices(&controllerServices);
    if (PenolithDocumentController* controller = PenolithDocumentController_SetUp(std::move(controllerServices)))
        PenolithDocumentType_Register(controller);
}

void PenolithShellConnections_FillDeveloperPanelHooks(PenolithViewControllerHooks* hooks,
                                                      PenolithDrawHandlerServices* drawServices)
{
    if (hooks) {
        hooks->reloadDeveloperBrushPanel = [](PenolithViewController* controller) {
            if (Ref<BrushSettingsPLViewController> panel =
                    foundation::RetainRef(BrushSettingsPLViewController::currentViewController())) {
                panel->setPenolithViewController(controller);
                panel->reloadData();
            }
        };
    }
    if (drawServices) {
        drawServices->brushLineTimeThreshold = [] {
            BrushSettingsPLViewController* panel = BrushSettingsPLViewController::currentViewController();
            return panel ? panel->brushLineTimeThreshold() : 1.0;
        };
        drawServices->brushLineMoveDistanceThreshold = [] {
            BrushSettingsPLViewController* panel = BrushSettingsPLViewController::currentViewController();
            return panel ? panel->brushLineMoveDistanceThreshold() : 1.0;
        };
    }
}

PenolithShellServices PenolithShellConnections_Services()
{
    PenolithShellServices services;
    services.hasCurrentDocument = [] { return CurrentDocument() != nullptr; };
    services.hasCurrentViewController = [] { return CurrentViewController() != nullptr; };
    services.currentViewController = [] { return CurrentViewController(); };
    services.viewControllerPerform = [](std::string_view message) {
        if (kit::ViewController* controller = CurrentViewController())
            foundation::PerformSelector(controller, message, nullptr);
    };
    services.viewControllerAnswer = [](std::string_view question) {
        kit::ViewController* controller = CurrentViewController();
        const foundation::Number* answer =
            foundation::As<foundation::Number>(controller ? foundation::PerformSelector(controller, question, nullptr) : nullptr);
        return answer && answer->BoolValue();
    };
    services.viewControllerSetBrushColorBlending = [](bool blending) {
        if (auto* controller = foundation::As<PenolithViewController>(CurrentViewController()))
            controller->setBrushColorBlending(blending);
    };
    // Paste and the photo import end in the canvas's import (a sticker).
    services.viewControllerStartImportWithImage = [](kit::Image* image) {
        if (auto* controller = foundation::As<PenolithViewController>(CurrentViewController()))
            controller->startImportWithImage(image);
    };
    services.viewControllerWindow = []() -> kit::Window* {
        kit::WindowController* controller = FirstWindowController();
        return controller && CurrentViewController() ? controller->GetWindow() : nullptr;
    };

    Ref<PenolithCurrentDocumentActions> documentActions = PenolithCurrentDocumentActions::make();
    Ref<PenolithDocumentControllerActions> controllerActions = PenolithDocumentControllerActions::make();
    Ref<PenolithViewControllerActions> viewControllerActions = PenolithViewControllerActions::make();
    Ref<PenolithUndoActions> undoActions = PenolithUndoActions::make();
    services.respondersBeforeApplication = [documentActions, viewControllerActions, undoActions]() {
        std::vector<Ref<foundation::Object>> responders;
        if (foundation::As<PenolithViewController>(CurrentViewController())) {
            responders.push_back(viewControllerActions);
            responders.push_back(undoActions);
        }
        if (CurrentDocument())
            responders.push_back(documentActions);
        return responders;
    };
    services.respondersAfterDelegate = [controllerActions]() {
        return std::vector<Ref<foundation::Object>>{controllerActions};
    };

    // The document controller opens the files named at launch, or the first
    // document (through its new-document sheet) when there are none or none
    // of them opens, once a document type is known to it. A sheet answered
    // without OK leaves an untitled document with no window: it is closed,
    // and the launch goes on as with no document (the start window).
    services.openFirstDocument = [](const std::vector<std::string>& files) {
        Ref<kit::DocumentController> controller = foundation::RetainRef(kit::DocumentController::Shared());
        if (controller->DocumentTypes().empty())
            return false;
        if (!files.empty()) {
            PenolithDocumentController_OpenAtLaunch(files);
            for (const Ref<kit::Document>& document : controller->Documents()) {
                if (!document->WindowControllers().empty())
                    return true;
            }
        }
        PenolithDocumentController_OpenAtLaunch({});
        Ref<kit::Document> document = foundation::RetainRef(controller->CurrentDocument());
        if (document && document->WindowControllers().empty()) {
            document->Close();
            document = nullptr;
        }
        return document != nullptr;
    };

    PenolithLayerPanelViewController::fillShellServices(&services);
    PenolithHelpConnections_FillShellServices(&services);
    PenolithShellConnections_FillToolServices(&services);
    PenolithShellConnections_FillPanelServices(&services);

    services.makeStylusPreferencesWindow = [] { return PenolithStylusPreferencesViewController::makeWindow(); };
    // The developer windows are the document's; it has none unless one was
    // given to it, so these show nothing in normal use.
    services.isDeveloperPanelHidden = [](PenolithDeveloperPanel panel) {
        auto* document = foundation::As<PenolithDocument>(CurrentDocument());
        if (!document)
            return true;
        return panel == PenolithDeveloperPanel::BrushDebugSettings ? document->isBrushDebugSettingsEditorHidden()
                                                                   : document->isTextureDebugViewControllerHidden();
    };
    services.setDeveloperPanelHidden = [](PenolithDeveloperPanel panel, bool hidden) {
        auto* document = foundation::As<PenolithDocument>(CurrentDocument());
        if (!document)
            return;
        if (panel == PenolithDeveloperPanel::BrushDebugSettings)
            document->setBrushDebugSettingsEditorHidden(hidden);
        else
            document->setTextureDebugViewControllerHidden(hidden);
    };

    services.runImageOpenPanel = [](kit::Window* parent, std::function<void(const std::string&)> done) {
        Ref<kit::OpenPanel> panel = kit::OpenPanel::Make();
        if (!panel)
            return;
        panel->SetCanChooseFiles(true);
        panel->SetCanChooseDirectories(false);
        panel->SetAllowsMultipleSelection(false);
        panel->SetAllowedFileTypes(kit::Image::ReadableExtensions());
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
