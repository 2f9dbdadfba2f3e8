/*
 * Describes displays in bottom-left, y-up coordinates and reads the pointer and pixels through Qt.
 * Qt geometry is flipped against the primary screen's height as it comes in, and
 * Screen_ColorAtPoint turns a global point back into the top-left coordinates that
 * Screen_CaptureRect takes. Two process-wide substitutes are consulted before Qt: the installed
 * screen list and the display source. While Qt's screens are in use, each Screens() call makes new
 * objects, so two results for one display match by Id, not by pointer.
 */
#include "kit/Screen.h"

#include "kit/Color.h"
#include "kit/Image.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cmath>

#include <new>

namespace kit {

namespace {

std::vector<foundation::Ref<Screen>>& InstalledScreens()
{
    static std::vector<foundation::Ref<Screen>> screens;
    return screens;
}

Rect RectFromQRect(const QRect& r) { return RectMake(r.x(), r.y(), r.width(), r.height()); }

} // namespace

const foundation::Class* Screen::StaticClass()
{
    static const foundation::Class type("Screen", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<Screen> Screen::Make(uint32_t id, Rect frame, Rect visibleFrame, double scale)
{
    return foundation::Ref<Screen>::Adopt(new (std::nothrow) Screen(id, frame, visibleFrame, scale > 0.0 ? scale : 1.0));
}

// The rectangle's far edge becomes its new origin: y 100 with height 50 under a 1000-high primary
// gives 1000 - 150 = 850, and 850 flips back to 100.
Rect Screen_FlipRect(Rect rect, double primaryHeight)
{
    return RectMake(rect.origin.x, primaryHeight - (rect.origin.y + rect.size.height), rect.size.width,
                    rect.size.height);
}

uint32_t Screen_IdForName(const std::string& name)
{
    // Unsigned arithmetic wraps modulo 2^32, as the hash needs. Changing a constant, or the
    // xor-then-multiply order, would change the ids of known displays.
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash ? hash : 1u;
}

foundation::Ref<Screen> Screen::ForQtScreen(QScreen* qt)
{
    if (!qt)
        return nullptr;
    QScreen* primary = QGuiApplication::primaryScreen();
    // The primary's height is used for other screens too: beside a 1080-high primary, a 1440-high
    // one at Qt y 0 starts at 1080 - 1440 = -360.
    double primaryHeight = primary ? primary->geometry().height() : qt->geometry().height();
    foundation::Ref<Screen> screen = Make(Screen_IdForName(qt->name().toStdString()),
                                          Screen_FlipRect(RectFromQRect(qt->geometry()), primaryHeight),
                                          Screen_FlipRect(RectFromQRect(qt->availableGeometry()), primaryHeight),
                                          qt->devicePixelRatio());
    if (screen)
        screen->qtScreen = qt;
    return screen;
}

std::vector<foundation::Ref<Screen>> Screen::Screens()
{
    // An installed list wins even with a display. Without a QGuiApplication, Qt's screens can't be
    // queried, so the result is empty if no list was installed.
    if (!InstalledScreens().empty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return InstalledScreens();
    std::vector<foundation::Ref<Screen>> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.push_back(ForQtScreen(primary));
    for (QScreen* qt : QGuiApplication::screens())
        if (qt != primary)
            screens.push_back(ForQtScreen(qt));
    return screens;
}

foundation::Ref<Screen> Screen::Main()
{
    std::vector<foundation::Ref<Screen>> screens = Screens();
    return screens.empty() ? nullptr : screens.front();
}

void Screen::SetScreens(std::vector<foundation::Ref<Screen>> screens) { InstalledScreens() = std::move(screens); }

foundation::Ref<Screen> Screen::ForRect(Rect rect)
{
    foundation::Ref<Screen> best;
    double bestArea = 0.0;
    for (const foundation::Ref<Screen>& screen : Screens()) {
        Rect common = RectIntersection(screen->Frame(), rect);
        double area = common.size.width * common.size.height;
        // Starting from 0 with a strict comparison, a screen that shares no area is not chosen,
        // and equal shares go to the earlier screen.
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

namespace {

bool HaveDisplay() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

double PrimaryHeight()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0.0;
}

} // namespace

ScreenDisplaySource& DisplaySource()
{
    static ScreenDisplaySource source;
    return source;
}

void Screen_SetDisplaySource(ScreenDisplaySource source) { DisplaySource() = std::move(source); }

Point Screen_PointerLocation()
{
    if (DisplaySource().pointerLocation)
        return DisplaySource().pointerLocation();
    if (!HaveDisplay())
        return Point{};
    QPoint position = QCursor::pos();
    // A point is a one-point rectangle for the flip.
    Rect flipped = Screen_FlipRect(RectMake(position.x(), position.y(), 0, 0), PrimaryHeight());
    return flipped.origin;
}

foundation::Ref<Image> Screen_CaptureRect(Screen* screen, Rect rect)
{
    if (!screen || !(rect.size.width > 0.0) || !(rect.size.height > 0.0))
        return nullptr;
    if (DisplaySource().capture)
        return DisplaySource().capture(screen, rect);
    if (!HaveDisplay() || !screen->QtScreen())
        return nullptr;
    // Bounds the values before the casts below, since converting an out-of-range double to int is
    // undefined; NaN fails these tests as well.
    constexpr double limit = 1e6;
    if (!(std::fabs(rect.origin.x) < limit && std::fabs(rect.origin.y) < limit && rect.size.width < limit &&
          rect.size.height < limit))
        return nullptr;
    // Window 0 means the whole screen. Origins round down and sizes up: x 3.7 becomes 3, width
    // 10.2 becomes 11.
    QPixmap capture = screen->QtScreen()->grabWindow(
        0, static_cast<int>(std::floor(rect.origin.x)), static_cast<int>(std::floor(rect.origin.y)),
        std::max(1, static_cast<int>(std::ceil(rect.size.width))),
        std::max(1, static_cast<int>(std::ceil(rect.size.height))));
    if (capture.isNull())
        return nullptr;
    return Image::Make(capture.toImage().convertToFormat(QImage::Format_RGBA8888_Premultiplied), rect.size);
}

bool Screen_ColorAtPoint(Point location, Color* color)
{
    if (!color)
        return false;
    std::vector<foundation::Ref<Screen>> screens = Screen::Screens();
    for (const foundation::Ref<Screen>& screen : screens) {
        Rect frame = screen->Frame();
        if (!RectContainsPoint(frame, location))
            continue;
        // Relative to the screen's top-left corner and snapped to whole points: on a 1080-high
        // screen at (0, 0), the point (10.5, 1079.5) becomes column 10, row 0.
        Rect pixel = RectMake(std::floor(location.x - frame.origin.x),
                              std::floor(RectMaxY(frame) - location.y), 1, 1);
        foundation::Ref<Image> capture = Screen_CaptureRect(screen.Get(), pixel);
        // The first screen holding the point decides; a failed capture isn't retried on another.
        if (!capture || capture->Pixels().width() < 1 || capture->Pixels().height() < 1)
            return false;
        *color = Color_FromQColor(capture->Pixels().pixelColor(0, 0));
        color->alpha = 1.0;
        return true;
    }
    return false;
}

} // namespace kit
