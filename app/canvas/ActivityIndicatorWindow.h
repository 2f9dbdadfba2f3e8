// ActivityIndicatorWindow: the modal activity window: a borderless 200 x 200
// point window whose content view holds one ActivityIndicatorView, and the
// frames of its bird animation.
//
// The frames are the 14 images "Bird Cycle 12i 2_00" to "Bird Cycle 12i 2_13"
// under "images" in the application's resources, as PNG files; frames that
// are missing are left out (with none, the view keeps its spinner).
// Main thread only.
#pragma once

#include "canvas/ActivityIndicatorView.h"

#include "foundation/Ref.h"
#include "kit/Image.h"
#include "kit/Window.h"

#include <string>
#include <vector>

constexpr double ActivityIndicatorWindowSize = 200.0;

// A new window, not on screen; null when memory runs out. The caller owns it.
foundation::Ref<kit::Window> ActivityIndicatorWindow_Make();
// The first ActivityIndicatorView among the content view's direct subviews;
// null when there is none. Borrowed from the window.
ActivityIndicatorView* ActivityIndicatorWindow_IndicatorView(const kit::Window* window);
// The frame images found under `resourcesDirectory`, in order.
std::vector<foundation::Ref<kit::Image>> ActivityIndicatorWindow_BirdCycleImages(const std::string& resourcesDirectory);
// Where the window goes to be centred on a document window of `frame`.
kit::Point ActivityIndicatorWindow_CentredOrigin(kit::Rect documentWindowFrame);
