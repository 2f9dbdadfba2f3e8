/*
 * Walks the view trees of the visible windows and gives each control a name built from its place
 * in the tree. Roots picks the trees and the subtrees to leave out, Walk descends and tests views
 * with IsControl, and PathOf joins the classes on the way with a label or a place. Controls
 * gathers this into a map from name to views, which the three public functions read. Each call
 * builds the map anew from the live tree, so an answer holds just until the panels change.
 */
#include "acceptance/PanelControls.h"

#include "canvas/PenolithBrushEditorView.h"
#include "panels/tools/PenolithFillPatternPickerViewController.h"
#include "panels/tools/PenolithRulerPatternPickerViewController.h"
#include "shell/PenolithViewController.h"

#include "foundation/Object.h"
#include "kit/Application.h"
#include "kit/Button.h"
#include "kit/Control.h"
#include "kit/Document.h"
#include "kit/DocumentController.h"
#include "kit/PopUpButton.h"
#include "kit/StackView.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "kit/View.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <map>
#include <vector>

namespace acceptance {

namespace {

// Whether the view's class answers the mouse itself: its press or wheel
// handler is not the kit's plain one (which hands the event on). The
// compiler resolves the virtual call on the object to its function.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
bool TakesTheMouse(kit::View* view)
{
    using Handler = void (*)(kit::View*, kit::Event*);
    // The yardstick: a class that overrides either handler resolves to another function address
    // than this bare view does.
    static kit::View plain;
    return reinterpret_cast<Handler>(view->*(&kit::View::MouseDown)) !=
               reinterpret_cast<Handler>(plain.*(&kit::View::MouseDown)) ||
           reinterpret_cast<Handler>(view->*(&kit::View::ScrollWheel)) !=
               reinterpret_cast<Handler>(plain.*(&kit::View::ScrollWheel));
}
#pragma GCC diagnostic pop
#else
bool TakesTheMouse(kit::View*) { return false; }
#endif

bool IsControl(kit::View* view)
{
    if (foundation::As<kit::Button>(view) || foundation::As<kit::Control>(view) ||
        foundation::As<kit::PopUpButton>(view))
        return true;
    if (auto* field = foundation::As<kit::TextField>(view))
        return field->IsEditable();
    if (auto* text = foundation::As<kit::TextView>(view))
        return text->IsEditable();
    return TakesTheMouse(view);
}

std::string Label(kit::View* view)
{
    // A title wins over a tool tip. The quotes and the @ keep a title and a tip of the same words
    // apart; an empty result makes PathOf ask Place instead.
    if (auto* button = foundation::As<kit::Button>(view))
        if (!button->Title().empty())
            return "'" + button->Title() + "'";
    if (!view->ToolTip().empty())
        return "@" + view->ToolTip();
    return std::string();
}

std::string ClassOf(const kit::View* view) { return view->GetClass()->Name(); }

// The control's place among its untitled siblings of the same class.
std::string Place(kit::View* view)
{
    kit::View* parent = view->Superview();
    if (!parent)
        return std::string();
    int index = 0, count = 0;
    for (const foundation::Ref<kit::View>& sibling : parent->Subviews()) {
        // Hidden siblings are counted too, so hiding one does not renumber the rest.
        if (sibling->GetClass() != view->GetClass() || !Label(sibling.Get()).empty())
            continue;
        if (sibling.Get() == view)
            index = count;
        ++count;
    }
    // Inside a stack view even a lone untitled control is "*", so the number of rows does not
    // change the name.
    if (count >= 5 || foundation::As<kit::StackView>(parent))
        return "*";
    // Three alike give #0, #1 and #2. One alone gets no suffix, so adding another after it renames
    // it to #0.
    return count > 1 ? "#" + std::to_string(index) : std::string();
}

// One tree to walk: its names start with `prefix`, and the walk stops at a view listed in
// `skipped`. The pointers are borrowed, so use it before the views can go away.
struct Root {
    kit::View* view;
    std::string prefix;
    std::vector<const kit::View*> skipped;
};

PenolithViewController* DocumentControllerOf(kit::Window* window)
{
    kit::WindowController* controller = window->GetWindowController();
    return controller ? PenolithViewController_OfWindowController(controller) : nullptr;
}

// The windows' trees a person finds panels in. A document window's canvas,
// tool palette and review banner are not panels; what else it shows is
// (the pickers and the brush editor over the canvas), each picker named
// after its controller.
std::vector<Root> Roots()
{
    std::vector<Root> roots;
    for (const foundation::Ref<kit::Window>& window : kit::Application_Windows()) {
        if (!window->IsVisible() || !window->ContentView())
            continue;
        kit::ViewController* content = window->ContentViewController();
        std::string prefix = content ? content->GetClass()->Name() : ClassOf(window->ContentView());
        Root root{window->ContentView(), prefix, {}};
        if (PenolithViewController* document = DocumentControllerOf(window.Get())) {
            root.prefix = "PenolithViewController";
            root.skipped = {document->penolithView(), document->toolPalette(), document->rateThisAppView()};
            std::vector<Root> pickers;
            if (PenolithFillPatternPickerViewController* fill = document->existingFillPatternViewController())
                if (fill->IsViewLoaded())
                    pickers.push_back({fill->GetView(), "PenolithFillPatternPickerViewController", {}});
            if (PenolithRulerPatternPickerViewController* ruler = document->rulerPatternViewController())
                if (ruler->IsViewLoaded())
                    pickers.push_back({ruler->GetView(), "PenolithRulerPatternPickerViewController", {}});
            if (document->brushEditorView())
                pickers.push_back({document->brushEditorView(), "PenolithBrushEditorView", {}});
            for (const Root& picker : pickers) {
                // Each picker is a root of its own, so the document's walk must pass it by;
                // otherwise its controls would appear twice, under two names.
                root.skipped.push_back(picker.view);
                roots.push_back(picker);
            }
        }
        roots.push_back(root);
    }
    return roots;
}

std::string PathOf(kit::View* control, const Root& root)
{
    std::string path;
    // Goes outwards from the control and prepends, so the path reads from the outside in: a view
    // in Row, itself in Box, gives prefix/Box/Row/ and then its class.
    for (kit::View* up = control->Superview(); up && up != root.view; up = up->Superview())
        path = ClassOf(up) + "/" + path;
    std::string label = Label(control);
    std::string place = label.empty() ? Place(control) : std::string();
    return root.prefix + "/" + path + ClassOf(control) + (label.empty() ? "" : " " + label) +
           (place.empty() ? "" : " " + place);
}

void Walk(kit::View* view, const Root& root, std::map<std::string, std::vector<kit::View*>>* found)
{
    // A hidden view ends the descent, so what lies below it is left out even when not hidden
    // itself.
    if (!view || view->IsHidden())
        return;
    for (const kit::View* skipped : root.skipped)
        if (view == skipped)
            return;
    // The root gives the tree its prefix and is not named itself. The walk goes on below a
    // control, so controls nested in one are found too.
    if (view != root.view && IsControl(view))
        (*found)[PathOf(view, root)].push_back(view);
    for (const foundation::Ref<kit::View>& sub : view->Subviews())
        Walk(sub.Get(), root, found);
}

std::map<std::string, std::vector<kit::View*>> Controls()
{
    std::map<std::string, std::vector<kit::View*>> found;
    for (const Root& root : Roots())
        Walk(root.view, root, &found);
    return found;
}

} // namespace

std::set<std::string> PanelControl_Names()
{
    std::set<std::string> names;
    for (const auto& [name, views] : Controls())
        names.insert(name);
    return names;
}

// Compares pointers with the shown controls, so a hidden or skipped view, or null, gives the empty
// string.
std::string PanelControl_NameOf(kit::View* control)
{
    for (const auto& [name, views] : Controls())
        for (kit::View* view : views)
            if (view == control)
                return name;
    return std::string();
}

// When several views share the name the first one found wins: roots in the order Roots lists them,
// then parents before their children.
kit::View* PanelControl_Find(const std::string& name)
{
    std::map<std::string, std::vector<kit::View*>> controls = Controls();
    auto it = controls.find(name);
    return it == controls.end() || it->second.empty() ? nullptr : it->second.front();
}

} // namespace acceptance
