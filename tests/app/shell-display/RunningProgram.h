// The program as a user has it, for the display tests of the tools: started
// through its real start-up (PenolithShell_Launch) with a fresh set of user
// defaults, its new-document sheet answered with OK, and then driven only
// through what a user reaches: clicks at the centre of a view of a window,
// strokes of the mouse on the canvas, menu items as the menu bar triggers
// them, keys to the focused widget. What the user sees is read back from the
// canvas's framebuffer. The help pages that open on the way are closed by
// their Close button.
// The engine's GL header (libepoxy) must come before any of Qt's.
#pragma once

#include "support/WrapperEngineTest.h"

#include "platform/kit-display/DisplayTest.h"

#include "NewDocumentSheetAnswer.h"

#include "canvas/PenolithView.h"
#include "documents/document/PenolithDocument.h"
#include "panels/tools/PenolithPaletteToolButton.h"
#include "shell/PenolithHelpButton.h"
#include "shell/PenolithHelpView.h"
#include "shell/PenolithShell.h"
#include "shell/PenolithViewController.h"

#include "PenolithEngine.h"

#include "foundation/UserDefaults.h"
#include "kit/Button.h"
#include "kit/DocumentController.h"
#include "kit/RunLoop.h"
#include "kit/View.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class RunningProgram {
public:
    RunningProgram()
    {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        char pattern[] = "/tmp/penolith-program-XXXXXX";
        if (::mkdtemp(pattern))
            folder = pattern;
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
    }
    ~RunningProgram()
    {
        PenolithShell_Shutdown();
        foundation::UserDefaults::UseStandardFile("");
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Starts the program and waits for the first document's canvas to be
    // ready; false when it did not come.
    bool Launch()
    {
        foundation::Ref<kit::Timer> answer = NewDocumentSheetAnswer_Schedule(1);
        if (!PenolithShell_Launch())
            return false;
        kit::DocumentController* controller = kit::DocumentController::Shared();
        if (!DisplayTest_ProcessUntil([&] {
                document = foundation::As<PenolithDocument>(controller->CurrentDocument());
                viewController = document && !document->WindowControllers().empty()
                                     ? PenolithViewController_OfWindowController(
                                           document->WindowControllers().front().Get())
                                     : nullptr;
                canvas = viewController ? viewController->penolithView() : nullptr;
                return canvas && canvas->isReady() && canvas->Context() && canvas->GetWindow() &&
                       canvas->GetWindow()->IsVisible();
            }))
            return false;
        Settle();
        CloseHelp();
        return true;
    }

    kit::Window* Window() const { return canvas ? canvas->GetWindow() : nullptr; }
    QOpenGLWidget* CanvasWidget() const { return static_cast<QOpenGLWidget*>(canvas->Peer()->Widget()); }

    // Lets the run loop and the engine finish what the last input started.
    void Settle(double seconds = 0.1)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            QCoreApplication::processEvents();
            kit::RunLoop_RunFor(0.01);
        } while (std::chrono::steady_clock::now() < until);
    }

    // Closes the help pages on screen with their Close button, waiting a
    // little for pages that are about to open.
    void CloseHelp()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
        while (!PenolithHelpView::isDisplayed() && std::chrono::steady_clock::now() < until)
            Settle(0.02);
        for (int round = 0; round < 4 && PenolithHelpView::isDisplayed(); ++round) {
            PenolithHelpView* help = PenolithHelpView::currentHelpView();
            kit::View* close = help ? help->closeButton() : nullptr;
            if (!close || !close->GetWindow())
                return;
            Click(close);
            DisplayTest_ProcessUntil([] { return !PenolithHelpView::isDisplayed(); });
            Settle(0.05);
        }
    }

    // The tool palette's buttons, in the palette's order.
    std::vector<PenolithPaletteToolButton*> ToolButtons() const
    {
        std::vector<PenolithPaletteToolButton*> buttons;
        for (const foundation::Ref<kit::View>& subview : viewController->toolColumn()->Subviews())
            if (auto* button = foundation::As<PenolithPaletteToolButton>(subview.Get()))
                buttons.push_back(button);
        return buttons;
    }
    PenolithPaletteToolButton* ToolButton(const std::string& tool) const
    {
        for (PenolithPaletteToolButton* button : ToolButtons())
            if (button->toolName() == tool)
                return button;
        return nullptr;
    }
    // Chooses a tool by its palette button, and closes the help it opens.
    bool ChooseTool(const std::string& tool)
    {
        PenolithPaletteToolButton* button = ToolButton(tool);
        if (!button)
            return false;
        Click(button);
        Settle();
        CloseHelp();
        return true;
    }

    // The views of a class under a view, in drawing order.
    template <class T>
    static void CollectViews(kit::View* root, std::vector<T*>* found)
    {
        if (!root)
            return;
        if (T* view = foundation::As<T>(root))
            found->push_back(view);
        for (const foundation::Ref<kit::View>& subview : root->Subviews())
            CollectViews(subview.Get(), found);
    }
    template <class T>
    static std::vector<T*> ViewsOf(kit::ViewController* controller)
    {
        std::vector<T*> found;
        if (controller)
            CollectViews(controller->GetView(), &found);
        return found;
    }

    static kit::Button* ButtonTitled(kit::View* root, const std::string& title)
    {
        if (!root)
            return nullptr;
        if (auto* button = foundation::As<kit::Button>(root); button && button->Title() == title && !root->IsHidden())
            return button;
        for (const foundation::Ref<kit::View>& subview : root->Subviews())
            if (kit::Button* found = ButtonTitled(subview.Get(), title))
                return found;
        return nullptr;
    }

    // A press and release at a point of a window (points, y up), sent to
    // the widget under it as the window system sends it.
    static void ClickInWindow(kit::Window* window, kit::Point point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* content = window->ContentPeerWidget();
        QPointF at(point.x, content->height() - point.y);
        QWidget* target = content->childAt(at.toPoint());
        if (!target)
            target = content;
        QPointF local = target->mapFrom(content, at);
        QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                          modifiers);
        QCoreApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();
    }
    static void Click(kit::View* view)
    {
        kit::Rect bounds = view->Bounds();
        kit::Point centre = view->ConvertPointToView(
            kit::PointMake(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2), nullptr);
        ClickInWindow(view->GetWindow(), centre);
    }

    // A mouse event on the canvas's widget at a widget point (y down).
    void CanvasMouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QOpenGLWidget* widget = CanvasWidget();
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
        QCoreApplication::sendEvent(widget, &event);
        QCoreApplication::processEvents();
    }
    // A drag along the points (widget points, y down), a move every frame.
    void Drag(const std::vector<QPointF>& points, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (points.empty())
            return;
        CanvasMouse(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, modifiers);
        for (size_t i = 1; i < points.size(); ++i) {
            // A move every 20 points or so: each frame of the software
            // renderer draws the whole screen.
            QPointF from = points[i - 1], to = points[i];
            const int steps = std::max(2, static_cast<int>(std::hypot(to.x() - from.x(), to.y() - from.y()) / 20));
            for (int step = 1; step <= steps; ++step) {
                CanvasMouse(QEvent::MouseMove, from + (to - from) * (step / double(steps)), Qt::LeftButton, modifiers);
                kit::RunLoop_RunFor(1.0 / 120.0);
            }
        }
        CanvasMouse(QEvent::MouseButtonRelease, points.back(), Qt::NoButton, modifiers);
        Settle();
    }

    // The canvas as it stands on screen, once the engine has run its work.
    QImage Screen()
    {
        Settle(0.05);
        canvas->PerformWithContext([] { PEFlushAllEvents(); });
        return CanvasWidget()->grabFramebuffer();
    }

    // Triggers the menu item of the window's menu bar (opened first, so it
    // is validated as the user would see it); false when it is missing or
    // disabled.
    bool Menu(const QString& title, const QString& item)
    {
        QAction* action = MenuAction(title, item);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        Settle();
        return true;
    }
    QAction* MenuAction(const QString& title, const QString& item)
    {
        QMenuBar* bar = Window()->PeerWidget()->findChild<QMenuBar*>();
        if (!bar)
            return nullptr;
        for (QAction* menuAction : bar->actions()) {
            // Menu titles carry their mnemonic's "&".
            if (QString(menuAction->text()).remove('&') != title || !menuAction->menu())
                continue;
            emit menuAction->menu()->aboutToShow();
            for (QAction* action : menuAction->menu()->actions())
                if (action->text() == item || action->text().startsWith(item + "\t"))
                    return action;
        }
        return nullptr;
    }

    // Keys to the widget that has the keyboard focus.
    static void Type(const QString& text)
    {
        for (QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return;
            int key = c.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(focus, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(focus, &release);
        }
        QCoreApplication::processEvents();
    }

    std::string folder;
    PenolithDocument* document = nullptr;
    PenolithViewController* viewController = nullptr;
    PenolithView* canvas = nullptr;
};
