/*
 * Styles a palette's window once it has loaded: WindowDidLoad clears the window's background,
 * rounds and clips the content view's layer, then has removeLayerBorder walk the view tree from
 * the content view down. The walk covers the views present at that moment; ones added later need
 * another call.
 */
#include "panels/tools/PenolithRoundedWindowController.h"

#include "kit/Layer.h"

#include <new>
#include <vector>

const foundation::Class* PenolithRoundedWindowController::StaticClass()
{
    static const foundation::Class type("PenolithRoundedWindowController", kit::WindowController::StaticClass(), {});
    return &type;
}

foundation::Ref<PenolithRoundedWindowController> PenolithRoundedWindowController::make(kit::Window* window)
{
    return foundation::Ref<PenolithRoundedWindowController>::Adopt(new (std::nothrow)
                                                                       PenolithRoundedWindowController(window));
}

void PenolithRoundedWindowController::WindowDidLoad()
{
    kit::WindowController::WindowDidLoad();
    kit::Window* window = GetWindow();
    if (!window)
        return;
    // Clipping leaves the window's own background showing at the corners, so it has to be clear
    // for them to look round.
    window->SetBackgroundColor(kit::Color_Clear());
    kit::View* content = window->ContentView();
    if (!content)
        return;
    content->SetWantsLayer(true);
    if (kit::Layer* layer = content->GetLayer()) {
        layer->SetMasksToBounds(true);
        layer->SetCornerRadius(CornerRadius);
        layer->SetBorderColor(kit::Color_Clear());
    }
    removeLayerBorder(content);
}

void PenolithRoundedWindowController::removeLayerBorder(kit::View* view)
{
    if (!view)
        return;
    view->SetWantsLayer(true);
    if (kit::Layer* layer = view->GetLayer()) {
        layer->SetBorderColor(kit::Color_Clear());
        layer->SetBorderWidth(0.0);
    }
    // Iterates over a copy that holds a reference to each child, so a change to the subview list
    // during the walk cannot upset the loop.
    for (const foundation::Ref<kit::View>& child : std::vector<foundation::Ref<kit::View>>(view->Subviews()))
        removeLayerBorder(child.Get());
}
