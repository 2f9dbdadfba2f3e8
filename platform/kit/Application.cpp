#include "kit/Application.h"

#include "kit/EventTranslator.h"
#include "kit/KitLog.h"
#include "kit/QtEventConversion.h"
#include "kit/QtRunLoopDriver.h"
#include "kit/RunLoop.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cstdlib>

namespace kit {

namespace {

struct ModalRun {
    Window* window;
    long code;
};

// Watches the application for palette changes, and for the pen's
// proximity, which the toolkit tells only the application.
class AppearanceWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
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
    AppearanceWatcher* appearance = nullptr;
    std::vector<foundation::Ref<Window>> windows;
    Window* keyWindow = nullptr;
    std::vector<ModalRun> modalRuns;
    std::function<void()> appearanceObserver;
    std::vector<std::pair<uint64_t, std::function<void()>>> appearanceObservers;
    uint64_t lastAppearanceToken = 0;
};

ApplicationState& State()
{
    static ApplicationState state;
    return state;
}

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
    return true;
}

bool Application_HasDisplay() { return State().qt != nullptr; }

int Application_Run()
{
    if (!State().qt)
        return 1;
    return QApplication::exec();
}

void Application_Terminate()
{
    if (State().qt)
        QApplication::quit();
}

long Application_RunModalForWindow(Window* window)
{
    if (!window)
        return ModalResponseAbort;
    foundation::Ref<Window> keep = foundation::RetainRef(window);
    ApplicationState& state = State();
    state.modalRuns.push_back(ModalRun{window, ModalResponseAbort});
    WindowLevel previousLevel = window->Level();
    window->SetLevel(WindowLevel::ModalPanel);
    window->MakeKeyAndOrderFront();
    bool stopped = RunLoop_RunMode(RunLoopMode::ModalPanel);
    long code = state.modalRuns.back().code;
    state.modalRuns.pop_back();
    window->SetLevel(previousLevel);
    return stopped ? code : ModalResponseAbort;
}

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
    return window.lightness() < 128 ? "NSAppearanceNameDarkAqua" : "NSAppearanceNameAqua";
}

void Application_SetAppearanceObserver(std::function<void()> observer)
{
    State().appearanceObserver = std::move(observer);
}

uint64_t Application_AddAppearanceObserver(std::function<void()> observer)
{
    ApplicationState& state = State();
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

void Application_WindowDidOrderFront(Window* window, bool makeKey)
{
    ApplicationState& state = State();
    auto& list = state.windows;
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
    if (!state.modalRuns.empty() && state.modalRuns.back().window == window)
        Application_StopModalWithCode(ModalResponseAbort);
    foundation::Ref<Window> keep = foundation::RetainRef(window);
    auto& list = state.windows;
    list.erase(std::remove_if(list.begin(), list.end(), [window](const foundation::Ref<Window>& w) { return w.Get() == window; }),
               list.end());
}

} // namespace kit
