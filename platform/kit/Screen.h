// Screen: one display, in the platform's global coordinates.
//
// Global coordinates are points with the origin at the bottom left of the
// primary screen and y upwards; the toolkit's top-left, y-down geometry is
// flipped against the primary screen's height (Screen_FlipRect). `Id` is
// stable for a display across runs (made from the toolkit's screen name) and
// stands for the platform's "NSScreenNumber".
//
// Screens() reads the toolkit's screens when there is a display; tests (and a
// process without a display) install their own list with SetScreens. The
// first screen of the list is the primary one. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QScreen;

namespace kit {

class Image;

class Screen final : public foundation::Object {
    FOUNDATION_CLASS(Screen)

    // Frames in global coordinates (y up). Null when memory runs out.
    static foundation::Ref<Screen> Make(uint32_t id, Rect frame, Rect visibleFrame, double backingScaleFactor);

    uint32_t Id() const { return id; }
    Rect Frame() const { return frame; }
    Rect VisibleFrame() const { return visibleFrame; }
    double BackingScaleFactor() const { return backingScaleFactor; }
    QScreen* QtScreen() const { return qtScreen; } // null for a made-up screen

    // The toolkit's screens (or the installed list), primary first.
    static std::vector<foundation::Ref<Screen>> Screens();
    // The primary screen; null when there is none.
    static foundation::Ref<Screen> Main();
    // Replaces the toolkit's list until called with an empty one.
    static void SetScreens(std::vector<foundation::Ref<Screen>> screens);
    // The screen holding most of `rect` (global, y up); null when none does.
    static foundation::Ref<Screen> ForRect(Rect rect);
    static foundation::Ref<Screen> ForQtScreen(QScreen* screen);

private:
    Screen(uint32_t id, Rect frame, Rect visibleFrame, double scale)
        : id(id), frame(frame), visibleFrame(visibleFrame), backingScaleFactor(scale)
    {
    }
    const uint32_t id;
    const Rect frame;
    const Rect visibleFrame;
    const double backingScaleFactor;
    QScreen* qtScreen = nullptr;
};

// The pointer's location in global coordinates (y up); (0, 0) without a
// display.
Point Screen_PointerLocation();
// Reads the colour of the screen pixel at `location` (global, y up) into
// `color`; false when no screen holds the point or the capture fails. The
// pixel's components are taken as sRGB.
struct Color;
bool Screen_ColorAtPoint(Point location, Color* color);

// An image of a rectangle of `screen`'s pixels: `rect` in points from the
// screen's top-left corner, y down. Null without a screen, for an empty
// rectangle, or when nothing can be captured (no display, a made-up screen,
// a rectangle off the screen).
foundation::Ref<Image> Screen_CaptureRect(Screen* screen, Rect rect);
// What stands in for the display's pointer and pixels (tests, or a process
// without a display): a set entry replaces the toolkit's answer for
// Screen_PointerLocation and Screen_CaptureRect; an empty source restores
// the toolkit.
struct ScreenDisplaySource {
    std::function<Point()> pointerLocation;                          // global, y up
    std::function<foundation::Ref<Image>(Screen*, Rect)> capture;    // as Screen_CaptureRect
};
void Screen_SetDisplaySource(ScreenDisplaySource source);

// Toolkit rectangle (top-left origin, y down) to global (bottom-left, y up)
// against the primary screen's height; the same formula turns it back.
Rect Screen_FlipRect(Rect rect, double primaryHeight);
// The stable identifier of a display name (FNV-1a, never 0).
uint32_t Screen_IdForName(const std::string& name);

} // namespace kit
