#include "kit/Screen.h"

#include "kit/Color.h"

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

Rect Screen_FlipRect(Rect rect, double primaryHeight)
{
    return RectMake(rect.origin.x, primaryHeight - (rect.origin.y + rect.size.height), rect.size.width,
                    rect.size.height);
}

uint32_t Screen_IdForName(const std::string& name)
{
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

Point Screen_PointerLocation()
{
    if (!HaveDisplay())
        return Point{};
    QPoint position = QCursor::pos();
    // A point is a one-point rectangle for the flip.
    Rect flipped = Screen_FlipRect(RectMake(position.x(), position.y(), 0, 0), PrimaryHeight());
    return flipped.origin;
}

bool Screen_ColorAtPoint(Point location, Color* color)
{
    if (!HaveDisplay() || !color)
        return false;
    Rect top = Screen_FlipRect(RectMake(location.x, location.y, 0, 0), PrimaryHeight());
    QPoint global(static_cast<int>(std::floor(top.origin.x)), static_cast<int>(std::floor(top.origin.y)));
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        return false;
    QPoint local = global - screen->geometry().topLeft();
    QPixmap capture = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    if (capture.isNull())
        return false;
    QImage pixel = capture.toImage();
    if (pixel.isNull() || pixel.width() < 1 || pixel.height() < 1)
        return false;
    *color = Color_FromQColor(pixel.pixelColor(0, 0));
    color->alpha = 1.0;
    return true;
}

} // namespace kit
