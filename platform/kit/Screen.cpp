#include "kit/Screen.h"

#include <QGuiApplication>
#include <QScreen>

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

} // namespace kit
