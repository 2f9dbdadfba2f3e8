#include "shell/PenolithReviewBanner.h"

#include "shell/PenolithLocalization.h"

#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/Font.h"
#include "kit/Layer.h"
#include "kit/TextField.h"

namespace {

constexpr double Margin = 12.0;
constexpr double ButtonWidth = 110.0;
constexpr double ButtonHeight = 28.0;
constexpr double Gap = 8.0;

foundation::Ref<kit::Button> MakeButton(const char* key, kit::Rect frame, std::function<void()> action)
{
    foundation::Ref<kit::Button> button = kit::Button::Make(frame);
    if (!button)
        return nullptr;
    button->SetTitle(Localize(key));
    button->SetAction([action](kit::Button*) {
        if (action)
            action();
    });
    return button;
}

} // namespace

foundation::Ref<kit::View> PenolithReviewBanner_Make(std::function<void()> rate, std::function<void()> close)
{
    const double w = PenolithReviewBannerWidth, h = PenolithReviewBannerHeight;
    foundation::Ref<kit::View> banner = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, w, h));
    if (!banner)
        return nullptr;
    banner->SetWantsLayer(true);
    if (kit::Layer* layer = banner->GetLayer()) {
        layer->SetBackgroundColor(kit::Color_MakeWhite(1.0));
        layer->SetCornerRadius(8.0);
        layer->SetBorderColor(kit::Color_MakeWhite(0.8));
        layer->SetBorderWidth(1.0);
    }
    const double buttonY = (h - ButtonHeight) / 2.0;
    const double closeX = w - Margin - ButtonWidth;
    const double rateX = closeX - Gap - ButtonWidth;
    foundation::Ref<kit::Button> rateButton = MakeButton("Rate Penolith", kit::RectMake(rateX, buttonY, ButtonWidth, ButtonHeight), std::move(rate));
    foundation::Ref<kit::Button> closeButton = MakeButton("Not Now", kit::RectMake(closeX, buttonY, ButtonWidth, ButtonHeight), std::move(close));
    foundation::Ref<kit::TextField> text = kit::TextField::MakeLabel(
        Localize("Enjoying Penolith? Please leave a review."),
        kit::RectMake(Margin, (h - 36.0) / 2.0, rateX - 2 * Margin, 36.0));
    if (!rateButton || !closeButton || !text)
        return nullptr;
    text->SetFont(kit::Font_System(12.0));
    banner->AddSubview(text.Get());
    banner->AddSubview(rateButton.Get());
    banner->AddSubview(closeButton.Get());
    return banner;
}
