#include "shell/PenolithShell.h"

#include "shell/PenolithAppDelegate.h"
#include "shell/PenolithApplication.h"
#include "shell/PenolithLocalization.h"
#include "shell/PenolithMainMenu.h"
#include "shell/PenolithShellConnections.h"
#include "shell/PenolithShellServices.h"

#include "foundation/ConsoleLog.h"
#include "kit/Application.h"
#include "kit/DocumentController.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"

#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<PenolithShell>& Current()
{
    static std::unique_ptr<PenolithShell> shell;
    return shell;
}

kit::Rect StartWindowFrame()
{
    foundation::Ref<kit::Screen> screen = kit::Screen::Main();
    kit::Rect visible = screen ? screen->VisibleFrame() : kit::RectMake(0, 0, 1280, 800);
    double width = std::min(960.0, visible.size.width - 80);
    double height = std::min(640.0, visible.size.height - 80);
    return kit::RectMake(visible.origin.x + (visible.size.width - width) / 2,
                         visible.origin.y + (visible.size.height - height) / 2, width, height);
}

void OpenStartWindow(PenolithShell* shell)
{
    foundation::Ref<kit::Window> window = foundation::MakeRef<kit::Window>(
        StartWindowFrame(), kit::WindowStyleTitled | kit::WindowStyleClosable | kit::WindowStyleMiniaturizable |
                                kit::WindowStyleResizable);
    if (!window)
        return;
    window->SetTitle("Penolith");
    LocalizeWindow(window.Get());
    window->MakeKeyAndOrderFront();
    shell->startWindow = window;
    // Closing the only window ends the application, as the desktop expects.
    if (QWidget* widget = window->PeerWidget())
        QObject::connect(widget, &QObject::destroyed, []() { kit::Application_Terminate(); });
}

void FinishLaunching()
{
    PenolithShell* shell = PenolithShell_Current();
    if (!shell)
        return;
    kit::Application_FinishLaunching();
    const PenolithShellServices& services = PenolithShellServices_Get();
    if (!services.openFirstDocument || !services.openFirstDocument(shell->launchFiles))
        OpenStartWindow(shell);
}

// The desktop's rule: the program ends with its last document window. Looked
// at a turn later, so that a document replaced by another (New, Open) or a
// sheet still on screen keeps the program.
void EndWithTheLastDocument()
{
    kit::MainQueue_Async([]() {
        if (!PenolithShell_Current() || !kit::DocumentController::Shared()->Documents().empty())
            return;
        for (const foundation::Ref<kit::Window>& window : kit::Application_Windows())
            if (window->IsVisible() && !window->IsFloatingPanel())
                return;
        kit::Application_Terminate();
    });
}

} // namespace

PenolithShell* PenolithShell_Current() { return Current().get(); }

PenolithShell* PenolithShell_Launch(std::vector<std::string> files)
{
    if (Current())
        return Current().get();
    auto shell = std::make_unique<PenolithShell>();
    shell->launchFiles = std::move(files);
    shell->application = PenolithApplication::make();
    shell->delegate = PenolithAppDelegate::make();
    if (!shell->application || !shell->delegate)
        return nullptr;
    shell->mainMenu = PenolithMainMenu_Make(shell->delegate.Get());
    if (!shell->mainMenu)
        return nullptr;
    PenolithShellConnections_InstallModules();
    PenolithShellServices_Set(PenolithShellConnections_Services());
    PenolithLocalization_SetViewKinds(PenolithShellConnections_LocalizeViewKinds());
    shell->application->install();
    // The window system's titles read "<document> — Penolith".
    QGuiApplication::setApplicationDisplayName("Penolith");
    LocalizeMenu(shell->mainMenu.Get());
    kit::Application_SetDelegate(shell->delegate.Get());
    kit::Application_SetMainMenu(shell->mainMenu.Get());
    kit::DocumentController::Shared()->SetLastDocumentRemovedHandler(EndWithTheLastDocument);
    Current() = std::move(shell);
    kit::MainQueue_Async([]() { FinishLaunching(); });
    return Current().get();
}

void PenolithShell_Shutdown()
{
    std::unique_ptr<PenolithShell> shell = std::move(Current());
    if (!shell)
        return;
    kit::DocumentController::Shared()->SetLastDocumentRemovedHandler(nullptr);
    std::vector<foundation::Ref<kit::Document>> open = kit::DocumentController::Shared()->Documents();
    for (const foundation::Ref<kit::Document>& document : open)
        document->Close();
    if (shell->startWindow) {
        if (QWidget* widget = shell->startWindow->PeerWidget())
            QObject::disconnect(widget, &QObject::destroyed, nullptr, nullptr);
        shell->startWindow->OrderOut();
    }
    shell->application->uninstall();
    kit::Application_SetMainMenu(nullptr);
    kit::Application_SetDelegate(nullptr);
}
