// PenolithHelpAnimation: one animation group of the help panel: views
// moved to new frames and faded to new alpha values together over a
// duration, then a completion.
//
// Each change starts from the view's frame and alpha when the group starts
// and follows the platform's default ease-in, ease-out curve, one step
// every 1/60 s on a timer of the main run loop in the common modes (it
// goes on while the mouse is tracked or a menu is open). The last step puts
// every view at its end values exactly; then the completion runs once. A
// view whose alpha changes is redrawn with its subviews (their drawing
// reads their ancestors' alpha). The group keeps its views and itself alive
// until it ends or is cancelled. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/RunLoop.h"
#include "kit/View.h"

#include <functional>
#include <optional>
#include <vector>

constexpr double PenolithHelpAnimationStepInterval = 1.0 / 60.0;

class PenolithHelpAnimation final : public foundation::Object {
    FOUNDATION_CLASS(PenolithHelpAnimation)

    struct Change {
        foundation::Ref<kit::View> view;
        std::optional<kit::Rect> frame;
        std::optional<double> alpha;
    };

    // Starts the group now; null (and the completion run at once, after the
    // end values are set) when memory runs out.
    static foundation::Ref<PenolithHelpAnimation> run(double duration, std::vector<Change> changes,
                                                      std::function<void()> completion);

    bool isRunning() const { return timer_ != nullptr; }
    // Stops where the views are now; the completion does not run.
    void cancel();
    // The curve: 0 at 0, 1 at 1, slow at both ends.
    static double ease(double t);

    ~PenolithHelpAnimation() override;

private:
    PenolithHelpAnimation() = default;
    struct Track {
        Change change;
        kit::Rect fromFrame;
        double fromAlpha = 1.0;
    };
    void step();
    void apply(double progress);
    void finish();

    double start_ = 0;
    double duration_ = 0;
    std::vector<Track> tracks_;
    std::function<void()> completion_;
    foundation::Ref<kit::Timer> timer_;
    foundation::Ref<PenolithHelpAnimation> self_;
};
