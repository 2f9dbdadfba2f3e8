// The document window's controller and the fill pattern picker: the picker
// slides out from under the tool palette, centred on the fill or text
// button (never lower than 10 points from the bottom), when one of the two
// is selected, and slides back when another tool is chosen, a stroke starts
// or a pattern is chosen. Its choices reach the brush values: a pattern's
// opacity becomes the brush opacity and its scale the brush size.
#include "shell/PenolithViewController.h"

#include "kit/Clock.h"

#include <algorithm>
#include <memory>
#include <utility>

using foundation::Ref;

namespace {

// Where the shown picker stands in the controller's view, and its height.
constexpr double PickerShownX = 128.0;
constexpr double PickerHeight = 462.0;
constexpr double PickerLowestY = 10.0;
// The slide: a quarter of a second, one step a frame.
constexpr double SlideDuration = 0.25;
// Sets only how often the frame is updated. Progress comes from the clock, so late steps make the
// slide coarser, not longer.
constexpr double SlideStep = 1.0 / 60.0;
// The inverse of the fill scale of the brush size (scale = 0.2 + 1.3 size).
constexpr double FillScaleMinimum = 0.2;
// A scale of 0.85 gives back size (0.85 - 0.2) / 1.3 = 0.5. Both values must match the ones
// setBrushSize uses.
constexpr double FillScaleRange = 1.3;

double Mix(double from, double to, double t) { return from + (to - from) * t; }

kit::Rect MixRect(kit::Rect from, kit::Rect to, double t)
{
    return kit::RectMake(Mix(from.origin.x, to.origin.x, t), Mix(from.origin.y, to.origin.y, t),
                         Mix(from.size.width, to.size.width, t), Mix(from.size.height, to.size.height, t));
}

} // namespace

// Fills only the entries that are still empty, so the maker's own must be in place first. The
// lambdas hold a bare this: a copy of the hooks must not be called once the controller is gone.
void PenolithViewController::installFillPatternPickerHooks()
{
    // Whoever made the controller may watch these; otherwise they are the
    // controller's own picker.
    if (!hooks_.isFillPatternPickerOnScreen)
        hooks_.isFillPatternPickerOnScreen = [this] { return isFillPatternPickerOnScreen(); };
    if (!hooks_.showFillPatternPicker)
        hooks_.showFillPatternPicker = [this](PenolithPaletteToolButton* button) { showFillPatternPicker(button); };
    if (!hooks_.closeFillPatternPicker)
        hooks_.closeFillPatternPicker = [this] {
            // Closing does not create a picker that was never shown.
            if (fillPatternViewController_)
                fillPatternPickerRequestsToClose(fillPatternViewController_.Get());
        };
    if (!hooks_.fillPatternMode)
        hooks_.fillPatternMode = [this] { return fillPatternMode(); };
    // A colour change redraws the pattern previews in the new colour.
    if (!hooks_.setFillPatternPickerNeedsRefresh)
        hooks_.setFillPatternPickerNeedsRefresh = [this] {
            if (fillPatternViewController_)
                fillPatternViewController_->setNeedsRefresh(true);
        };
}

void PenolithViewController::endFillPatternPicker()
{
    // The timer is stopped first, as it would otherwise go on moving the view being removed here.
    if (fillPatternPickerSlide)
        fillPatternPickerSlide->Invalidate();
    fillPatternPickerSlide = nullptr;
    if (fillPatternViewController_) {
        // A delegate set by someone else in the meantime is left in place.
        if (fillPatternViewController_->delegate() == this)
            fillPatternViewController_->setDelegate(nullptr);
        if (fillPatternViewController_->IsViewLoaded())
            fillPatternViewController_->GetView()->RemoveFromSuperview();
    }
}

// Makes the picker on first use and keeps it. The result can be null, in which case the next call
// tries again.
PenolithFillPatternPickerViewController* PenolithViewController::fillPatternViewController()
{
    if (!fillPatternViewController_) {
        PenolithFillPatternPickerServices services;
        // The pointer is copied, so the picker keeps the wrapper of this moment, even if wrapper_
        // changes later.
        PenolithEngineWrapper* wrapper = wrapper_;
        services.wrapper = [wrapper] { return wrapper; };
        // The text's colour is the colour mixer's, the brush colour.
        if (hooks_.textColor) {
            std::function<kit::Color()> textColor = hooks_.textColor;
            services.brushColor = [textColor]() -> std::optional<kit::Color> { return textColor(); };
        }
        fillPatternViewController_ = PenolithFillPatternPickerViewController::make(std::move(services));
        if (fillPatternViewController_)
            fillPatternViewController_->setDelegate(this);
    }
    return fillPatternViewController_.Get();
}

// True during both slides as well, since the view leaves its superview only when the closing slide
// ends.
bool PenolithViewController::isFillPatternPickerOnScreen() const
{
    return fillPatternViewController_ && fillPatternViewController_->IsViewLoaded() &&
           fillPatternViewController_->GetView()->Superview() != nullptr;
}

long PenolithViewController::fillPatternMode() const
{
    return fillPatternViewController_ && fillPatternViewController_->IsViewLoaded()
               ? fillPatternViewController_->patternMode()
               : 0;
}

// Runs one slide at a time. A new one starts from the frame the view has now, so a reversal midway
// does not jump. The replaced slide's done is dropped, and without a picker view done is not
// called either.
void PenolithViewController::slideFillPatternPicker(kit::Rect frame, std::function<void()> done)
{
    if (fillPatternPickerSlide)
        fillPatternPickerSlide->Invalidate();
    fillPatternPickerSlide = nullptr;
    kit::View* pickerView = fillPatternViewController_ ? fillPatternViewController_->GetView() : nullptr;
    if (!pickerView)
        return;
    struct Slide {
        Ref<kit::View> view;
        kit::Rect from;
        kit::Rect to;
        double start;
        std::function<void()> done;
    };
    // Shared, because the timer's function may be copied and all copies must see one state. It
    // also holds a reference to the view while the slide lasts.
    auto slide = std::make_shared<Slide>(
        Slide{foundation::RetainRef(pickerView), pickerView->Frame(), frame, kit::Clock_Now(), std::move(done)});
    // The timer may outlive the controller, so it holds a weak token in place of this.
    std::weak_ptr<PenolithViewController*> token = lifeToken;
    fillPatternPickerSlide = kit::Timer::Schedule(
        SlideStep, true,
        [slide, token](kit::Timer* timer) {
            // After 0.1 seconds t is 0.4: a slide from x -200 to 128 stands at -68.8.
            const double t = std::clamp((kit::Clock_Now() - slide->start) / SlideDuration, 0.0, 1.0);
            // The last step sets the target itself, free of rounding.
            slide->view->SetFrame(t >= 1.0 ? slide->to : MixRect(slide->from, slide->to, t));
            if (t < 1.0)
                return;
            // Clearing the field below may drop the last other reference to the timer while its
            // callback is still running.
            Ref<kit::Timer> keep = foundation::RetainRef(timer);
            timer->Invalidate();
            std::shared_ptr<PenolithViewController*> owner = token.lock();
            if (owner && *owner) {
                PenolithViewController* controller = *owner;
                // Cleared before done runs, and only if it is still this timer, so a slide that
                // done starts keeps its own timer.
                if (controller->fillPatternPickerSlide.Get() == timer)
                    controller->fillPatternPickerSlide = nullptr;
                if (slide->done)
                    slide->done();
            }
        },
        kit::RunLoopCommonModes);
}

void PenolithViewController::showFillPatternPicker(PenolithPaletteToolButton* button)
{
    PenolithFillPatternPickerViewController* picker = fillPatternViewController();
    kit::View* pickerView = picker ? picker->GetView() : nullptr;
    if (!button || !pickerView || !view_)
        return;
    const kit::Point origin = view_->ConvertPointFromView(button->Frame().origin, button->Superview());
    const double pickerHeight = pickerView->Bounds().size.height;
    // Centres the picker on the button: a 40 high button at y 300 and a 462 high picker give 300 -
    // 211 = 89. At y 100 the result would be -111, so 10 is used.
    const double y = std::max(origin.y - (pickerHeight - button->Bounds().size.height) / 2.0, PickerLowestY);
    const double width = pickerView->Bounds().size.width;

    // Showing may interrupt a closing slide, whose done then never resets this flag. Left set, it
    // would make every later close request return at once.
    fillPatternPickerVanishing = false;
    // Starts just outside the left edge: a picker 200 wide begins at x -200.
    pickerView->SetFrame(kit::RectMake(-width, y, width, PickerHeight));
    picker->ViewWillAppear();
    // Placed below the tool palette, so that it comes out from under it.
    view_->AddSubviewPositioned(pickerView, kit::View::Ordering::Below, toolPalette_.Get());
    picker->ViewDidAppear();
    slideFillPatternPicker(kit::RectMake(PickerShownX, y, width, PickerHeight), nullptr);
}

// A request during a closing slide is ignored, so the slide does not start over with each one.
void PenolithViewController::fillPatternPickerRequestsToClose(PenolithFillPatternPickerViewController* picker)
{
    if (fillPatternPickerVanishing || !fillPatternViewController_ || !fillPatternViewController_->IsViewLoaded())
        return;
    kit::View* pickerView = fillPatternViewController_->GetView();
    fillPatternPickerVanishing = true;
    const kit::Rect frame = pickerView->Frame();
    Ref<kit::View> held = foundation::RetainRef(pickerView);
    slideFillPatternPicker(kit::RectMake(-frame.size.width, frame.origin.y, frame.size.width, frame.size.height),
                           [this, held] {
                               // The captured reference keeps the view alive through its removal.
                               // The bare this is usable because the slide calls done only while
                               // the controller's token lives.
                               held->RemoveFromSuperview();
                               fillPatternPickerVanishing = false;
                           });
}

void PenolithViewController::fillPatternPickerDidSelectPattern(PenolithFillPatternPickerViewController*,
                                                              const std::optional<std::string>&)
{
    // Both values are read from the wrapper and not from the arguments, so the pattern must
    // already be applied there. setBrushSize then turns the size back into a filling scale.
    setBrushOpacity(wrapper_->fillingOpacity());
    setBrushSize((wrapper_->fillingScale() - FillScaleMinimum) / FillScaleRange);
}

void PenolithViewController::fillPatternPickerDidSelectTool(PenolithFillPatternPickerViewController*,
                                                           const std::string& toolName)
{
    fillPatternPickerDidSelectTool(toolName);
}
