/*
 * Supplies the splash window's maker to the storyboard registry and fades the window out with a
 * repeating timer. The registry receives the maker function itself, not a window. The fade works
 * from elapsed clock time rather than a tick count, so late or dropped ticks make it coarser but
 * do not stretch it.
 */
#include "documents/document/PenolithSplashScreen.h"

#include "foundation/Ref.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Storyboard.h"
#include "kit/TextField.h"
#include "kit/WindowController.h"

#include <algorithm>

const char* const PenolithSplashScreen_StoryboardName = "SplashScreenWindowController";
const char* const PenolithSplashScreen_Identifier = "Splash Screen Window Controller";

namespace {

constexpr double SplashWidth = 480;
constexpr double SplashHeight = 280;

foundation::Ref<kit::WindowController> MakeSplashWindowController()
{
    kit::Rect frame = kit::RectMake(0, 0, SplashWidth, SplashHeight);
    // Without a main screen the frame keeps its origin at 0, 0. With one, a visible area starting
    // at x 0 and 1440 wide gives (1440 - 480) / 2 = 480.
    if (foundation::Ref<kit::Screen> screen = kit::Screen::Main()) {
        kit::Rect area = screen->VisibleFrame();
        frame.origin.x = area.origin.x + (area.size.width - SplashWidth) / 2;
        frame.origin.y = area.origin.y + (area.size.height - SplashHeight) / 2;
    }
    foundation::Ref<kit::Window> window = foundation::MakeRef<kit::Window>(frame, kit::WindowStyleBorderless);
    if (!window || !window->ContentView())
        return nullptr;
    foundation::Ref<kit::TextField> name =
        kit::TextField::MakeLabel("Penolith", kit::RectMake(0, SplashHeight / 2 - 30, SplashWidth, 60));
    if (name) {
        name->SetFont(kit::Font_System(44));
        name->SetAlignment(kit::TextAlignment::Center);
        window->ContentView()->AddSubview(name.Get());
    }
    return foundation::MakeRef<kit::WindowController>(window.Get());
}

} // namespace

void PenolithSplashScreen_Register()
{
    kit::Storyboard::RegisterWindowController(PenolithSplashScreen_StoryboardName, PenolithSplashScreen_Identifier,
                                              MakeSplashWindowController);
}

void PenolithSplashScreen_FadeOut(kit::Window* window, std::function<void()> done)
{
    foundation::Ref<kit::Window> keep = foundation::RetainRef(window);
    if (!keep) {
        // With no window there is nothing to fade, but `done` still runs, at once and inside this
        // call, so a caller waiting for it goes on.
        if (done)
            done();
        return;
    }
    double start = kit::Clock_Now();
    double from = keep->AlphaValue();
    kit::Timer::Schedule(
        1.0 / 60.0, true,
        [keep, start, from, done](kit::Timer* timer) {
            double progress = std::min(1.0, (kit::Clock_Now() - start) / PenolithSplashScreen_FadeSeconds);
            // Scaling from the starting alpha avoids a jump on a window that is already
            // translucent: 0.1 s into the 0.25 s, progress is 0.4 and 0.6 of that alpha is left.
            keep->SetAlphaValue(from * (1.0 - progress));
            if (progress < 1.0)
                return;
            // Stopped before `done` runs: if `done` spins the run loop, a live timer could tick
            // again and call it twice.
            timer->Invalidate();
            if (done)
                done();
        },
        kit::RunLoopCommonModes);
}
