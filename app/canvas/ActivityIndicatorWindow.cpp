/*
 * Builds the window, content view and indicator as one tree, finds the indicator in it again,
 * loads the bird frames and works out the centred position. The parts are separate steps for the
 * caller: the window comes with the default spinner, and the frames take effect only after
 * setImages and a later reload such as setAnimates(true).
 */
#include "canvas/ActivityIndicatorWindow.h"

#include "kit/Color.h"
#include "kit/View.h"

#include <cstdio>
#include <new>

using foundation::Ref;

namespace {

constexpr int BirdCycleFrameCount = 14;

} // namespace

Ref<kit::Window> ActivityIndicatorWindow_Make()
{
    Ref<kit::Window> window = Ref<kit::Window>::Adopt(new (std::nothrow) kit::Window(
        kit::RectMake(0, 0, ActivityIndicatorWindowSize, ActivityIndicatorWindowSize), kit::WindowStyleBorderless));
    Ref<kit::View> content = Ref<kit::View>::Adopt(
        new (std::nothrow) kit::View(kit::RectMake(0, 0, ActivityIndicatorWindowSize, ActivityIndicatorWindowSize)));
    // The figure in the middle of the window, 100 points wide.
    double side = ActivityIndicatorWindowSize / 2;
    Ref<ActivityIndicatorView> indicator = Ref<ActivityIndicatorView>::Adopt(
        new (std::nothrow) ActivityIndicatorView(kit::RectMake(side / 2, side / 2, side, side)));
    // Checked together; whichever objects were made are released by their Refs on return.
    if (!window || !content || !indicator)
        return nullptr;
    content->AddSubview(indicator.Get());
    window->SetContentView(content.Get());
    return window;
}

ActivityIndicatorView* ActivityIndicatorWindow_IndicatorView(const kit::Window* window)
{
    kit::View* content = window ? window->ContentView() : nullptr;
    if (!content)
        return nullptr;
    for (const Ref<kit::View>& subview : content->Subviews()) {
        if (ActivityIndicatorView* indicator = foundation::As<ActivityIndicatorView>(subview.Get()))
            return indicator;
    }
    return nullptr;
}

std::vector<Ref<kit::Image>> ActivityIndicatorWindow_BirdCycleImages(const std::string& resourcesDirectory)
{
    std::vector<Ref<kit::Image>> images;
    for (int frame = 0; frame < BirdCycleFrameCount; ++frame) {
        char name[64];
        std::snprintf(name, sizeof name, "Bird Cycle 12i 2_%02d.png", frame);
        Ref<kit::Image> image = kit::Image::MakeFromFile(resourcesDirectory + "/images/" + name);
        // Later frames close the gap: if frame 5 is missing, frame 6 lands at index 5 and each of
        // the 13 images is shown a little longer.
        if (image)
            images.push_back(std::move(image));
    }
    return images;
}

// A frame at (100, 100) of 800 x 600 gives (400, 300). A frame smaller than the window gives an
// origin outside it.
kit::Point ActivityIndicatorWindow_CentredOrigin(kit::Rect frame)
{
    return kit::PointMake(frame.origin.x + (frame.size.width - ActivityIndicatorWindowSize) * 0.5,
                          frame.origin.y + (frame.size.height - ActivityIndicatorWindowSize) * 0.5);
}
