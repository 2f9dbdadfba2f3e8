// What a person on a Linux desktop expects of the kit's windows, seen on
// screen with the toolkit's own event paths: menus open from the keyboard,
// a sheet answers Return and Escape, windows fit the screen, floating
// palettes belong to the document window and leave while another program
// has the keyboard, pictures carry tool tips, alerts carry a suppression box, text
// in a y-up view stands upright.
#include "DisplayTest.h"

#include "kit/Alert.h"
#include "kit/BitmapContext.h"
#include "kit/Button.h"
#include "kit/Font.h"
#include "kit/GraphicsContext.h"
#include "kit/Menu.h"
#include "kit/MenuItem.h"
#include "kit/Screen.h"
#include "kit/TextField.h"
#include "kit/TextLayout.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <dlfcn.h>
#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

// The window system's key path (shortcuts first, then the focus widget), as
// the toolkit's own tests use it.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text = QString(), bool autorepeat = false, ushort count = 1);

Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    ASSERT_NE(widget->windowHandle(), nullptr);
    qt_handleKeyEvent(widget->windowHandle(), QEvent::KeyPress, key, modifiers, text);
    qt_handleKeyEvent(widget->windowHandle(), QEvent::KeyRelease, key, modifiers, text);
}

// The main menu of these tests: top-level titles as given.
Ref<Menu> MainMenuTitled(const std::vector<std::string>& titles)
{
    Ref<Menu> main = Menu::Make("Main Menu");
    for (const std::string& title : titles) {
        Ref<Menu> menu = Menu::Make(title);
        menu->AddItemWithTitle("Item of " + title, "noAction:");
        MenuItem* item = main->AddItemWithTitle(title);
        item->SetSubmenu(menu.Get());
    }
    return main;
}

class MainMenuScope {
public:
    explicit MainMenuScope(Menu* menu) { Application_SetMainMenu(menu); }
    ~MainMenuScope() { Application_SetMainMenu(nullptr); }
};

QMenuBar* BarOf(Window* window)
{
    return window->PeerWidget() ? window->PeerWidget()->findChild<QMenuBar*>() : nullptr;
}

// Another program's window on the same display: its own connection, a
// mapped window, and the keyboard's focus given to it. Through libxcb,
// loaded for the purpose (the toolkit's own connection stays untouched).
class OtherProgram {
public:
    OtherProgram()
    {
        xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!xcb)
            return;
        connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
        disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
        auto setup = reinterpret_cast<const void* (*)(void*)>(::dlsym(xcb, "xcb_get_setup"));
        auto roots = reinterpret_cast<RootsIterator (*)(const void*)>(::dlsym(xcb, "xcb_setup_roots_iterator"));
        auto generateId = reinterpret_cast<uint32_t (*)(void*)>(::dlsym(xcb, "xcb_generate_id"));
        createWindow = reinterpret_cast<CreateWindow>(::dlsym(xcb, "xcb_create_window"));
        mapWindow = reinterpret_cast<WindowCall>(::dlsym(xcb, "xcb_map_window"));
        setInputFocus = reinterpret_cast<SetInputFocus>(::dlsym(xcb, "xcb_set_input_focus"));
        flush = reinterpret_cast<int (*)(void*)>(::dlsym(xcb, "xcb_flush"));
        if (!connect || !disconnect || !setup || !roots || !generateId || !createWindow || !mapWindow ||
            !setInputFocus || !flush)
            return;
        connection = connect(nullptr, nullptr);
        if (!connection)
            return;
        RootsIterator first = roots(setup(connection));
        if (!first.data)
            return;
        window = generateId(connection);
        // xcb_screen_t: root, default colormap, white and black pixels,
        // current input masks, sizes, then the root visual at offset 32.
        const uint32_t root = first.data->root;
        const uint32_t visual = *reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(first.data) + 32);
        createWindow(connection, 0 /* copy from parent */, window, root, 10, 10, 200, 100, 0, 1 /* input output */,
                     visual, 0, nullptr);
        mapWindow(connection, window);
        flush(connection);
        ready = true;
    }
    ~OtherProgram()
    {
        if (connection)
            disconnect(connection);
        if (xcb)
            ::dlclose(xcb);
    }
    bool Ready() const { return ready; }
    void TakeTheKeyboard() { GiveTheKeyboardTo(window); }
    // What a window manager does when the person clicks a window.
    void GiveTheKeyboardTo(uint32_t target)
    {
        setInputFocus(connection, 1 /* revert to pointer root */, target, 0 /* current time */);
        flush(connection);
    }

private:
    struct ScreenHead {
        uint32_t root;
    };
    struct RootsIterator {
        const ScreenHead* data;
        int rem;
        int index;
    };
    struct Cookie {
        unsigned int sequence;
    };
    using Connect = void* (*)(const char*, int*);
    using Disconnect = void (*)(void*);
    using CreateWindow = Cookie (*)(void*, uint8_t, uint32_t, uint32_t, int16_t, int16_t, uint16_t, uint16_t,
                                    uint16_t, uint16_t, uint32_t, uint32_t, const void*);
    using WindowCall = Cookie (*)(void*, uint32_t);
    using SetInputFocus = Cookie (*)(void*, uint8_t, uint32_t, uint32_t);
    void* xcb = nullptr;
    void* connection = nullptr;
    uint32_t window = 0;
    bool ready = false;
    Connect connect = nullptr;
    Disconnect disconnect = nullptr;
    CreateWindow createWindow = nullptr;
    WindowCall mapWindow = nullptr;
    SetInputFocus setInputFocus = nullptr;
    int (*flush)(void*) = nullptr;
};

// Makes `widget`'s window the one with the keyboard, as a click on it does
// under a window manager, and waits until the program is active.
bool Activate(QWidget* widget)
{
    static OtherProgram desktop;
    if (!desktop.Ready() || !widget)
        return false;
    desktop.GiveTheKeyboardTo(static_cast<uint32_t>(widget->winId()));
    return DisplayTest_ProcessUntil([widget]() {
        return QGuiApplication::applicationState() == Qt::ApplicationActive && widget->isActiveWindow();
    });
}

TEST(DesktopExpectations, MenuTitlesCarryMnemonicsAndAltWithTheLetterOpensTheMenu)
{
    REQUIRE_DISPLAY();
    struct Case {
        std::vector<std::string> titles;
        std::vector<QString> shown;
    };
    // The first letter no earlier title took; letters of any script; a
    // title's own '&' stays a character.
    const Case cases[] = {
        {{"File", "Edit", "Layer", "Tools", "Brush", "Color", "View", "Window", "Help"},
         {"&File", "&Edit", "&Layer", "&Tools", "&Brush", "&Color", "&View", "&Window", "&Help"}},
        {{"Fichier", "Édition", "Fenêtre", "Format"}, {"&Fichier", "&Édition", "F&enêtre", "F&ormat"}},
        {{"Calque", "Couleur", "C&D"}, {"&Calque", "C&ouleur", "C&&&D"}},
    };
    for (const Case& c : cases) {
        Ref<Menu> main = MainMenuTitled(c.titles);
        MainMenuScope scope(main.Get());
        Ref<Window> window = MakeRef<Window>(RectMake(100, 100, 500, 300), WindowStyleTitled);
        window->MakeKeyAndOrderFront();
        QMenuBar* bar = BarOf(window.Get());
        ASSERT_NE(bar, nullptr);
        std::vector<QString> shown;
        for (QAction* action : bar->actions())
            shown.push_back(action->text());
        EXPECT_EQ(shown, c.shown);
        window->OrderOut();
    }

    Ref<Menu> main = MainMenuTitled({"File", "Edit"});
    MainMenuScope scope(main.Get());
    Ref<Window> window = MakeRef<Window>(RectMake(100, 100, 500, 300), WindowStyleTitled);
    window->MakeKeyAndOrderFront();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return window->PeerWidget()->isVisible(); }));
    QMenu* file = BarOf(window.Get())->actions().at(0)->menu();
    QMenu* edit = BarOf(window.Get())->actions().at(1)->menu();
    // Before any window manager gave the window the keyboard (the key still
    // reaches it): the kit opens the menu.
    PressKey(window->PeerWidget(), Qt::Key_E, Qt::AltModifier, "e");
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return edit->isVisible(); }));
    EXPECT_FALSE(file->isVisible());
    edit->close();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return !edit->isVisible(); }));
    // The active window: the toolkit's own shortcut opens it.
    if (QGuiApplication::platformName() == "xcb")
        ASSERT_TRUE(Activate(window->PeerWidget()));
    PressKey(window->PeerWidget(), Qt::Key_F, Qt::AltModifier, "f");
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return file->isVisible(); }));
    file->close();
    window->OrderOut();
}

TEST(DesktopExpectations, ASheetAnswersReturnWithItsDefaultButtonAndEscapeWithItsCancelButton)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(100, 100, 600, 400), WindowStyleTitled);
    window->MakeKeyAndOrderFront();
    struct Case {
        int key;
        QString text;
        const char* answer;
    };
    const Case cases[] = {{Qt::Key_Return, "\r", "OK"}, {Qt::Key_Enter, "\r", "OK"}, {Qt::Key_Escape, "\x1b", "Cancel"}};
    for (const Case& c : cases) {
        Ref<Window> sheet = MakeRef<Window>(RectMake(0, 0, 300, 120), WindowStyleTitled);
        Ref<TextField> field = TextField::Make(RectMake(20, 70, 120, 24));
        field->SetEditable(true);
        Ref<Button> cancel = Button::Make(RectMake(100, 16, 80, 28));
        Ref<Button> ok = Button::Make(RectMake(200, 16, 80, 28));
        ok->SetKeyEquivalent("\r");
        cancel->SetKeyEquivalent("\x1b");
        std::string answered;
        ok->SetAction([&](Button*) { answered = "OK"; });
        cancel->SetAction([&](Button*) { answered = "Cancel"; });
        for (View* view : {static_cast<View*>(field.Get()), static_cast<View*>(cancel.Get()), static_cast<View*>(ok.Get())})
            sheet->ContentView()->AddSubview(view);
        window->BeginSheet(sheet.Get(), [](long) {});
        ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return sheet->PeerWidget() && sheet->PeerWidget()->isVisible(); }));
        // Typing in the field: the key passes the field to the window.
        sheet->MakeFirstResponder(field.Get());
        PressKey(sheet->PeerWidget(), c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, c.text);
        EXPECT_EQ(answered, c.answer) << "key " << c.key;
        window->EndSheet(sheet.Get(), ModalResponseCancel);
    }
    window->OrderOut();
}

TEST(DesktopExpectations, AButtonWithAKeyEquivalentIgnoresItWithCommandOrWhileHidden)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(100, 100, 300, 200), WindowStyleTitled);
    Ref<Button> ok = Button::Make(RectMake(20, 20, 80, 28));
    ok->SetKeyEquivalent("\r");
    int clicks = 0;
    ok->SetAction([&](Button*) { ++clicks; });
    window->ContentView()->AddSubview(ok.Get());
    window->MakeKeyAndOrderFront();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return window->PeerWidget()->isVisible(); }));
    PressKey(window->PeerWidget(), Qt::Key_Return, Qt::ControlModifier, "\r");
    ok->SetHidden(true);
    PressKey(window->PeerWidget(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(clicks, 0);
    ok->SetHidden(false);
    PressKey(window->PeerWidget(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(clicks, 1);
    window->OrderOut();
}

TEST(DesktopExpectations, ATitledWindowWithItsMenuBarFitsTheScreensAvailableArea)
{
    REQUIRE_DISPLAY();
    Ref<Menu> main = MainMenuTitled({"File", "Edit"});
    MainMenuScope scope(main.Get());
    Ref<Screen> screen = Screen::Main();
    ASSERT_TRUE(screen);
    const Rect visible = screen->VisibleFrame();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // As the document window asks: the whole visible frame for its content;
    // larger than the screen; reaching out past each edge.
    const Rect asked[] = {
        visible,
        RectMake(-50, -50, visible.size.width + 400, visible.size.height + 400),
        RectMake(visible.origin.x + visible.size.width - 100, visible.origin.y + visible.size.height - 50, 400, 300),
        RectMake(visible.origin.x - 200, visible.origin.y - 200, 400, 300),
    };
    for (const Rect& frame : asked) {
        Ref<Window> window = MakeRef<Window>(frame, WindowStyleTitled | WindowStyleResizable);
        window->MakeKeyAndOrderFront();
        QWidget* widget = window->PeerWidget();
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return widget->isVisible(); }));
        QApplication::processEvents();
        const QRect outer = widget->frameGeometry();
        EXPECT_TRUE(available.contains(outer)) << "asked " << frame.origin.x << "," << frame.origin.y << " "
                                               << frame.size.width << "x" << frame.size.height << ": on screen "
                                               << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                               << outer.height();
        // The menu bar is on screen, at the window's top.
        QMenuBar* bar = BarOf(window.Get());
        ASSERT_NE(bar, nullptr);
        EXPECT_GE(bar->mapToGlobal(QPoint(0, 0)).y(), available.top());
        // The kit's frame says where the content went.
        const Rect content = window->Frame();
        EXPECT_LE(content.origin.y + content.size.height + bar->height(), visible.origin.y + visible.size.height);
        EXPECT_GE(content.origin.y, visible.origin.y);
        window->OrderOut();
    }
}

// --- Floating palettes and the program's activity ----------------------------

TEST(DesktopExpectations, FloatingPalettesAreToolWindowsOfTheDocumentWindowNotAboveOtherPrograms)
{
    REQUIRE_DISPLAY();
    Ref<Window> document = MakeRef<Window>(RectMake(100, 100, 600, 400), WindowStyleTitled);
    document->MakeKeyAndOrderFront();
    Ref<Window> palette =
        MakeRef<Window>(RectMake(120, 300, 80, 160), WindowStyleBorderless | WindowStyleNonactivatingPanel, true);
    palette->SetFloatingPanel(true);
    palette->OrderFront();
    QWidget* paletteWidget = palette->PeerWidget();
    ASSERT_NE(paletteWidget, nullptr);
    ASSERT_NE(paletteWidget->windowHandle(), nullptr);
    EXPECT_EQ(paletteWidget->windowHandle()->transientParent(), document->PeerWidget()->windowHandle());
    EXPECT_FALSE(paletteWidget->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(paletteWidget->windowFlags() & Qt::WindowType_Mask, Qt::Tool);

    // A document window that comes later owns the palettes already there.
    Ref<Window> next = MakeRef<Window>(RectMake(150, 150, 600, 400), WindowStyleTitled);
    next->MakeKeyAndOrderFront();
    EXPECT_EQ(paletteWidget->windowHandle()->transientParent(), next->PeerWidget()->windowHandle());
    EXPECT_TRUE(DisplayTest_ProcessUntil([&]() { return paletteWidget->isVisible(); }));
    next->OrderOut();
    palette->OrderOut();
    document->OrderOut();
}

// Another program's window with the keyboard puts the floating palettes
// away (the window stays visible to the program); the focus merely falling
// back to the desktop does not; the program's return, by its window or by
// a press in it, brings them back, also one ordered front meanwhile.
TEST(DesktopExpectations, FloatingPalettesLeaveOnlyWhileAnotherProgramHasTheKeyboard)
{
    REQUIRE_DISPLAY();
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "another program's window is made through X11";
    Ref<Window> document = MakeRef<Window>(RectMake(100, 100, 600, 400), WindowStyleTitled);
    document->MakeKeyAndOrderFront();
    Ref<Window> palette =
        MakeRef<Window>(RectMake(120, 300, 80, 160), WindowStyleBorderless | WindowStyleNonactivatingPanel, true);
    palette->SetFloatingPanel(true);
    palette->OrderFront();
    QWidget* paletteWidget = palette->PeerWidget();
    ASSERT_NE(paletteWidget, nullptr);
    ASSERT_TRUE(Activate(document->PeerWidget()));
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return paletteWidget->isVisible(); }));

    OtherProgram other;
    ASSERT_TRUE(other.Ready());
    other.GiveTheKeyboardTo(0);
    ASSERT_TRUE(DisplayTest_ProcessUntil([]() { return QGuiApplication::applicationState() != Qt::ApplicationActive; }));
    // A second, twice the program's look at the keyboard's owner.
    QElapsedTimer second;
    second.start();
    DisplayTest_ProcessUntil([&]() { return second.elapsed() > 1000; });
    EXPECT_TRUE(paletteWidget->isVisible()) << "away with the focus on the desktop";
    EXPECT_FALSE(Application_IsAway());

    // Taken by another program while already inactive: found all the same.
    other.TakeTheKeyboard();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return !paletteWidget->isVisible(); }));
    EXPECT_TRUE(Application_IsAway());
    EXPECT_TRUE(palette->IsVisible());
    EXPECT_TRUE(palette->IsHiddenWhileInactive());
    EXPECT_TRUE(document->PeerWidget()->isVisible());
    Ref<Window> late = MakeRef<Window>(RectMake(220, 300, 80, 160), WindowStyleBorderless, true);
    late->SetFloatingPanel(true);
    late->OrderFront();
    EXPECT_TRUE(late->IsHiddenWhileInactive());
    EXPECT_FALSE(late->PeerWidget() && late->PeerWidget()->isVisible());

    ASSERT_TRUE(Activate(document->PeerWidget()));
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return paletteWidget->isVisible(); }));
    ASSERT_NE(late->PeerWidget(), nullptr);
    EXPECT_TRUE(DisplayTest_ProcessUntil([&]() { return late->PeerWidget()->isVisible(); }));
    EXPECT_FALSE(palette->IsHiddenWhileInactive());
    late->OrderOut();

    // Away again, and back by a press in the document window, which the
    // window system did not give the keyboard.
    other.TakeTheKeyboard();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return !paletteWidget->isVisible(); }));
    QWindow* handle = document->PeerWidget()->windowHandle();
    ASSERT_NE(handle, nullptr);
    qt_handleMouseEvent(handle, QPointF(300, 200), handle->mapToGlobal(QPoint(300, 200)), Qt::LeftButton,
                        Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier, 100000);
    qt_handleMouseEvent(handle, QPointF(300, 200), handle->mapToGlobal(QPoint(300, 200)), Qt::NoButton,
                        Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier, 100060);
    EXPECT_TRUE(DisplayTest_ProcessUntil([&]() { return paletteWidget->isVisible(); }));
    EXPECT_FALSE(Application_IsAway());
    palette->OrderOut();
    document->OrderOut();
}

TEST(DesktopExpectations, AViewShowsItsToolTipWhereThePointerRests)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(100, 100, 300, 200), WindowStyleTitled);
    Ref<Button> button = Button::Make(RectMake(20, 20, 40, 40));
    button->SetToolTip("Before the window");
    window->ContentView()->AddSubview(button.Get());
    window->MakeKeyAndOrderFront();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return button->Peer() && button->Peer()->Widget()->isVisible(); }));
    struct Case {
        const char* set;
        bool shown;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"Pencil", true}, Case{"", false}}) {
        if (c.set)
            button->SetToolTip(c.set);
        QToolTip::hideText();
        ASSERT_TRUE(DisplayTest_ProcessUntil([]() { return !QToolTip::isVisible(); }));
        QWidget* widget = button->Peer()->Widget();
        const QPoint at(20, 20);
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &help);
        if (c.shown) {
            ASSERT_TRUE(DisplayTest_ProcessUntil([]() { return QToolTip::isVisible(); }));
            EXPECT_EQ(QToolTip::text().toStdString(), button->ToolTip());
        } else {
            QApplication::processEvents();
            EXPECT_FALSE(QToolTip::isVisible());
        }
    }
    QToolTip::hideText();
    window->OrderOut();
}

TEST(DesktopExpectations, AnAlertsSuppressionBoxReportsWhetherThePersonCheckedIt)
{
    REQUIRE_DISPLAY();
    for (bool check : {true, false}) {
        Ref<Alert> alert = Alert::Make();
        alert->SetMessageText("We recommend a Multiply layer");
        alert->AddButtonWithTitle("New layer");
        alert->AddButtonWithTitle("Stay Normal");
        alert->SetShowsSuppressionButton(true);
        alert->SetSuppressionButtonTitle("Remember choice");
        QString shownTitle;
        bool startedChecked = true;
        QTimer::singleShot(50, [&]() {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box || !box->isVisible() || !box->checkBox())
                    continue;
                shownTitle = box->checkBox()->text();
                startedChecked = box->checkBox()->isChecked();
                if (check)
                    box->checkBox()->click();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == "Stay Normal")
                        button->click();
            }
        });
        EXPECT_EQ(alert->RunModal(), AlertSecondButtonReturn);
        EXPECT_EQ(shownTitle, "Remember choice");
        EXPECT_FALSE(startedChecked);
        EXPECT_EQ(alert->SuppressionButtonState(), check);
    }
}

TEST(DesktopExpectations, TextDrawnIntoAYUpContextStandsUpright)
{
    REQUIRE_DISPLAY();
    // A "T": its bar is the top of the glyph. Upside down the bar would be
    // at the bottom.
    std::unique_ptr<BitmapContext> bitmap = BitmapContext::Make(80, 80);
    ASSERT_NE(bitmap, nullptr);
    bitmap->Context()->SetFillColor(Color_MakeWhite(1.0));
    bitmap->Context()->FillRect(RectMake(0, 0, 80, 80));
    TextLayout_DrawInContext(bitmap->Context(), "T", Font_System(60.0), Color_MakeWhite(0.0), RectMake(0, 0, 80, 80));
    int top = -1;
    int bottom = -1;
    auto inked = [&](int y) {
        int count = 0;
        for (int x = 0; x < 80; ++x)
            count += bitmap->PixelAt(x, y).red < 0.5 ? 1 : 0;
        return count;
    };
    for (int y = 79; y >= 0; --y) {
        if (inked(y) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0) << "nothing drawn";
    ASSERT_GT(top - bottom, 10);
    // The text box's top edge is the line's top: the glyph sits in the upper
    // part of the box.
    EXPECT_GT(top, 40);
    EXPECT_GT(inked(top - 1), 3 * inked(bottom + 1)) << "the bar is not at the top";
}

} // namespace
