/*
 * Fills callback entries in several modules' records with calls to the help panel's static
 * functions, so those modules can use the panel through their records. The callbacks keep no
 * pointer to the record or to a panel, and each looks up the panel's state when it is called. The
 * records must exist already, as the pointers are used unchecked.
 */
#include "shell/PenolithHelpConnections.h"

#include "shell/PenolithHelpView.h"

void PenolithHelpConnections_FillViewControllerHooks(PenolithViewControllerHooks* hooks)
{
    hooks->showHelp = [](const std::string& helpType, int firstPage, std::function<void()> completion, bool contextual) {
        PenolithHelpView::Completion done;
        // The panel's completion takes a flag that the caller's does not, so a wrapper drops it.
        // The wrapper keeps its own copy of the caller's function, and without one the panel
        // receives an empty completion.
        if (completion)
            done = [completion](bool) { completion(); };
        PenolithHelpView::showHelpType(helpType, firstPage, std::move(done), contextual);
    };
}

void PenolithHelpConnections_FillShellServices(PenolithShellServices* services)
{
    services->isHelpDisplayed = [] { return PenolithHelpView::isDisplayed(); };
    services->helpOrderFront = [] { PenolithHelpView::orderFront(); };
    services->showHelp = [](const std::string& helpType, long firstPage, bool contextual) {
        // This route has no completion to pass on, so its caller is not told when the panel
        // closes.
        PenolithHelpView::showHelpType(helpType, firstPage, nullptr, contextual);
    };
}

void PenolithHelpConnections_FillCanvasEnvironment(PenolithViewEnvironment* environment)
{
    environment->isHelpDisplayed = [] { return PenolithHelpView::isDisplayed(); };
}

void PenolithHelpConnections_FillDocumentServices(PenolithDocumentServices* services)
{
    services->isHelpDisplayed = [] { return PenolithHelpView::isDisplayed(); };
    services->orderHelpFront = [] { PenolithHelpView::orderFront(); };
}

void PenolithHelpConnections_FillDocumentControllerServices(PenolithDocumentControllerServices* services)
{
    services->isHelpDisplayed = [] { return PenolithHelpView::isDisplayed(); };
    services->orderOutHelp = [] { PenolithHelpView::orderOut(); };
}

void PenolithHelpConnections_FillSymmetryPickerServices(PenolithSymmetryPickerServices* services)
{
    services->showHelp = [](const std::string& helpType, long firstPage, bool contextual) {
        PenolithHelpView::showHelpType(helpType, firstPage, nullptr, contextual);
    };
}
