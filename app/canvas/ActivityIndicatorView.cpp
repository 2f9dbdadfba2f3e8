/*
 * Plays a spinner or a cycle of images by working out each frame from the time since the animation
 * began, not from a count of timer ticks. The setters store a value and then call the reload
 * methods that depend on it, which rebuild content_, animation_ or the hidden state. The timer
 * only asks for a redraw; DrawRect then reads content_, animation_ and animationStart and paints
 * through DrawImage. Content and animation reloads do nothing until initLayers sets layersReady,
 * so that has to come after the initial values are in place.
 */
#include "canvas/ActivityIndicatorView.h"

#include "kit/BitmapContext.h"
#include "kit/Clock.h"
#include "kit/GraphicsContext.h"

#include <QPainter>

#include <cmath>
#include <numbers>

using foundation::Ref;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr double SmoothFrameInterval = 1.0 / 60.0;

// The fraction of the current cycle, 0 <= f < 1.
double CycleFraction(const ActivityIndicatorAnimation& animation, double elapsed)
{
    // A zero or negative duration shows the first frame for good and keeps the division below from
    // dividing by zero.
    if (animation.duration <= 0.0 || elapsed <= 0.0)
        return 0.0;
    double cycles = elapsed / animation.duration;
    // A finished one-shot stays just below 1 to hold its last frame: with 14 images, floor(14 * (1
    // - 1e-12)) is 13, whereas the wrap below would turn exactly one cycle into 0, the first
    // frame.
    if (!animation.repeatsForever && cycles >= 1.0)
        return 1.0 - 1e-12;
    // At 1.5 s with a duration of 0.6 s, 2.5 cycles have passed and the fraction is 0.5.
    return cycles - std::floor(cycles);
}

void DrawImage(kit::GraphicsContext* context, const kit::Image* image, kit::Rect bounds, float angle)
{
    QPainter* painter = context ? context->Painter() : nullptr;
    if (!painter || !image)
        return;
    // The context's painter counts y upwards, so a positive rotation turns
    // counter-clockwise; the image's rows count down, so it is drawn flipped
    // back upright.
    double width = bounds.size.width;
    double height = bounds.size.height;
    // Save and restore keep the transform and the render hint from leaking into whatever is
    // painted next with the same painter.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Painter transforms reach the image in reverse order: it is flipped about its own centre,
    // then rotated, then moved to the middle of the bounds. Rotating before translating would
    // swing it around the bounds' origin instead.
    painter->translate(bounds.origin.x + width * 0.5, bounds.origin.y + height * 0.5);
    painter->rotate(static_cast<double>(angle) * 180.0 / std::numbers::pi);
    painter->scale(1.0, -1.0);
    painter->drawImage(QRectF(-width * 0.5, -height * 0.5, width, height), image->Pixels());
    painter->restore();
}

} // namespace

ActivityIndicatorProgressError::ActivityIndicatorProgressError()
    : std::out_of_range("`progress` property needs to be between 0 and 1")
{
}

const char* ActivityIndicatorProgressError::Name()
{
    return "Invalid `progress` property value";
}

size_t ActivityIndicatorAnimation_ImageIndexAt(const ActivityIndicatorAnimation& animation, double elapsed)
{
    size_t count = animation.images.size();
    if (count == 0)
        return 0;
    // Discrete, no key times: each image holds for duration / count.
    size_t index = static_cast<size_t>(std::floor(CycleFraction(animation, elapsed) * static_cast<double>(count)));
    // A fraction very close to 1 can round up to count when multiplied, so the index is held to
    // the last image.
    return index < count ? index : count - 1;
}

float ActivityIndicatorAnimation_AngleAt(const ActivityIndicatorAnimation& animation, double elapsed)
{
    const std::vector<float>& angles = animation.angles;
    const std::vector<double>& times = animation.keyTimes;
    if (angles.empty())
        return 0.0f;
    // Angles and key times are read in pairs, so lists of different lengths are not interpolated
    // at all; the figure stands at its first angle.
    if (times.size() != angles.size())
        return angles.front();
    double t = CycleFraction(animation, elapsed);
    // The last key time at or before t, then linear to the next one; equal
    // key times make a jump, equal values a hold.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        // The interval is half open, so one between equal key times never matches and the later
        // angle takes over at once. With 8 stepped lines, t = 0.2 falls in 0.125..0.25, whose ends
        // are both -Pi/4, and the angle holds.
        if (t >= times[i] && t < times[i + 1]) {
            double span = times[i + 1] - times[i];
            double f = span > 0.0 ? (t - times[i]) / span : 1.0;
            return static_cast<float>(angles[i] + (angles[i + 1] - angles[i]) * f);
        }
    }
    return angles.back();
}

const foundation::Class* ActivityIndicatorView::StaticClass()
{
    static const foundation::Class type("ActivityIndicatorView", kit::View::StaticClass(), {});
    return &type;
}

ActivityIndicatorView::ActivityIndicatorView(kit::Rect frame) : kit::View(frame)
{
    initLayers();
}

// The timer's callback captures a plain pointer to the view, so the timer has to be invalidated
// before the view is gone.
ActivityIndicatorView::~ActivityIndicatorView()
{
    stopTimer();
}

// On the first run layersReady is still false, so these setters merely store their values; the two
// reloads at the end then render the content and start the timer once instead of once per setter.
void ActivityIndicatorView::initLayers()
{
    setColor(kit::Color{0.0, 0.0, 0.0, 1.0});
    setInnerMargin(4.0);
    setWidthOfLine(3.0);
    setLengthOfLine(6.0);
    setNumberOfLines(8);
    setAnimationDuration(0.6);
    setIndeterminate(true);
    setSteppedAnimation(true);
    setHideWhenStopped(true);
    setAnimates(true);
    layersReady = true;
    reloadIndicatorContent();
    reloadAnimation();
}

void ActivityIndicatorView::setIndeterminate(bool value)
{
    // Stored before setAnimates, because reloadVisibility reads it: a determinate view must stay
    // visible although it no longer animates.
    indeterminate = value;
    if (!value)
        setAnimates(false);
}

void ActivityIndicatorView::setProgress(double value)
{
    // Written as a negated range test so that NaN is rejected too. The throw comes before the
    // store, which leaves the old progress in place.
    if (!(value >= 0.0 && value <= 1.0))
        throw ActivityIndicatorProgressError();
    progress_ = value;
    if (!indeterminate)
        reloadIndicatorContent();
}

void ActivityIndicatorView::setAnimates(bool value)
{
    animates_ = value;
    reloadIndicatorContent();
    reloadAnimation();
    reloadVisibility();
}

void ActivityIndicatorView::setHideWhenStopped(bool value)
{
    hideWhenStopped_ = value;
    reloadVisibility();
}

void ActivityIndicatorView::setLengthOfLine(double value)
{
    lengthOfLine_ = value;
    reloadIndicatorContent();
}

void ActivityIndicatorView::setWidthOfLine(double value)
{
    widthOfLine_ = value;
    reloadIndicatorContent();
}

// The line count sets both the spacing of the drawn lines and the size of each animation step, so
// content and animation are reloaded together to keep a step equal to one spacing.
void ActivityIndicatorView::setNumberOfLines(uint64_t value)
{
    numberOfLines_ = value;
    reloadIndicatorContent();
    reloadAnimation();
}

void ActivityIndicatorView::setInnerMargin(double value)
{
    innerMargin_ = value;
    reloadIndicatorContent();
}

void ActivityIndicatorView::setAnimationDuration(double value)
{
    animationDuration_ = value;
    reloadAnimation();
}

void ActivityIndicatorView::setSteppedAnimation(bool value)
{
    steppedAnimation_ = value;
    reloadAnimation();
}

void ActivityIndicatorView::setColor(kit::Color value)
{
    color_ = value;
    reloadIndicatorContent();
}

void ActivityIndicatorView::reloadIndicatorContent()
{
    // Until initLayers has made the layers there is nothing to fill.
    if (!layersReady)
        return;
    content_ = progressImage();
    SetNeedsDisplay(true);
}

// Stops the old timer first, since its interval may no longer fit, then takes a new start time.
// Any setter that comes through here while the view animates therefore restarts the cycle from its
// first frame. animation_ must be filled before startTimer, which derives the interval from it.
void ActivityIndicatorView::reloadAnimation()
{
    if (!layersReady)
        return;
    stopTimer();
    animating = false;
    if (!animates_)
        return;
    animation_ = keyFrameAnimationForCurrentPreferences();
    animating = true;
    animationStart = kit::Clock_Now();
    startTimer();
}

void ActivityIndicatorView::reloadVisibility()
{
    SetHidden(hideWhenStopped_ && !animates_ && indeterminate);
}

std::vector<ActivityIndicatorLine> ActivityIndicatorView::spinnerLines() const
{
    std::vector<ActivityIndicatorLine> lines;
    uint64_t n = numberOfLines_;
    if (n == 0)
        return lines;
    if (indeterminate) {
        // Opacity falls evenly with k: 8 lines get 1, 0.875, 0.75 and so on down to 0.125, so none
        // is fully transparent.
        for (uint64_t k = 0; k < n; ++k)
            lines.push_back({k, 1.0 - static_cast<double>(k) / static_cast<double>(n)});
        return lines;
    }
    // Line n coincides with line 0, so progress 1 draws every line.
    double shown = std::round(progress_ * static_cast<double>(n));
    for (uint64_t k = n; k > 0 && static_cast<double>(k) > static_cast<double>(n) - shown; --k)
        lines.push_back({k, 1.0});
    return lines;
}

// In bounds of 100 x 100 with the default sizes, the unrotated line is 3 wide from x = 48.5 and 6
// high from y = 40, which leaves the inner margin of 4 below the centre. A corner radius of half
// the width rounds its ends.
Ref<PenolithBezierPath> ActivityIndicatorView::spinnerLinePath(uint64_t k) const
{
    kit::Rect bounds = Bounds();
    double w = bounds.size.width;
    double h = bounds.size.height;
    // Just below the centre (y up); line 0 turns by half a turn to stand
    // straight above it.
    Ref<PenolithBezierPath> line =
        PenolithBezierPath::MakeRoundedRect(kit::RectMake(w / 2 - widthOfLine_ / 2, h / 2 - innerMargin_ - lengthOfLine_,
                                                          widthOfLine_, lengthOfLine_),
                                            widthOfLine_ / 2, widthOfLine_ / 2);
    float n = static_cast<float>(numberOfLines_ ? numberOfLines_ : 1);
    float angle = (2.0f * Pi / n) * static_cast<float>(k) + Pi;
    return PenolithBezierPath_Rotated(line.Get(), angle, kit::PointMake(w / 2, h / 2));
}

Ref<kit::Image> ActivityIndicatorView::progressImage() const
{
    if (!images_.empty()) {
        size_t count = images_.size();
        size_t index = static_cast<size_t>(std::floor(progress_ * static_cast<double>(count)));
        // Only progress 1 gets here: with 14 images it gives index 14, which wraps to image 0.
        while (index >= count)
            index -= count;
        return images_[index];
    }
    kit::Rect bounds = Bounds();
    // Rounded up so that a fractional size loses no edge: 99.5 points get 100 pixels, while the
    // image is made with the unrounded size.
    int width = static_cast<int>(std::ceil(bounds.size.width));
    int height = static_cast<int>(std::ceil(bounds.size.height));
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(width, height);
    // Null becomes the content, and DrawImage then paints nothing.
    if (!bitmap)
        return nullptr;
    for (const ActivityIndicatorLine& line : spinnerLines()) {
        Ref<PenolithBezierPath> path = spinnerLinePath(line.k);
        kit::Color color = color_;
        color.alpha *= line.alpha;
        if (path)
            path->Fill(bitmap->Context(), color);
    }
    return bitmap->MakeImage(bounds.size);
}

ActivityIndicatorAnimation ActivityIndicatorView::keyFrameAnimationForCurrentPreferences() const
{
    ActivityIndicatorAnimation animation;
    animation.duration = animationDuration_;
    animation.beginTime = 1.0;
    animation.repeatsForever = true;
    // Images take precedence over the spinner, whatever steppedAnimation_ says.
    if (!images_.empty()) {
        animation.keyPath = ActivityIndicatorAnimation::KeyPath::Contents;
        animation.images = images_;
        animation.discrete = true;
        return animation;
    }
    animation.keyPath = ActivityIndicatorAnimation::KeyPath::Transform;
    if (!steppedAnimation_) {
        // One clockwise turn per duration, evenly.
        animation.angles = {0.0f, -Pi / 2, -Pi, -3 * Pi / 2, -2 * Pi};
        animation.keyTimes = {0.0, 0.25, 0.5, 0.75, 1.0};
        return animation;
    }
    // Stepped: each line spacing held for 1/N of the duration, then the next.
    uint64_t n = numberOfLines_ ? numberOfLines_ : 1;
    float step = 2.0f * Pi / static_cast<float>(n);
    animation.discrete = true;
    animation.angles.push_back(0.0f);
    animation.keyTimes.push_back(0.0);
    // Each pass adds the start and end of one hold, so the end of one and the start of the next
    // share a key time and form the jump. With n = 8, pass k = 1 adds -Pi/4 at 0.125 and at 0.25.
    for (uint64_t k = 0; k < n; ++k) {
        float angle = -step * static_cast<float>(k);
        animation.angles.push_back(angle);
        animation.keyTimes.push_back(static_cast<double>(k) / static_cast<double>(n));
        animation.angles.push_back(angle);
        animation.keyTimes.push_back(static_cast<double>(k + 1) / static_cast<double>(n));
    }
    animation.angles.push_back(-2.0f * Pi);
    animation.keyTimes.push_back(1.0);
    return animation;
}

void ActivityIndicatorView::startTimer()
{
    double interval = SmoothFrameInterval;
    if (animation_.keyPath == ActivityIndicatorAnimation::KeyPath::Contents && !animation_.images.empty())
        interval = animation_.duration / static_cast<double>(animation_.images.size());
    else if (animation_.discrete && numberOfLines_ > 0)
        interval = animation_.duration / static_cast<double>(numberOfLines_);
    if (!(interval > 0.0))
        interval = SmoothFrameInterval;
    // Every mode: the figure turns while its window runs modally.
    timer = kit::Timer::Schedule(interval, true, [this](kit::Timer*) { SetNeedsDisplay(true); },
                                 kit::RunLoopCommonModes);
}

void ActivityIndicatorView::stopTimer()
{
    if (timer)
        timer->Invalidate();
    timer.Reset();
}

void ActivityIndicatorView::DrawRect(kit::Rect dirtyRect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    kit::Rect bounds = Bounds();
    double elapsed = kit::Clock_Now() - animationStart;
    if (animating && animation_.keyPath == ActivityIndicatorAnimation::KeyPath::Contents &&
        !animation_.images.empty()) {
        DrawImage(context, animation_.images[ActivityIndicatorAnimation_ImageIndexAt(animation_, elapsed)].Get(),
                  bounds, 0.0f);
        return;
    }
    // A stopped view shows its content unturned.
    float angle = animating ? ActivityIndicatorAnimation_AngleAt(animation_, elapsed) : 0.0f;
    DrawImage(context, content_.Get(), bounds, angle);
}
