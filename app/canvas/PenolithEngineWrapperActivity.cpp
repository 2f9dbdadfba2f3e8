// The engine wrapper's modal activity indicator.
#include "canvas/PenolithEngineWrapper.h"

#include "canvas/ActivityIndicatorWindow.h"

#include "foundation/ConsoleLog.h"
#include "foundation/StandardDirectories.h"
#include "kit/Application.h"
#include "kit/RunLoop.h"

#include <exception>
#include <memory>

namespace {

// The work starts a quarter of a second after the window is shown, so that
// the window is up before the main thread is busy.
constexpr double WorkDelay = 0.25;

} // namespace

void PenolithEngineWrapper::displayActivityIndicatorAndRun(const std::function<void()>& work)
{
    if (activityWindow) {
        // Work inside work runs at once.
        work();
        return;
    }
    foundation::Ref<kit::Window> window = ActivityIndicatorWindow_Make();
    if (!window) {
        work();
        return;
    }
    activityWindow = window;

    if (ActivityIndicatorView* indicator = ActivityIndicatorWindow_IndicatorView(window.Get())) {
        if (indicator->images().empty())
            indicator->setImages(ActivityIndicatorWindow_BirdCycleImages(foundation::ResourcesDirectory()));
        indicator->setAnimates(true);
    }
    if (kit::Window* documentWindow = canvas ? canvas->window() : nullptr) {
        kit::Rect frame = window->Frame();
        frame.origin = ActivityIndicatorWindow_CentredOrigin(documentWindow->Frame());
        window->SetFrame(frame);
    }
    window->MakeKeyAndOrderFront();

    // The modal run ends on every path: a failing work still takes the
    // window down and stops the run, and its exception leaves this call.
    // The state is shared with the delayed block, which may outlive this
    // call when something else ended the modal run first.
    struct Pending {
        std::function<void()> work;
        std::exception_ptr failure;
        bool ran = false;
    };
    auto pending = std::make_shared<Pending>();
    pending->work = work;
    auto run = [this, window, pending] {
        if (pending->ran)
            return;
        pending->ran = true;
        try {
            pending->work();
        } catch (...) {
            pending->failure = std::current_exception();
            foundation::ConsoleLog("%s : the work behind the activity indicator failed", __PRETTY_FUNCTION__);
        }
        window->OrderOut();
        activityWindow.Reset();
    };
    kit::MainQueue_After(WorkDelay, [run, pending] {
        if (pending->ran)
            return;
        run();
        kit::Application_StopModal();
    });
    kit::Application_RunModalForWindow(window.Get());
    // A modal run ended early (its window closed) still leaves the work done.
    run();
    if (pending->failure)
        std::rethrow_exception(pending->failure);
}
