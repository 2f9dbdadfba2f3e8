// What the palette scenarios look at: the floating palette windows on
// screen (run on the program's thread: the colour palette, the layer panel),
// the colour palette's strip and its swatches as shown, a click on a window as
// the mouse gives it, and the colour of a stroke drawn on the canvas.
#pragma once

#include "acceptance/AcceptanceHarness.h"
#include "acceptance/CanvasStrokes.h"

#include <QApplication>
#include <QColor>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace acceptance::palettes {

// A floating palette on screen: a tool window without a menu bar, larger
// than a tooltip.
inline bool IsPaletteWindow(QWidget* top)
{
    return top->isVisible() && top->isWindow() && !qobject_cast<QMenu*>(top) && !top->findChild<QMenuBar*>() &&
           (top->windowFlags() & Qt::WindowType_Mask) == Qt::Tool && top->width() > 20 && top->height() > 20;
}

inline std::vector<QWidget*> PaletteWindowsNow()
{
    std::vector<QWidget*> found;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (IsPaletteWindow(top))
            found.push_back(top);
    return found;
}

// The palette frames on screen, left to right (top to bottom for equal x).
inline std::vector<QRect> PaletteFrames(User& user)
{
    std::vector<QRect> frames = user.Observe<std::vector<QRect>>([] {
        std::vector<QRect> seen;
        for (QWidget* top : PaletteWindowsNow())
            seen.push_back(top->geometry());
        return seen;
    });
    std::sort(frames.begin(), frames.end(),
              [](const QRect& a, const QRect& b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    return frames;
}

// The colour palette: the rightmost palette window, a strip at the screen's
// right edge.
inline QWidget* ColorPaletteWindow()
{
    QWidget* found = nullptr;
    for (QWidget* top : PaletteWindowsNow())
        if (!found || top->geometry().x() > found->geometry().x())
            found = top;
    return found;
}

// The layer panel: the widest palette at the right half of the screen (the
// colour mixer and palette are narrow strips).
inline QWidget* LayerPanelWindow()
{
    QWidget* found = nullptr;
    for (QWidget* top : PaletteWindowsNow())
        if (top->width() >= 100 && top->geometry().x() > 640 && (!found || top->width() > found->width()))
            found = top;
    return found;
}

// The centre of swatch `row` of the strip, in the window's coordinates: 40
// points a swatch, below the 40 points of the close button.
inline QPoint SwatchPoint(QSize strip, int row) { return QPoint(strip.width() / 2, 60 + 40 * row); }

// The colours the strip shows at its first `rows` swatches.
inline std::vector<QColor> SwatchColours(User& user, int rows)
{
    return user.Observe<std::vector<QColor>>([rows] {
        std::vector<QColor> colours;
        QWidget* palette = ColorPaletteWindow();
        if (!palette)
            return colours;
        const QImage shown = palette->grab().toImage();
        for (int row = 0; row < rows; ++row)
            colours.push_back(shown.pixelColor(SwatchPoint(palette->size(), row)));
        return colours;
    });
}

// A mouse click at `point` (window coordinates) of the window `find` answers.
inline void ClickWindow(User& user, const std::function<QWidget*()>& find, QPoint point)
{
    user.Post([find, point] {
        QWidget* window = find();
        if (window && window->windowHandle())
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    });
    user.OnProgram([] {});
}

// A press at `from`, a drag through `steps` moves to `to` and a release
// there, each on its own turn of the program's loop, as a hand moves.
inline void DragInWindow(User& user, const std::function<QWidget*()>& find, QPoint from, QPoint to, int steps = 12)
{
    auto send = [&](std::function<void(QWindow*)> event) {
        user.Post([find, event] {
            QWidget* window = find();
            if (window && window->windowHandle())
                event(window->windowHandle());
        });
        user.OnProgram([] {});
    };
    send([from](QWindow* w) { QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from); });
    for (int i = 1; i <= steps; ++i) {
        QPoint at = from + (to - from) * i / steps;
        send([at](QWindow* w) { QTest::mouseMove(w, at); });
    }
    send([to](QWindow* w) { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to); });
}

// The check mark the menu shows beside the item at `path` once its menus
// have been opened (MenuItemEnabled opens them, as a look at the menu does).
inline bool CheckMarkShown(User& user, const std::string& path)
{
    if (!user.MenuItemEnabled(path))
        return false;
    const QStringList parts = QString::fromStdString(path).split('/');
    return user.Observe<bool>([parts] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QMenuBar* bar = top->isVisible() ? top->findChild<QMenuBar*>() : nullptr;
            if (!bar)
                continue;
            QList<QAction*> actions = bar->actions();
            QAction* found = nullptr;
            for (const QString& part : parts) {
                found = nullptr;
                for (QAction* action : actions)
                    if (action->text().remove('&').section('\t', 0, 0) == part)
                        found = action;
                if (!found)
                    break;
                if (found->menu())
                    actions = found->menu()->actions();
            }
            if (found)
                return found->isCheckable() && found->isChecked();
        }
        return false;
    });
}

inline int ColourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

inline double HueDistance(const QColor& a, const QColor& b)
{
    double d = std::fabs(a.hsvHueF() - b.hsvHueF());
    return std::min(d, 1.0 - d);
}

// The mean colour of the pixels of `region` (the whole picture when it is
// empty) that differ from the paper by more than `tolerance`; invalid when
// none do.
inline QColor MeanColourBeyond(const QImage& paper, const QImage& painted, int tolerance, QRect region = QRect())
{
    if (region.isEmpty())
        region = painted.rect();
    region &= painted.rect();
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            QColor q = painted.pixelColor(x, y);
            if (ColourDistance(paper.pixelColor(x, y), q) <= tolerance)
                continue;
            r += q.red();
            g += q.green();
            b += q.blue();
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// The mean colour of the pixels a stroke changed by more than a little.
inline QColor StrokeColour(const QImage& paper, const QImage& painted) { return MeanColourBeyond(paper, painted, 44); }

// Draws a stroke across the canvas at height `y` and answers its colour
// (invalid when it drew nothing).
inline QColor NextStrokeColour(User& user, double y)
{
    const QImage before = user.SettledCanvasImage();
    const QImage after = Acceptance_DrawStroke(user, before, Acceptance_Line(0.25, y, 0.75, y), "the stroke");
    return after.isNull() ? QColor() : StrokeColour(before, after);
}

// Whether a stroke's colour is the swatch's: the same hue for a vivid
// colour, about the same brightness for a grey (a stroke's texture lets
// some paper through).
inline bool StrokeHasColour(const QColor& stroke, const QColor& swatch)
{
    if (!stroke.isValid())
        return false;
    if (swatch.hsvSaturationF() > 0.3)
        return HueDistance(stroke, swatch) < 0.06;
    return std::abs(stroke.value() - swatch.value()) < 60;
}

} // namespace acceptance::palettes
