// PenolithReviewBanner: the banner that asks the person, on some launches,
// to review the application: a rounded white box with one line of text, a
// button that goes to the review ("Rate Penolith") and one that closes the
// banner ("Not Now"). Its texts are localized. The banner takes the
// pointer only inside its own frame; the document window's controller
// slides it in and out (PenolithViewController) and owns it.
//
// The actions run on the main thread when the buttons are clicked; they
// may release the banner.
#pragma once

#include "foundation/Ref.h"
#include "kit/View.h"

#include <functional>

constexpr double PenolithReviewBannerWidth = 560.0;
constexpr double PenolithReviewBannerHeight = 64.0;

// Null when memory runs out.
foundation::Ref<kit::View> PenolithReviewBanner_Make(std::function<void()> rate, std::function<void()> close);
