/*
 * Holds the application's state in one struct, reached through State(), and connects it to Qt:
 * initialization installs the run loop driver, an event filter and the handlers that turn Qt's
 * activity changes into delegate notifications and the away flag. Events pass through an optional
 * handler to their window, while actions go to a receiver searched from the key window outward.
 * Windows report when they come on or go off screen, which keeps the window list, the key window
 * and the modal stack in step. Without a QApplication, colours and the pointer position come from
 * fallbacks.
 */
#include "kit/Application.h"

#include "kit/CurrentEvent.h"

#include "kit/Document.h"
#include "kit/Event.h"
#include "kit/EventTranslator.h"
#include "kit/KeyboardFocus.h"
#include "kit/Menu.h"
#include "kit/MenuBarPeer.h"
#include "kit/KitLog.h"
#include "kit/QtEventConversion.h"
#include "kit/QtRunLoopDriver.h"
#include "kit/RunLoop.h"
#include "kit/WindowController.h"

#include <QApplication>
#include <QCursor>
#include <QPalette>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace kit {

namespace {

// One entry of the modal stack. The window is borrowed: Application_RunModalForWindow holds a
// reference for as long as its entry exists.
struct ModalRun {
    Window* window;
    long code;
};

struct ApplicationState;
ApplicationState& State();
bool IsAway();
void SetAway(bool away);

// A press or key the person gives one of this program's windows: the
// program is in use, whatever the window system's focus says.
bool IsPersonsInput(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::TabletPress || type == QEvent::KeyPress ||
           type == QEvent::TouchBegin;
}

// Watches the application for palette changes, and for the pen's
// proximity, which the toolkit tells only the application; and for the
// person's input while the floating windows are away.
class AppearanceWatcher : public QObject {
public:
    // Answers false on both paths, so watching never takes an event from its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only events on a QWindow count, so the same press passed on to a widget does not
        // schedule a second return.
        if (IsAway() && IsPersonsInput(event->type()) && qobject_cast<QWindow*>(watched))
            // After the event: a window shown meanwhile must not come
            // between the press and its view.
            QTimer::singleShot(0, [] { SetAway(false); });
        // Past this test only events sent to the application object remain; a palette event sent
        // to another object does not notify the observers again.
        if (watched != QCoreApplication::instance())
            return false;
        if (event->type() == QEvent::ApplicationPaletteChange)
            Application_NotifyAppearanceChanged();
        QtEventConversion_DeliverProximity(event);
        return false;
    }
};

struct ApplicationState {
    QApplication* qt = nullptr;
    // Another program has the keyboard: the floating windows are away.
    bool away = false;
    // While inactive with the focus on the desktop: the look, now and then,
    // whether another program took it since (no event says so).
    QTimer* focusWatch = nullptr;
    AppearanceWatcher* appearance = nullptr;
    std::vector<foundation::Ref<Window>> windows;
    // Borrowed, unlike the entries of `windows`; Application_WindowDidOrderOut clears it before
    // the list gives up its reference.
    Window* keyWindow = nullptr;
    std::vector<ModalRun> modalRuns;
    std::function<void()> appearanceObserver;
    std::vector<std::pair<uint64_t, std::function<void()>>> appearanceObservers;
    uint64_t lastAppearanceToken = 0;

    foundation::Object* delegate = nullptr;
    foundation::Ref<Menu> mainMenu;
    std::function<void(Event*)> sendEventHandler;
    std::function<std::vector<foundation::Ref<foundation::Object>>()> supplementaryResponders;
    Point lastMouseLocation;
};

ApplicationState& State()
{
    static ApplicationState state;
    return state;
}

// Kept outside ApplicationState and atomic, because it may be read from any thread while the rest
// belongs to the main thread.
std::atomic<uint32_t> pressedMouseButtons{0};

void NotifyDelegate(const char* selector)
{
    // Retained for the call, since the notification may make the delegate's owner replace and
    // release it.
    foundation::Ref<foundation::Object> delegate = foundation::RetainRef(State().delegate);
    if (delegate && delegate->RespondsToSelector(selector))
        delegate->PerformSelector(selector, nullptr);
}

uint32_t ButtonBit(const Event* event)
{
    int number = event->ButtonNumber();
    switch (event->Type()) {
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
        return 1u;
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
        return 2u;
    default:
        return number >= 2 ? 4u : 0u;
    }
}

// Each press or release changes its own bit only: with the left button held (1), pressing the
// right gives 3, and releasing the left then leaves 2.
void CountButtons(const Event* event)
{
    switch (event->Type()) {
    case EventType::LeftMouseDown:
    case EventType::RightMouseDown:
        pressedMouseButtons.fetch_or(ButtonBit(event));
        break;
    case EventType::LeftMouseUp:
    case EventType::RightMouseUp:
        pressedMouseButtons.fetch_and(~ButtonBit(event));
        break;
    default:
        break;
    }
}

bool IsAway() { return State().away; }

void SetAway(bool away)
{
    ApplicationState& state = State();
    // The signal handler, the focus timer and the person's input can all ask for the same state;
    // the windows are told only when it really changes.
    if (state.away == away)
        return;
    state.away = away;
    // Walks a copy, because a window that leaves the screen in response is erased from
    // `state.windows`. The flag is already set, so Application_IsAway gives the new value during
    // these calls.
    for (const foundation::Ref<Window>& window : std::vector<foundation::Ref<Window>>(state.windows))
        window->ApplicationActivityDidChange(away);
}

// Asked before a QApplication is made, since Qt ends the process when it cannot open a display. A
// variable that is set but empty counts as absent.
bool DisplayAvailable()
{
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

bool Application_Initialize(int& argc, char** argv)
{
    ApplicationState& state = State();
    if (state.qt)
        return true;
    // An application object made elsewhere is adopted. If it is a plain QCoreApplication the cast
    // gives null, and initialization answers false below without installing anything.
    if (QCoreApplication::instance()) {
        state.qt = qobject_cast<QApplication*>(QCoreApplication::instance());
    } else if (DisplayAvailable()) {
        state.qt = new QApplication(argc, argv);
    }
    if (!state.qt)
        return false;
    QtRunLoopDriver_Install();
    state.appearance = new AppearanceWatcher();
    state.qt->installEventFilter(state.appearance);
    MenuBarPeer_Install();
    state.focusWatch = new QTimer(state.qt);
    state.focusWatch->setInterval(500);
    // Ticks every 500 ms and stops itself once there is nothing left to wait for. If the focus
    // falls to the desktop at 0 s and another program takes it at 0.7 s, the tick at 1 s sends the
    // floating windows away.
    QObject::connect(state.focusWatch, &QTimer::timeout, [] {
        if (QGuiApplication::applicationState() == Qt::ApplicationActive || IsAway()) {
            State().focusWatch->stop();
        } else if (KeyboardFocus_IsWithAnotherProgram()) {
            State().focusWatch->stop();
            SetAway(true);
        }
    });
    // Becoming active brings the windows back before the delegate hears of it. On losing activity
    // the windows leave at once if another program already has the keyboard; otherwise the timer
    // keeps looking.
    QObject::connect(state.qt, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState now) {
        if (now == Qt::ApplicationActive) {
            State().focusWatch->stop();
            SetAway(false);
            NotifyDelegate("applicationDidBecomeActive:");
        } else if (KeyboardFocus_IsWithAnotherProgram()) {
            SetAway(true);
        } else {
            State().focusWatch->start();
        }
    });
    QObject::connect(state.qt, &QCoreApplication::aboutToQuit, []() { NotifyDelegate("applicationWillTerminate:"); });
    return true;
}

bool Application_HasDisplay() { return State().qt != nullptr; }

bool Application_IsAway() { return State().away; }

int Application_Run()
{
    if (!State().qt)
        return 1;
    return QApplication::exec();
}

void Application_Terminate()
{
    if (!State().qt)
        return;
    // Every window goes off screen now (a modal run ends with its window),
    // so that none keeps its toolkit peer past the run. Then the loops end:
    // not through the toolkit's quit, which first asks every window to
    // close, and a window's close is the person's (it may ask its document
    // and refuses meanwhile), so the run would not end.
    for (const foundation::Ref<Window>& window : std::vector<foundation::Ref<Window>>(State().windows))
        window->OrderOut();
    QCoreApplication::exit(0);
}

long Application_RunModalForWindow(Window* window)
{
    if (!window)
        return ModalResponseAbort;
    foundation::Ref<Window> keep = foundation::RetainRef(window);
    ApplicationState& state = State();
    // Pushed before the window is shown, so Application_ModalWindow already names it while it
    // comes up. The code starts as an abort and stays so unless a stop replaces it.
    state.modalRuns.push_back(ModalRun{window, ModalResponseAbort});
    WindowLevel previousLevel = window->Level();
    window->SetLevel(WindowLevel::ModalPanel);
    window->MakeKeyAndOrderFront();
    bool stopped = RunLoop_RunMode(RunLoopMode::ModalPanel);
    // Runs nest strictly: an inner run has popped its entry before control returns here, so the
    // last entry is this run's own.
    long code = state.modalRuns.back().code;
    state.modalRuns.pop_back();
    window->SetLevel(previousLevel);
    return stopped ? code : ModalResponseAbort;
}

// Reaches only the innermost run. With B running inside A, a stop with code 5 makes B answer 5 and
// leaves A running with its abort code. Outside a run it does nothing.
void Application_StopModalWithCode(long code)
{
    ApplicationState& state = State();
    if (state.modalRuns.empty())
        return;
    state.modalRuns.back().code = code;
    RunLoop_StopMode();
}

void Application_StopModal() { Application_StopModalWithCode(ModalResponseStop); }

Window* Application_ModalWindow()
{
    ApplicationState& state = State();
    return state.modalRuns.empty() ? nullptr : state.modalRuns.back().window;
}

Window* Application_KeyWindow() { return State().keyWindow; }

std::vector<foundation::Ref<Window>> Application_Windows() { return State().windows; }

uint32_t Application_CurrentModifierFlags() { return EventTranslator::Shared()->CurrentModifierFlags(); }

std::string Application_EffectiveAppearanceName()
{
    if (!State().qt)
        return "NSAppearanceNameAqua";
    QColor window = QApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255, so 128 splits it in the middle: a window grey of 50 is dark,
    // one of 239 is light.
    return window.lightness() < 128 ? "NSAppearanceNameDarkAqua" : "NSAppearanceNameAqua";
}

void Application_SetAppearanceObserver(std::function<void()> observer)
{
    State().appearanceObserver = std::move(observer);
}

uint64_t Application_AddAppearanceObserver(std::function<void()> observer)
{
    ApplicationState& state = State();
    // Incremented before use, so the first token is 1 and 0 stays free to mean no observer.
    uint64_t token = ++state.lastAppearanceToken;
    state.appearanceObservers.emplace_back(token, std::move(observer));
    return token;
}

void Application_RemoveAppearanceObserver(uint64_t token)
{
    auto& list = State().appearanceObservers;
    list.erase(std::remove_if(list.begin(), list.end(), [token](const auto& entry) { return entry.first == token; }),
               list.end());
}

void Application_NotifyAppearanceChanged()
{
    ApplicationState& state = State();
    // Copies: an observer may add or remove observers.
    std::function<void()> first = state.appearanceObserver;
    // The copy fixes who is called in this round: an observer removed by an earlier one is still
    // called, and one added now waits for the next change.
    std::vector<std::pair<uint64_t, std::function<void()>>> others = state.appearanceObservers;
    if (first)
        first();
    for (auto& entry : others) {
        if (entry.second)
            entry.second();
    }
}

Color Application_WindowBackgroundColor()
{
    if (!State().qt)
        return Color_MakeWhite(0.93);
    return Color_FromQColor(QApplication::palette().color(QPalette::Window));
}

void Application_SetDelegate(foundation::Object* delegate) { State().delegate = delegate; }

foundation::Object* Application_Delegate() { return State().delegate; }

void Application_FinishLaunching() { NotifyDelegate("applicationDidFinishLaunching:"); }

void Application_SetMainMenu(Menu* menu)
{
    ApplicationState& state = State();
    // Setting the same menu again stops here and does not disturb the menu bars.
    if (menu == state.mainMenu.Get())
        return;
    state.mainMenu = foundation::RetainRef(menu);
    MenuBarPeer_MainMenuDidChange();
}

Menu* Application_MainMenu() { return State().mainMenu.Get(); }

void Application_SendEvent(Event* event)
{
    if (!event)
        return;
    foundation::Ref<Event> keep = foundation::RetainRef(event);
    // Buttons and pointer position are updated before the handler runs, so it sees the state that
    // includes this event, and an event it drops is still counted.
    CountButtons(event);
    if (event->IsMouseEvent()) {
        if (Window* window = event->GetWindow())
            State().lastMouseLocation = window->ConvertPointToScreen(event->LocationInWindow());
    }
    // A copy, so the handler may replace or remove itself while it runs.
    std::function<void(Event*)> handler = State().sendEventHandler;
    CurrentEventScope scope(event);
    if (handler)
        handler(event);
    else
        Application_DispatchEvent(event);
}

void Application_DispatchEvent(Event* event)
{
    if (!event)
        return;
    // Retained because handling the event may close the window and drop its last other reference.
    foundation::Ref<Window> window = foundation::RetainRef(event->GetWindow());
    if (window)
        window->SendEvent(event);
}

void Application_SetSendEventHandler(std::function<void(Event*)> handler) { State().sendEventHandler = std::move(handler); }

uint32_t Application_PressedMouseButtons() { return pressedMouseButtons.load(); }

Point Application_MouseLocation()
{
    if (State().qt) {
        QPoint global = QCursor::pos();
        foundation::Ref<Screen> primary = Screen::Main();
        double height = primary ? primary->Frame().size.height : 0.0;
        // Qt measures y downward from the top of the primary screen, the platform upward from its
        // bottom: on a screen 1080 high, Qt's y of 100 becomes 980.
        return PointMake(global.x(), height - global.y());
    }
    return State().lastMouseLocation;
}

namespace {

// Null answers false, so the search below can pass a missing document or delegate without checking
// first.
bool Answers(foundation::Object* object, std::string_view action)
{
    return object && object->RespondsToSelector(action);
}

} // namespace

foundation::Object* Application_TargetForAction(std::string_view action, foundation::Object* target,
                                               foundation::Object* sender)
{
    if (action.empty())
        return nullptr;
    // A given target is final: when it does not answer the action, the responder chain is not
    // tried.
    if (target)
        return Answers(target, action) ? target : nullptr;
    ApplicationState& state = State();
    if (Window* key = state.keyWindow) {
        // Goes from the innermost view outward, so the view nearest the focus wins over the views
        // that contain it.
        for (View* view = key->FirstResponder(); view; view = view->Superview())
            if (Answers(view, action))
                return view;
        if (Answers(key, action))
            return key;
        // The window's controller and its document follow the window, so a
        // document's commands reach it while its window is key.
        if (WindowController* controller = key->GetWindowController()) {
            if (Answers(controller, action))
                return controller;
            if (Document* document = controller->GetDocument(); Answers(document, action))
                return document;
        }
    }
    // A provider replaces the delegate altogether; even when it returns an empty list, the
    // delegate is not asked.
    if (state.supplementaryResponders) {
        // The provider's answers are kept alive by their owners (document,
        // controllers) for the time of the call.
        for (const foundation::Ref<foundation::Object>& responder : state.supplementaryResponders())
            if (Answers(responder.Get(), action))
                return responder.Get();
        return nullptr;
    }
    return Answers(state.delegate, action) ? state.delegate : nullptr;
}

bool Application_SendAction(std::string_view action, foundation::Object* target, foundation::Object* sender)
{
    // Receiver and sender are both held during the call, as an action such as closing a window may
    // release either. True means a receiver was found, whatever it then did.
    foundation::Ref<foundation::Object> receiver = foundation::RetainRef(Application_TargetForAction(action, target, sender));
    if (!receiver)
        return false;
    foundation::Ref<foundation::Object> keepSender = foundation::RetainRef(sender);
    receiver->PerformSelector(action, sender);
    return true;
}

void Application_SetSupplementaryResponders(std::function<std::vector<foundation::Ref<foundation::Object>>()> provider)
{
    State().supplementaryResponders = std::move(provider);
}

void Application_WindowDidOrderFront(Window* window, bool makeKey)
{
    ApplicationState& state = State();
    auto& list = state.windows;
    // A window already listed is not added again when it is brought to the front, so its place in
    // the list stays that of its first appearance.
    if (std::none_of(list.begin(), list.end(), [window](const foundation::Ref<Window>& w) { return w.Get() == window; }))
        list.push_back(foundation::RetainRef(window));
    if (makeKey)
        state.keyWindow = window;
}

void Application_WindowDidOrderOut(Window* window)
{
    ApplicationState& state = State();
    if (state.keyWindow == window)
        state.keyWindow = nullptr;
    // A window that leaves the screen during its own innermost run ends that run with the abort
    // code, so the caller of the run is not left waiting.
    if (!state.modalRuns.empty() && state.modalRuns.back().window == window)
        Application_StopModalWithCode(ModalResponseAbort);
    // The list may hold the last reference, and this call comes from the window itself; holding
    // one here keeps it alive until the list has been updated.
    foundation::Ref<Window> keep = foundation::RetainRef(window);
    auto& list = state.windows;
    list.erase(std::remove_if(list.begin(), list.end(), [window](const foundation::Ref<Window>& w) { return w.Get() == window; }),
               list.end());
}

} // namespace kit
