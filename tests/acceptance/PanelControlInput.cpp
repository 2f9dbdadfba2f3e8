/*
 * Works a panel's controls as a hand would and reads back the colours that result. A finder
 * answers a kit view, WidgetOf turns it into the Qt widget on screen, and PanelInput_Drag sends
 * that widget a timed press, moves and release, while xdotool moves the real pointer and presses
 * keys. Widgets are touched in work handed to the program's thread, and an empty OnProgram call
 * after a step gives the program its turn before the next one. Places are fractions of the control
 * with y upward, but of the canvas with y downward.
 */
#include "acceptance/PanelControlInput.h"

#include "acceptance/CanvasStrokes.h"

#include "kit/View.h"
#include "kit/ViewPeer.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace acceptance {

namespace {

// The event time: a press comes a second after whatever came before (never
// a double click by accident), the moves and the release of its gesture a
// few milliseconds apart.
int Time(QEvent::Type type)
{
    // Shared by all gestures, so that times keep rising from one to the next. With the clock at
    // 5000 a first press gets 6000, its move 6008 and its release 6016; a press at clock 5200 then
    // gets 7016, not 6200.
    static QElapsedTimer clock;
    static int last = 0;
    if (!clock.isValid())
        clock.start();
    if (type == QEvent::MouseButtonPress)
        last = std::max(last + 1000, static_cast<int>(clock.elapsed()) + 1000);
    else
        last += 8;
    return last;
}

// Answers null unless the view can really take input now: not hidden itself or through an
// ancestor, given a peer, and in a window the window system has exposed.
QWidget* WidgetOf(kit::View* view)
{
    if (!view || view->IsHiddenOrHasHiddenAncestor() || !view->Peer())
        return nullptr;
    QWidget* widget = view->Peer()->Widget();
    if (!widget || !widget->isVisible() || !widget->window()->windowHandle() ||
        !widget->window()->windowHandle()->isExposed())
        return nullptr;
    return widget;
}

void Send(QWidget* widget, QPointF local, QEvent::Type type, Qt::MouseButtons buttons, Qt::MouseButton button,
          Qt::KeyboardModifiers modifiers, int time)
{
    QWidget* top = widget->window();
    QPointF inWindow = widget->mapTo(top, local);
    // The event enters at the top-level window, so its position is given in that window's
    // coordinates and on the screen; Qt then finds the receiving widget itself.
    qt_handleMouseEvent(top->windowHandle(), inWindow, top->mapToGlobal(inWindow), buttons, button, type, modifiers,
                        time);
}

// Turns y over, as Qt counts it downward: (0.25, 0.75) in a widget of 200 by 100 is the point (50,
// 25).
QPointF At(QWidget* widget, double fx, double fy) { return QPointF(fx * widget->width(), (1 - fy) * widget->height()); }

QWidget* DocumentWindow()
{
    // An OpenGL widget inside marks the document window; if several windows have one, the last
    // listed is taken.
    QWidget* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->findChild<QOpenGLWidget*>())
            found = top;
    return found;
}

QOpenGLWidget* Canvas()
{
    QWidget* window = DocumentWindow();
    QOpenGLWidget* largest = nullptr;
    if (window)
        for (QOpenGLWidget* canvas : window->findChildren<QOpenGLWidget*>())
            if (canvas->isVisible() && (!largest || canvas->width() > largest->width()))
                largest = canvas;
    return largest;
}

} // namespace

// False means the control was not shown in time; true means the gesture was sent, not that the
// control acted on it. Path points may lie outside 0 to 1 to leave the control.
bool PanelInput_Drag(User& user, const ViewFinder& find, double fx, double fy,
                     const std::vector<std::pair<double, double>>& path, double holdSeconds, Qt::MouseButton button)
{
    if (!user.WaitUntil([&] { return WidgetOf(find()) != nullptr; }, "the control to be shown"))
        return false;
    // The gesture stays with the widget pressed, as the window system keeps
    // it with the pressed window, even when the view hides meanwhile (a
    // lifted row). Its points are fixed on the screen where the control was
    // at the press (the pointer moves on the screen, not with a window that
    // the drag moves). The window system's pointer goes along (another X
    // client moves it): a drag that follows the pointer on screen reads it
    // there.
    auto pressed = std::make_shared<QPointer<QWidget>>();
    QRect start;
    user.OnProgram([&] {
        *pressed = WidgetOf(find());
        if (QWidget* widget = *pressed)
            start = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    });
    auto step = [&](double x, double y, QEvent::Type type, Qt::MouseButtons buttons) {
        // For a control at (400, 300) of 200 by 40, the place (0.5, 0.75) is the screen point
        // (500, 310).
        const QPointF global(start.x() + x * start.width(), start.y() + (1 - y) * start.height());
        if (type == QEvent::MouseMove)
            Acceptance_Command("xdotool mousemove " + std::to_string(int(global.x())) + " " +
                               std::to_string(int(global.y())));
        // Posted, not waited for: a press may open a menu that runs its own
        // loop until it is answered.
        user.Post([pressed, global, type, buttons, button] {
            // The QPointer turns null if the widget is deleted during the gesture, and the
            // remaining events are dropped. The local point is worked out at delivery, so it is
            // right even after the window has moved.
            if (QWidget* widget = *pressed)
                Send(widget, widget->mapFromGlobal(global), type, buttons,
                     type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier, Time(type));
        });
        user.OnProgram([] {});
    };
    // Only moves shift the real pointer, so this one must come before the press to bring it there.
    step(fx, fy, QEvent::MouseMove, Qt::NoButton);
    step(fx, fy, QEvent::MouseButtonPress, button);
    // The hold does not enter the event times: the next event is still stamped 8 ms after the
    // press.
    if (holdSeconds > 0) {
        // The button stays down while the program's clock runs.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(holdSeconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            user.OnProgram([] {});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    double x = fx, y = fy;
    // Each leg starts where the last one ended; from 0.2 to 0.6 the moves fall at 0.3, 0.4, 0.5
    // and 0.6.
    for (const auto& [px, py] : path) {
        // In small steps, as a hand moves.
        for (int i = 1; i <= 4; ++i)
            step(x + (px - x) * i / 4, y + (py - y) * i / 4, QEvent::MouseMove, button);
        x = px;
        y = py;
    }
    // Qt gives the buttons still down after the event, hence none here.
    step(x, y, QEvent::MouseButtonRelease, Qt::NoButton);
    return true;
}

bool PanelInput_Click(User& user, const ViewFinder& find, double fx, double fy, Qt::MouseButton button)
{
    return PanelInput_Drag(user, find, fx, fy, {}, 0, button);
}

// Must run on the program's thread. The whole window is grabbed, so backgrounds and widgets drawn
// over the control count too.
QColor PanelInput_ColourAtNow(const ViewFinder& find, double fx, double fy)
{
    QWidget* widget = WidgetOf(find());
    if (!widget)
        return QColor();
    QWidget* top = widget->window();
    QPoint point = widget->mapTo(top, At(widget, fx, fy).toPoint());
    return top->grab().toImage().pixelColor(point);
}

QColor PanelInput_ColourAt(User& user, const ViewFinder& find, double fx, double fy)
{
    return user.Observe<QColor>([&] { return PanelInput_ColourAtNow(find, fx, fy); });
}

// The key stays down until PanelInput_KeyUp, and goes to the window that has the keyboard.
void PanelInput_KeyDown(User& user, const std::string& keysym)
{
    Acceptance_Command("xdotool keydown " + keysym);
    user.OnProgram([] {});
}

void PanelInput_KeyUp(User& user, const std::string& keysym)
{
    Acceptance_Command("xdotool keyup " + keysym);
    user.OnProgram([] {});
}

void PanelInput_GiveKeyboardTo(User& user, const ViewFinder& find)
{
    unsigned long id = user.Observe<unsigned long>([&] {
        QWidget* widget = WidgetOf(find());
        return widget ? static_cast<unsigned long>(widget->window()->winId()) : 0ul;
    });
    // Zero stands for a control that is not shown; the keyboard then stays where it is.
    if (id)
        Acceptance_Command("xdotool windowfocus --sync " + std::to_string(id));
    user.OnProgram([] {});
}

void PanelInput_MovePointerToCanvas(User& user, double x, double y)
{
    QPoint global = user.Observe<QPoint>([&] {
        QOpenGLWidget* canvas = Canvas();
        return canvas ? canvas->mapToGlobal(QPoint(int(x * canvas->width()), int(y * canvas->height()))) : QPoint();
    });
    Acceptance_Command("xdotool mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y()));
    // The X server moves the pointer in its own time, so the program must see it arrive before the
    // next step.
    user.WaitUntil([global] { return (QCursor::pos() - global).manhattanLength() <= 1; }, "the pointer to move", 10);
}

int PanelInput_Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QColor PanelInput_StrokeColour(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return QColor();
    std::vector<int> r, g, b;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            QColor p = before.pixelColor(x, y), q = after.pixelColor(x, y);
            // White turned to (240, 240, 240) differs by 45 and counts; (241, 241, 241) differs by
            // 42 and is passed over.
            if (PanelInput_Distance(p, q) < 45)
                continue;
            r.push_back(q.red());
            g.push_back(q.green());
            b.push_back(q.blue());
        }
    // Too few pixels to be a stroke; this also keeps the median from an empty list.
    if (r.size() < 20)
        return QColor();
    // Unlike a mean, the median is hardly moved by a stroke's pale edges. Each channel is taken
    // alone, so the result may be a colour no single pixel has.
    auto median = [](std::vector<int>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return QColor(median(r), median(g), median(b));
}

QColor PanelInput_NextStrokeColour(User& user, double y)
{
    // Taken once the canvas is at rest, so that earlier paint is not counted as part of this
    // stroke.
    const QImage before = user.SettledCanvasImage();
    const QImage after = Acceptance_DrawStroke(user, before, Acceptance_Line(0.25, y, 0.75, y), "the stroke");
    return after.isNull() ? QColor() : PanelInput_StrokeColour(before, after);
}

} // namespace acceptance
