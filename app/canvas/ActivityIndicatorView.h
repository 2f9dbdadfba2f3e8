// ActivityIndicatorView: the animated figure of the modal activity window: a
// spinner of lines (the default) or a cycle of images.
//
// The view keeps what the platform's layers keep: a static content image
// (`content`, from `progressImage`) and, while `animates` is YES, one running
// animation (`animation`, under the key "spinAnimation"). The animation is
// played by a repeating timer of the main run loop in every mode (it keeps
// turning during a modal run), which redraws the view; DrawRect shows the
// animation's current image, or the content turned by its current angle.
//
// Property changes reload what they affect:
//   isIndeterminate  YES    NO also sets animates NO
//   images           none   stored only (used at the next reload)
//   progress         0      0..1, else throws ActivityIndicatorProgressError;
//                           reloads the content when determinate
//   animates         YES    content, animation, visibility
//   hideWhenStopped  YES    visibility
//   lengthOfLine 6, widthOfLine 3, innerMargin 4, color black: content
//   numberOfLines    8      content and animation
//   animationDuration 0.6 s, steppedAnimation YES: animation
// The view is hidden exactly when hideWhenStopped, not animating and
// indeterminate.
//
// Ownership: the view retains its images, content and animation; the timer
// holds the view weakly and is invalidated when the animation stops or the
// view goes. Main thread only.
#pragma once

#include "canvas/PenolithBezierPath.h"

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Image.h"
#include "kit/RunLoop.h"
#include "kit/View.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown by setProgress outside 0..1; what() is the reason.
class ActivityIndicatorProgressError : public std::out_of_range {
public:
    ActivityIndicatorProgressError();
    // "Invalid `progress` property value"
    static const char* Name();
};

// A keyframe animation as the view plays it.
struct ActivityIndicatorAnimation {
    enum class KeyPath { Contents, Transform };
    KeyPath keyPath = KeyPath::Contents;
    std::vector<foundation::Ref<kit::Image>> images; // Contents: the frames, each shown duration / count
    std::vector<float> angles;                       // Transform: z rotations in radians
    std::vector<double> keyTimes;                    // Transform: 0..1, one per angle
    bool discrete = false;                           // Contents: discrete; Transform: stepped holds
    double duration = 0.0;
    double beginTime = 0.0;
    bool repeatsForever = true;
};

// What the animation shows `elapsed` seconds after it started: the image
// index (Contents; 0 without images) or the angle (Transform; 0 without
// angles).
size_t ActivityIndicatorAnimation_ImageIndexAt(const ActivityIndicatorAnimation& animation, double elapsed);
float ActivityIndicatorAnimation_AngleAt(const ActivityIndicatorAnimation& animation, double elapsed);

// One line of the spinner: its number k and its alpha.
struct ActivityIndicatorLine {
    uint64_t k;
    double alpha;
};

class ActivityIndicatorView : public kit::View {
    FOUNDATION_CLASS(ActivityIndicatorView)

    // initWithFrame: the platform's set-up, then initLayers.
    explicit ActivityIndicatorView(kit::Rect frame = kit::Rect{});
    ~ActivityIndicatorView() override;

    bool isIndeterminate() const { return indeterminate; }
    void setIndeterminate(bool value);
    const std::vector<foundation::Ref<kit::Image>>& images() const { return images_; }
    void setImages(std::vector<foundation::Ref<kit::Image>> images) { images_ = std::move(images); }
    double progress() const { return progress_; }
    void setProgress(double value);
    bool animates() const { return animates_; }
    void setAnimates(bool value);
    bool hideWhenStopped() const { return hideWhenStopped_; }
    void setHideWhenStopped(bool value);
    double lengthOfLine() const { return lengthOfLine_; }
    void setLengthOfLine(double value);
    double widthOfLine() const { return widthOfLine_; }
    void setWidthOfLine(double value);
    uint64_t numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(uint64_t value);
    double innerMargin() const { return innerMargin_; }
    void setInnerMargin(double value);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double value);
    bool steppedAnimation() const { return steppedAnimation_; }
    void setSteppedAnimation(bool value);
    kit::Color color() const { return color_; }
    void setColor(kit::Color value);

    // The static content shown (the indicator layer's contents); may be null.
    kit::Image* content() const { return content_.Get(); }
    // The running animation, or null.
    const ActivityIndicatorAnimation* animation() const { return animating ? &animation_ : nullptr; }

    void initLayers();
    void awakeFromNib() { reloadAnimation(); }
    void reloadIndicatorContent();
    void reloadAnimation();
    void reloadVisibility();

    // With images: the image at floor(progress x count), wrapped below the
    // count. Without: the spinner drawn into an image of the bounds' size.
    foundation::Ref<kit::Image> progressImage() const;
    // The spinner lines progressImage fills, in drawing order.
    std::vector<ActivityIndicatorLine> spinnerLines() const;
    // Line k's shape: the line below the centre, rotated about the centre.
    foundation::Ref<PenolithBezierPath> spinnerLinePath(uint64_t k) const;
    ActivityIndicatorAnimation keyFrameAnimationForCurrentPreferences() const;

    void DrawRect(kit::Rect dirtyRect) override;

private:
    void startTimer();
    void stopTimer();

    bool indeterminate = true;
    std::vector<foundation::Ref<kit::Image>> images_;
    double progress_ = 0.0;
    bool animates_ = true;
    bool hideWhenStopped_ = true;
    double lengthOfLine_ = 6.0;
    double widthOfLine_ = 3.0;
    uint64_t numberOfLines_ = 8;
    double innerMargin_ = 4.0;
    double animationDuration_ = 0.6;
    bool steppedAnimation_ = true;
    kit::Color color_ = kit::Color{0.0, 0.0, 0.0, 1.0};
    bool layersReady = false;

    foundation::Ref<kit::Image> content_;
    ActivityIndicatorAnimation animation_;
    bool animating = false;
    double animationStart = 0.0;
    foundation::Ref<kit::Timer> timer;
};
