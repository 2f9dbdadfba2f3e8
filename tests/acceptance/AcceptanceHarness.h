// The acceptance harness: starts the program through its own start-up
// (PenolithProgram_Start, as main does) with the real engine and the built
// resources, runs its event loop on the main thread as main does, and plays a
// scenario from a second thread as a person at the screen would: choosing
// menu items through the windows' menu bars, pressing keys in the focused
// window, clicking buttons, drawing on the canvas, answering sheets, alerts
// and file panels by their buttons and fields. It observes only what a
// person sees or gets: windows, their titles and geometry, the canvas's
// pixels, the messages of alerts, files on disk.
//
// Every step reaches the program's thread through its event queue, as input
// from the window system does: an action is posted and not waited for (it
// may run a modal loop), an observation is posted and waited for (any loop
// that runs, modal or not, answers it). Waits are "until" loops with a
// generous deadline, never sleeps taken as an answer. When the program stops
// answering for a minute, the harness reports it and ends the process.
//
// Each scenario gets fresh HOME and XDG folders and its own defaults file;
// ctest runs every scenario as its own process, so each is a fresh program.
// Without a reachable display the scenarios skip.
#pragma once

#include <QImage>
#include <QKeySequence>
#include <QPointF>
#include <QRect>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;
namespace kit {
class View;
}

namespace acceptance {

// One point of a stroke on the canvas: where, as a fraction of the canvas's
// width and height from its top left, and the pen's pressure (1 for a mouse).
struct StrokePoint {
    double x;
    double y;
    double pressure = 1.0;
};

struct WindowSeen {
    QString title;
    QRect frame;     // the window's frame on screen, title bar included
    QRect geometry;  // the window's inside on screen
    QString kind;    // "document", "alert", "file panel", "sheet", "panel"
    bool active = false;
};

class User;

// The scenario's folder (fresh for each scenario, removed after it).
const std::string& Acceptance_Folder();

// Starts the program over `files`, plays `scenario` from a second thread
// while the program runs, and once the scenario returns ends the program if
// it still runs (as a session's end would: without saving). Answers the
// program's exit status. Call from a test's body on the main thread.
int Acceptance_Run(const std::vector<std::string>& files, const std::function<void(User&)>& scenario);

// True when a display can be reached; the fixture skips otherwise.
bool Acceptance_DisplayReady();

class User {
public:
    // Waits until `condition` (run on the program's thread) holds, at most
    // `seconds`; answers whether it held. A failed wait is a test failure
    // naming `what`.
    bool WaitUntil(const std::function<bool()>& condition, const std::string& what, double seconds = 60);
    // Runs `observe` on the program's thread and answers its result.
    template <typename T>
    T Observe(const std::function<T()>& observe)
    {
        T result{};
        OnProgram([&] { result = observe(); });
        return result;
    }
    // Whether the program is still running its event loop.
    bool ProgramRunning();
    // Waits for the program's run to end (its event loop returned).
    bool WaitForProgramEnd(double seconds = 60);

    // --- Menus: "File/Save...", "File/Export As/PNG Image..." (titles as
    // shown, without the key equivalents).
    // Opens each menu of the path in the menu bar of the frontmost document
    // window (as the bar does when a menu opens) and chooses the item.
    // Fails the test and answers false when an item is missing or disabled.
    bool ChooseMenuItem(const std::string& path);
    // Whether the item is there and enabled, as its menu shows it when opened.
    bool MenuItemEnabled(const std::string& path);
    // Every item of the menu bar, submenus walked, as paths.
    std::vector<std::string> MenuItemPaths();

    // --- Keys: to the window that has the keyboard focus, as the window
    // system sends them ("Ctrl+Z", "Ctrl+Shift+Z", "Return", "Escape").
    void PressKeys(const QKeySequence& keys);
    // Types the text into the focused window, one key at a time.
    void TypeText(const QString& text);

    // --- Windows.
    std::vector<WindowSeen> Windows();
    // Waits for a shown window whose title contains `title`.
    bool WaitForWindow(const QString& title, double seconds = 60);
    // The frontmost document window (the one with a menu bar and a canvas).
    bool WaitForDocumentWindow(double seconds = 60);
    // Its title as the window shows it, and as the window manager gets it
    // (read by xprop, another X client).
    QString DocumentWindowTitle();
    // The same, for use inside a WaitUntil condition (on the program's
    // thread).
    QString DocumentWindowTitleNow();
    QString DocumentWindowSystemTitle();
    int DocumentWindowCount();

    // --- Buttons: a button whose title is `title` in the topmost window
    // showing one (an alert, a sheet, a panel, a document window), clicked at
    // its centre with the mouse. Waits for the button to be shown and
    // enabled; fails the test if it never is.
    bool ClickButton(const QString& title, double seconds = 60);
    // Clicks the first button of that title if one is shown now, in one
    // step of the program (a button that goes away in between is not
    // waited for); answers whether it clicked.
    bool ClickButtonIfShown(const QString& title);
    // Whether such a button is shown now.
    bool ButtonShown(const QString& title);
    // A control that shows a picture instead of a title (a tool palette
    // button, a panel's tab): the view `find` answers on the program's
    // thread, clicked at its centre with the mouse once it is shown. Fails
    // the test if it never is.
    bool ClickView(const std::function<kit::View*()>& find, const std::string& what, double seconds = 60);

    // --- Alerts (message boxes and their sheets).
    // Waits for an alert; answers its message and informative text joined,
    // or empty when none came.
    QString WaitForAlert(double seconds = 60);
    bool AlertShown();
    // The same inside a WaitUntil condition: the message and informative
    // text joined by a line break, or empty.
    QString AlertTextNow();
    bool AlertShownNow();
    // The save-changes prompt is an alert; answers it by its button.
    bool AnswerAlert(const QString& button, double seconds = 60);

    // --- File panels (open and save): types `path` into the file-name field
    // and clicks the panel's accept button.
    bool AnswerFilePanel(const QString& path, double seconds = 60);
    bool CancelFilePanel(double seconds = 60);
    bool FilePanelShown();
    bool FilePanelShownNow();
    // The front document window's menu bar on screen (inside a WaitUntil or
    // OnProgram); empty without one.
    QRect MenuBarGeometryNow();
    // The folder the panel shows and the name it proposes.
    QString FilePanelFolder();
    QString FilePanelName();

    // --- The new-document sheet: its OK button.
    bool AcceptNewDocumentSheet(double seconds = 60);

    // --- The welcome cards shown at the first launches: their Close button.
    bool CloseWelcomeCards(double seconds = 60);
    // The first launch as a person meets it: OK in the new-document sheet,
    // the welcome cards closed, the canvas showing its paper.
    bool StartWithNewDocument();

    // --- The canvas of the frontmost document window.
    bool WaitForCanvas(double seconds = 60);
    // The canvas as drawn now (its framebuffer read back).
    QImage CanvasImage();
    // The same inside a WaitUntil condition.
    QImage CanvasImageNow();
    // Waits until the canvas shows something other than `before` (at least
    // `pixels` pixels differ in the canvas's middle area); answers the image.
    QImage WaitForCanvasChange(const QImage& before, const std::string& what, int pixels = 20);
    // Waits until the canvas shows exactly `expected` (and stays so across
    // two reads); answers whether it did.
    bool WaitForCanvasEqual(const QImage& expected, const std::string& what);
    // Waits until two reads of the canvas agree (nothing is still being
    // drawn); answers the image.
    QImage SettledCanvasImage();
    void DrawMouseStroke(const std::vector<StrokePoint>& points);
    void DrawTabletStroke(const std::vector<StrokePoint>& points);

    // --- The process, as a session's end: SIGTERM.
    void SendTerminate();

    // Posts `action` to the program's thread without waiting for it (it may
    // run a modal loop). Harness use; scenarios act through the above.
    void Post(std::function<void()> action);
    // Runs `work` on the program's thread and waits for it.
    void OnProgram(const std::function<void()>& work);

private:
    // Waits until the program has handled what was posted before; quiet
    // when the program ended meanwhile (the action may have ended it).
    void Sync();
    void RunOnProgram(const std::function<void()>& work, bool mustRun);
    bool TriggerMenuItem(const std::string& path, bool trigger, bool* enabled);

    // --- media: a stroke whose pen rests on the way.
public:
    // Draws a mouse stroke through `points` and, having reached the point at
    // `restAt`, holds the button down there without moving for `restMs`
    // milliseconds of real time (the program runs on meanwhile) before going
    // on.
    void DrawMouseStrokeWithRest(const std::vector<StrokePoint>& points, size_t restAt, int restMs);

public:
    // --- toolrows: modifier keys held, pointer moves, the mouse wheel.
    // A stroke on the canvas with `modifiers` held (Qt::AltModifier is the
    // Option key): the keys go down before the press and up after the
    // release, as a hand does it.
    void DrawMouseStrokeHolding(Qt::KeyboardModifiers modifiers, const std::vector<StrokePoint>& points);
    // A click on a view (as ClickView) with `modifiers` held.
    bool ClickViewHolding(Qt::KeyboardModifiers modifiers, const std::function<kit::View*()>& find,
                          const std::string& what, double seconds = 60);
    // The pointer moved over the canvas with no button down, along `points`.
    void MovePointer(const std::vector<StrokePoint>& points);
    // The mouse wheel turned by `notches` (positive: away from the person,
    // which scrolls up) with the pointer at `at` on the canvas, or over the
    // centre of the view `find` answers. Sent as a Linux mouse sends it: an
    // angle of 120 per notch, no pixel delta and no gesture phase.
    void TurnWheel(StrokePoint at, int notches, Qt::Orientation orientation = Qt::Vertical);
    bool TurnWheelOver(const std::function<kit::View*()>& find, int notches, const std::string& what,
                       double seconds = 60);
};

// Pixels that differ between two images of the same size (in the area
// inset by `margin` from each edge).
int Acceptance_DifferentPixels(const QImage& a, const QImage& b, int margin = 0);
// Runs a program (python3 with Pillow, ImageMagick...) and answers its
// standard output; `status` gets its exit status.
std::string Acceptance_Command(const std::string& command, int* status = nullptr);
// Runs `script` with Debian's Python (/usr/bin/python3 -c, the script in
// single quotes) and answers its standard output without the trailing line
// break, or "python failed: " and that output when it failed.
std::string Acceptance_Python(const std::string& script);

// A straight horizontal stroke across the middle of the canvas.
std::vector<StrokePoint> Acceptance_Line(double x0, double y0, double x1, double y1, int steps = 40,
                                         double pressure = 1.0);

} // namespace acceptance
