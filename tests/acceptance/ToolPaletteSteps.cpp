/*
 * Finds the tool palette's buttons by walking view trees, and performs the steps that click them
 * and dismiss what a first use brings up. One route starts at the current document's controller
 * and also counts hidden buttons; the other starts at the visible windows and skips hidden
 * branches. The lookups give null or an empty list while something is not there yet, so a waiting
 * caller can simply ask again. The steps poll against a deadline, sleeping 50 ms between tries.
 */
#include "acceptance/ToolPaletteSteps.h"

#include "panels/tools/PenolithFillPatternPickerViewController.h"
#include "panels/tools/PenolithPaletteToolButton.h"
#include "shell/PenolithViewController.h"

#include "kit/Application.h"
#include "kit/Document.h"
#include "kit/DocumentController.h"
#include "kit/View.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace acceptance {

namespace {

// Depth first, a view before its subviews, so the list keeps the order of the view tree;
// Acceptance_SelectedTools inherits that order. Hidden views are collected too.
void CollectToolButtons(kit::View* view, std::vector<PenolithPaletteToolButton*>* found)
{
    if (!view)
        return;
    if (auto* button = foundation::As<PenolithPaletteToolButton>(view))
        found->push_back(button);
    for (const foundation::Ref<kit::View>& sub : view->Subviews())
        CollectToolButtons(sub.Get(), found);
}

kit::View* FindShownToolButton(kit::View* view, const std::string& tool)
{
    // A hidden view ends the search of its whole branch, so a button that is not hidden itself is
    // still passed over when a view holding it is.
    if (!view || view->IsHidden())
        return nullptr;
    if (auto* button = foundation::As<PenolithPaletteToolButton>(view))
        if (button->toolName() == tool)
            return button;
    for (const foundation::Ref<kit::View>& sub : view->Subviews())
        if (kit::View* found = FindShownToolButton(sub.Get(), tool))
            return found;
    return nullptr;
}

} // namespace

PenolithViewController* Acceptance_FrontViewController()
{
    kit::DocumentController* controller = kit::DocumentController::Shared();
    kit::Document* document = controller ? controller->CurrentDocument() : nullptr;
    if (!document || document->WindowControllers().empty())
        return nullptr;
    return PenolithViewController_OfWindowController(document->WindowControllers().front().Get());
}

PenolithFillPatternPickerViewController* Acceptance_ShownFillPatternPicker()
{
    PenolithViewController* controller = Acceptance_FrontViewController();
    PenolithFillPatternPickerViewController* picker =
        controller ? controller->existingFillPatternViewController() : nullptr;
    // A non-null picker implies a non-null controller, so the later tests may dereference it.
    return picker && picker->IsViewLoaded() && controller->isFillPatternPickerOnScreen() &&
                   !controller->isFillPatternPickerVanishing()
               ? picker
               : nullptr;
}

std::vector<PenolithPaletteToolButton*> Acceptance_ToolButtons()
{
    std::vector<PenolithPaletteToolButton*> found;
    PenolithViewController* controller = Acceptance_FrontViewController();
    // Before the view is loaded the list stays empty, which callers see as no buttons rather than
    // as an error.
    if (controller && controller->IsViewLoaded())
        CollectToolButtons(controller->GetView(), &found);
    return found;
}

kit::View* Acceptance_ToolButton(const std::string& tool)
{
    for (PenolithPaletteToolButton* button : Acceptance_ToolButtons())
        if (button->toolName() == tool)
            return button;
    return nullptr;
}

kit::View* Acceptance_ShownToolButton(const std::string& tool)
{
    for (const foundation::Ref<kit::Window>& window : kit::Application_Windows())
        if (window->IsVisible())
            if (kit::View* found = FindShownToolButton(window->ContentView(), tool))
                return found;
    return nullptr;
}

std::vector<std::string> Acceptance_SelectedTools()
{
    std::vector<std::string> selected;
    for (PenolithPaletteToolButton* button : Acceptance_ToolButtons())
        if (button->isSelected())
            selected.push_back(button->toolName());
    return selected;
}

bool Acceptance_ClickToolButton(User& user, const std::string& tool)
{
    // The finder keeps its own copy of the name and looks the button up when it is run, so no
    // button pointer is held between steps.
    if (!user.ClickView([tool] { return Acceptance_ToolButton(tool); }, "the tool palette's " + tool + " button"))
        return false;
    Acceptance_CloseHelpIfShown(user);
    return true;
}

void Acceptance_CloseHelpIfShown(User& user)
{
    // The loop runs its full 1.5 seconds even after a click on Close, since the help may come
    // late; each successful Acceptance_ClickToolButton therefore takes at least that long.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        user.ClickButtonIfShown("Close");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool Acceptance_AnswerWatercolorAdvice(User& user, const QString& answer)
{
    // The help and the advice come in either order, one over the other.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        // The alert is looked for before Close in each round. If the help came first, Close is
        // clicked until the alert shows; if the alert came first, the call after the answer
        // catches the help.
        if (user.AlertShown()) {
            if (!user.AnswerAlert(answer))
                return false;
            Acceptance_CloseHelpIfShown(user);
            return true;
        }
        user.ClickButtonIfShown("Close");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // ADD_FAILURE records the failure without leaving the function, so the caller still gets
    // false.
    ADD_FAILURE() << "the watercolor gave no advice on the layer's mode";
    return false;
}

} // namespace acceptance
