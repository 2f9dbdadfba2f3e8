/*
 * Feeds hand-made toolkit events to the widgets behind kit views and checks what reaches the kit:
 * event kinds, coordinates, keys, cursors, frames and drops; further tests cover screens, modal
 * runs and the appearance. The fixture shows a 300 by 200 window with one recording view, and its
 * event tests call sendEvent on that view's widget, then read what the view kept. sendEvent
 * delivers before it returns, so those results can be read at once, while results that need the
 * window system or the run loop are pumped for. The kit counts y up from the bottom, the toolkit
 * down from the top, so expected positions are turned over.
 */
#include "DisplayTest.h"

#include "kit/Application.h"
#include "kit/Color.h"
#include "kit/Cursor.h"
#include "kit/DraggingInfo.h"
#include "kit/Image.h"
#include "kit/GraphicsContext.h"
#include "kit/Event.h"
#include "kit/QtEventConversion.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include "foundation/Object.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QPalette>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>

#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// Every recorded call adds one name and one event, so names[i] and events[i] describe the same
// call. Tests compare the whole list of names, which catches an extra or doubled event as well as
// a lost one.
class Recorder : public View {
public:
    using View::View;
    // Lets the held-space test make this view the first responder.
    bool AcceptsFirstResponder() override { return true; }
    void MouseDown(Event* e) override { Keep("down", e); }
    void MouseDragged(Event* e) override { Keep("dragged", e); }
    void MouseUp(Event* e) override { Keep("up", e); }
    void MouseEntered(Event* e) override { Keep("entered", e); }
    void KeyDown(Event* e) override { Keep(e->IsARepeat() ? "key repeat" : "key", e); }
    void KeyUp(Event* e) override { Keep("keyup", e); }
    void FlagsChanged(Event* e) override { Keep("flags", e); }
    void ResetCursorRects() override
    {
        // The cursor is null until a test sets one, so in the other tests the view adds no cursor
        // rectangle.
        if (cursor)
            AddCursorRect(Bounds(), cursor.Get());
    }
    void Keep(const char* what, Event* e)
    {
        names.push_back(what);
        // Holding a reference keeps the event readable after the handler has returned, when the
        // tests look at it.
        events.push_back(foundation::RetainRef(e));
    }
    std::vector<std::string> names;
    std::vector<Ref<Event>> events;
    Ref<Cursor> cursor;
};

class PeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a display, window and view stay null. Each test therefore starts with
        // REQUIRE_DISPLAY before it touches them, and TearDown checks the window first.
        if (!DisplayTest_Ready())
            return;
        window = MakeRef<Window>(RectMake(100, 100, 300, 200), WindowStyleTitled);
        view = MakeRef<Recorder>(RectMake(10, 20, 50, 40));
        window->ContentView()->AddSubview(view.Get());
        window->MakeKeyAndOrderFront();
        // Widget() follows the peer without a check, so the tests rely on this wait having seen
        // both a peer and a visible widget.
        DisplayTest_ProcessUntil([&]() { return view->Peer() && view->Peer()->Widget()->isVisible(); });
    }
    void TearDown() override
    {
        if (window)
            window->OrderOut();
    }
    QWidget* Widget() const { return view->Peer()->Widget(); }

    Ref<Window> window;
    Ref<Recorder> view;
};

} // namespace

TEST_F(PeerTest, ViewsArePlacedWithTheirYTurnedForTheToolkit)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(view->Peer());
    // The view's top edge is at 20 + 40 = 60 in the kit, which is 200 - 60 = 140 down from the top
    // for the toolkit. At origin 0 the top edge is at 40, so y becomes 200 - 40 = 160. Moving and
    // hiding are expected to reach the widget at once, with no pumping.
    EXPECT_EQ(Widget()->geometry(), QRect(10, 200 - 60, 50, 40));
    view->SetFrameOrigin(PointMake(0, 0)); // the bottom left corner
    EXPECT_EQ(Widget()->geometry(), QRect(0, 160, 50, 40));
    view->SetHidden(true);
    EXPECT_FALSE(Widget()->isVisible());
}

TEST_F(PeerTest, MouseEventsArriveInWindowCoordinatesWithYUp)
{
    REQUIRE_DISPLAY();
    QPointF local(5, 10);
    QPointF global = Widget()->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The buttons argument is the state after the event, so the release names the left button as
    // its cause but holds none.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &press);
    QCoreApplication::sendEvent(Widget(), &release);
    ASSERT_EQ(view->names, (std::vector<std::string>{"down", "up"}));
    Point location = view->events[0]->LocationInWindow();
    // The widget starts at x 10 in the window, so local x 5 gives 15.
    EXPECT_DOUBLE_EQ(location.x, 15);
    EXPECT_DOUBLE_EQ(location.y, 50); // 200 - (140 + 10)
    // A null view means window coordinates. The view's bottom is at 20, so 50 - 20 = 30, which
    // matches 10 down from the top of a view 40 high.
    Point inView = view->ConvertPointFromView(location, nullptr);
    EXPECT_DOUBLE_EQ(inView.y, 30);
    EXPECT_EQ(view->events[0]->Subtype(), EventSubtype::MouseEvent);
    EXPECT_EQ(view->events[0]->GetWindow(), window.Get());
}

TEST_F(PeerTest, APenPressIsDeliveredOnceWithPressure)
{
    REQUIRE_DISPLAY();
    QPointingDevice stylus("test stylus", 4242, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                           QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
                               QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt,
                           1, 3);
    QPointF local(20, 20);
    QPointF global = Widget()->mapToGlobal(local);
    QTabletEvent press(QEvent::TabletPress, &stylus, local, global, 0.6, 12, -6, 0, 0, 0, Qt::NoModifier,
                       Qt::LeftButton, Qt::LeftButton);
    // The toolkit can follow a tablet event with a mouse event made from it. This copy carries the
    // same stylus and the synthesized mark, and it must not give the view a second "down".
    QMouseEvent copy(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                     Qt::MouseEventSynthesizedByQt, &stylus);
    QTabletEvent release(QEvent::TabletRelease, &stylus, local, global, 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                         Qt::LeftButton, Qt::NoButton);
    QCoreApplication::sendEvent(Widget(), &press);
    QCoreApplication::sendEvent(Widget(), &copy);
    QCoreApplication::sendEvent(Widget(), &release);
    ASSERT_EQ(view->names, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(view->events[0]->Subtype(), EventSubtype::TabletPoint);
    EXPECT_FLOAT_EQ(view->events[0]->Pressure(), 0.6f);
    // The toolkit takes tilt in degrees and the kit gives it as a fraction of 60: 12 / 60 = 0.2
    // and -6 / 60 = -0.1. The sign of y is kept.
    EXPECT_DOUBLE_EQ(view->events[0]->Tilt().x, 0.2);
    EXPECT_DOUBLE_EQ(view->events[0]->Tilt().y, -0.1);
}

// The toolkit tells only the application object that the pen came near the
// tablet or left it; the kit still hears of it: a view entered while the pen
// is near is entered by the pen, and a pen that leaves while down (its
// release gone astray) no longer holds the mouse back.
TEST_F(PeerTest, ThePensProximityIsHeardThroughTheApplication)
{
    REQUIRE_DISPLAY();
    QPointingDevice stylus("test stylus", 4243, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                           QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    auto proximity = [&](QEvent::Type type) {
        QTabletEvent event(type, &stylus, QPointF(), QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton,
                           Qt::NoButton);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    };
    QPointF local(20, 20);
    QPointF global = Widget()->mapToGlobal(local);
    // The enter event names no stylus, so whether the view is told of a pen or a mouse depends on
    // the proximity heard before it.
    auto enter = [&] {
        QEnterEvent event(local, local, global);
        QCoreApplication::sendEvent(Widget(), &event);
    };
    proximity(QEvent::TabletEnterProximity);
    enter();
    QTabletEvent press(QEvent::TabletPress, &stylus, local, global, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::sendEvent(Widget(), &press);
    EXPECT_TRUE(EventTranslator::Shared()->PenIsDown());
    // No tablet release is sent before this, so the leave alone has to clear the pen's down state.
    proximity(QEvent::TabletLeaveProximity);
    EXPECT_FALSE(EventTranslator::Shared()->PenIsDown());
    enter();
    QMouseEvent mousePress(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent mouseRelease(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                             Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &mousePress);
    QCoreApplication::sendEvent(Widget(), &mouseRelease);

    // The pen's "down" has no "up": its leaving ends the pen state but sends the view no release.
    // The later mouse press and release both arrive, and the subtypes below change from pen to
    // mouse at the second "entered".
    ASSERT_EQ(view->names, (std::vector<std::string>{"entered", "down", "entered", "down", "up"}));
    EXPECT_EQ(view->events[0]->Subtype(), EventSubtype::TabletPoint);
    EXPECT_EQ(view->events[1]->Subtype(), EventSubtype::TabletPoint);
    EXPECT_EQ(view->events[2]->Subtype(), EventSubtype::MouseEvent);
    EXPECT_EQ(view->events[3]->Subtype(), EventSubtype::MouseEvent);
}

TEST_F(PeerTest, AHeldSpaceRepeatsItsKeyDownAndReleasesOnce)
{
    REQUIRE_DISPLAY();
    // Keys go to the first responder, so the recording view has to be it before any are sent.
    window->MakeFirstResponder(view.Get());
    // The toolkit reports a held key as pairs of release and press marked as auto-repeat. The
    // marked release, second in the list, must be dropped and the marked press must become a
    // repeat, so six toolkit events give five names.
    QKeyEvent events[] = {
        QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", false),
        QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true),
        QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true),
        QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", false),
        QKeyEvent(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier),
        QKeyEvent(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier),
    };
    for (QKeyEvent& event : events)
        QCoreApplication::sendEvent(Widget(), &event);
    ASSERT_EQ(view->names, (std::vector<std::string>{"key", "key repeat", "keyup", "flags", "flags"}));
    EXPECT_EQ(view->events[0]->CharactersIgnoringModifiers(), " ");
    // The flags must count the modifier key that is itself changing. The Control press carries no
    // modifiers yet must give Command, and its release still carries Control yet must give none.
    EXPECT_EQ(view->events[3]->ModifierFlags(), EventModifierFlagCommand);
    EXPECT_EQ(view->events[4]->ModifierFlags(), 0u);
}

TEST(QtEventConversion, KeysGiveThePlatformsCharacters)
{
    // The text is what the toolkit puts in the event, the last two fields are what the kit should
    // make of it. Return and keypad Enter both carry "\r", so the key code has to tell them apart.
    // Control turns S into a control character, and ignoring modifiers gives back "s", but Shift
    // is not ignored and leaves "S". The Up arrow carries no text and gets the kit's function-key
    // character.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        std::string characters;
        std::string ignoringModifiers;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, "\r", "\r", "\r"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", "\x03", "\x03"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", "\x1b", "\x1b"},
        {Qt::Key_Tab, Qt::NoModifier, "\t", "\t", "\t"},
        {Qt::Key_S, Qt::ControlModifier, "\x13", "\x13", "s"},
        {Qt::Key_S, Qt::ShiftModifier, "S", "S", "S"},
        {Qt::Key_Up, Qt::NoModifier, "", Event_TextForCharacter(UpArrowFunctionKey),
         Event_TextForCharacter(UpArrowFunctionKey)},
    };
    for (const Case& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        RawKey raw = QtEventConversion_Key(&event);
        EXPECT_EQ(raw.characters, c.characters) << c.key;
        EXPECT_EQ(raw.charactersIgnoringModifiers, c.ignoringModifiers) << c.key;
    }
    // The toolkit's Control counts as the kit's Command, as the held-space test also shows.
    // Equality means that the four modifiers give these four flags and no others.
    EXPECT_EQ(QtEventConversion_Modifiers(Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier),
              EventModifierFlagCommand | EventModifierFlagControl | EventModifierFlagOption | EventModifierFlagShift);
    EXPECT_EQ(QtEventConversion_ModifierKey(Qt::Key_AltGr), RawModifierKey::Function);
}

TEST_F(PeerTest, CursorRectanglesSetTheToolkitsCursor)
{
    REQUIRE_DISPLAY();
    QImage pixels(16, 16, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::blue);
    view->cursor = Cursor::Make(Image::Make(pixels).Get(), PointMake(3, 4));
    // SetUp has already shown the view without a cursor, so its rectangles must be asked for again
    // before the new cursor can take effect.
    window->InvalidateCursorRectsForView(view.Get());
    QPointF local(5, 5);
    QMouseEvent move(QEvent::MouseMove, local, Widget()->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(), &move);
    // The same spot as the move event: x is 10 + 5 = 15, and y is 200 - (140 + 5) = 55.
    EXPECT_EQ(window->CursorAtPoint(PointMake(15, 55)), view->cursor.Get());
    EXPECT_EQ(Widget()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(Widget()->cursor().hotSpot(), QPoint(3, 4));
}

TEST(Screens, TheToolkitsScreensHaveStableIdsAndABottomLeftOrigin)
{
    REQUIRE_DISPLAY();
    // Asked for twice, because a screen's id must be the same in separate lists for a caller to
    // recognise it again.
    std::vector<Ref<Screen>> first = Screen::Screens();
    std::vector<Ref<Screen>> second = Screen::Screens();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i]->Id(), second[i]->Id());
    EXPECT_DOUBLE_EQ(first[0]->Frame().origin.y, 0.0);
    EXPECT_GE(first[0]->BackingScaleFactor(), 1.0);
}

namespace {

// Counts the "ping:" messages it receives, so a test can tell whether and how often a delayed
// perform was delivered.
class Target : public foundation::Object {
    FOUNDATION_CLASS(Target)
    void Ping(foundation::Object*) { ++pings; }
    int pings = 0;
};

} // namespace

const foundation::Class* Target::StaticClass()
{
    // Built at the first call and kept for the rest of the program. The name "ping:" is what
    // RunLoop_PerformAfterDelay is given, so the two strings must match.
    static const foundation::Class type("DisplayTarget", foundation::Object::StaticClass(),
                                        {foundation::Method("ping:", &Target::Ping)});
    return &type;
}

TEST(RunLoopOnTheToolkit, AModalRunHoldsBackDefaultModePerforms)
{
    REQUIRE_DISPLAY();
    Ref<Window> panel = MakeRef<Window>(RectMake(50, 50, 120, 80), WindowStyleTitled, true);
    Ref<Target> target = MakeRef<Target>();
    // -1 means that the inner block has not run, so a later 0 proves that it ran and saw no ping.
    int pingsDuringModal = -1;
    // Queued so that the modal run starts inside RunLoop_RunFor. The perform has no delay and is
    // due at once, but it must wait while the modal run lasts. The block at 0.05 seconds does run
    // in that time, reads 0 and ends the run with code 3. The rest of the 0.2 seconds is back in
    // the default mode and delivers the ping, so the count ends at 1.
    MainQueue_Async([&]() {
        RunLoop_PerformAfterDelay(target.Get(), "ping:", nullptr, 0.0);
        MainQueue_After(0.05, [&]() {
            pingsDuringModal = target->pings;
            Application_StopModalWithCode(3);
        });
        EXPECT_EQ(Application_RunModalForWindow(panel.Get()), 3);
    });
    RunLoop_RunFor(0.2);
    EXPECT_EQ(pingsDuringModal, 0);
    EXPECT_EQ(target->pings, 1);
    panel->OrderOut();
}

TEST_F(PeerTest, AResizeByTheToolkitReachesTheWindowAndItsViews)
{
    REQUIRE_DISPLAY();
    // The width and the margin above the view may grow, while its height and the margin below it
    // stay fixed.
    view->SetAutoresizingMask(ViewWidthSizable | ViewMaxYMargin);
    window->PeerWidget()->resize(400, 300);
    // The size goes from the toolkit back to the kit, so the test pumps until the window's frame
    // has followed.
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return window->Frame().size.width == 400; }));
    EXPECT_DOUBLE_EQ(window->Frame().size.height, 300);
    EXPECT_TRUE(RectEqual(window->ContentView()->Frame(), RectMake(0, 0, 400, 300)));
    // The window grew by 100 each way. The extra width goes to the view, 50 + 100 = 150, and the
    // extra height to the margin above it, so origin and height stay.
    EXPECT_TRUE(RectEqual(view->Frame(), RectMake(10, 20, 150, 40)));
    // Still 20 points above the bottom edge, which has moved down.
    EXPECT_EQ(Widget()->geometry(), QRect(10, 300 - 60, 150, 40));
}

TEST(WindowPeers, FloatingPanelsAreToolWindowsNotAboveOtherProgramsAndModalWindowsBlockTheOthers)
{
    REQUIRE_DISPLAY();
    Ref<Window> panel = MakeRef<Window>(RectMake(10, 10, 100, 80), WindowStyleTitled | WindowStyleUtility, true);
    panel->SetFloatingPanel(true);
    panel->OrderFront();
    ASSERT_NE(panel->PeerWidget(), nullptr);
    Qt::WindowFlags flags = panel->PeerWidget()->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    // Qt::Tool shares bits with other window types, so the type is masked out and compared whole;
    // a plain bit test would also be true for an ordinary window.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(panel->PeerWidget()->isVisible());

    Ref<Window> sheet = MakeRef<Window>(RectMake(30, 30, 100, 80), WindowStyleTitled, true);
    Qt::WindowModality during = Qt::NonModal;
    // Queued before the run starts, because RunModalForWindow returns only once the run is
    // stopped. The block reads the modality while the run lasts, then stops it without a code,
    // which gives ModalResponseStop.
    MainQueue_Async([&]() {
        during = sheet->PeerWidget() ? sheet->PeerWidget()->windowModality() : Qt::NonModal;
        Application_StopModal();
    });
    EXPECT_EQ(Application_RunModalForWindow(sheet.Get()), ModalResponseStop);
    EXPECT_EQ(during, Qt::ApplicationModal);
    // The sheet is still ordered in here, so its widget exists and must block nothing any more.
    // Ordering it out then gives the widget up, and PeerWidget turns null.
    EXPECT_EQ(sheet->PeerWidget()->windowModality(), Qt::NonModal);
    sheet->OrderOut();
    EXPECT_EQ(sheet->PeerWidget(), nullptr);
    panel->OrderOut();
}

namespace {

// Paints its bounds in one colour through the current graphics context.
class Swatch : public View {
public:
    Swatch(Rect frame, Color color) : View(frame), color(color) {}
    void DrawRect(Rect) override
    {
        GraphicsContext* context = GraphicsContext_Current();
        // A failed assertion here leaves only DrawRect; the test itself goes on.
        ASSERT_NE(context, nullptr);
        context->SetFillColor(color);
        context->FillRect(Bounds());
        // The lower half again, in blue: y counts upwards in the view.
        context->SetFillColor(Color_MakeSRGB(0, 0, 1));
        context->FillRect(RectMake(0, 0, Bounds().size.width, Bounds().size.height / 2));
    }
    Color color;
};

} // namespace

TEST(ScreenPixels, TheColourUnderAPointIsReadFromTheScreen)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(300, 300, 120, 100), WindowStyleBorderless);
    // The swatch fills the window: red from y 50 to 100, blue from 0 to 50. The points read below,
    // at y 80 and 20, lie well inside each half.
    Ref<Swatch> swatch = MakeRef<Swatch>(RectMake(0, 0, 120, 100), Color_MakeSRGB(1, 0, 0));
    window->ContentView()->AddSubview(swatch.Get());
    window->OrderFront();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return swatch->Peer() && swatch->Peer()->Widget()->isVisible(); }));
    Color upper, lower;
    // Global points inside the window's upper and lower halves.
    Point top = window->ConvertPointToScreen(PointMake(60, 80));
    Point bottom = window->ConvertPointToScreen(PointMake(60, 20));
    // A visible widget need not have reached the screen yet, so the pixels are read again until
    // both halves show their colour. The colours are judged only after both reads succeed, and the
    // last values read appear in the message on failure.
    bool painted = DisplayTest_ProcessUntil([&]() {
        return Screen_ColorAtPoint(top, &upper) && Screen_ColorAtPoint(bottom, &lower) && upper.red > 0.99 &&
               lower.blue > 0.99;
    });
    EXPECT_TRUE(painted) << "upper " << upper.red << "," << upper.green << "," << upper.blue << " lower "
                         << lower.red << "," << lower.green << "," << lower.blue;
    EXPECT_DOUBLE_EQ(upper.alpha, 1.0);
    Color outside;
    // A point far off every screen has no pixel, so the read reports false.
    EXPECT_FALSE(Screen_ColorAtPoint(PointMake(-50000, -50000), &outside));
    window->OrderOut();
}

TEST(Appearance, TheToolkitsPaletteNamesTheAppearance)
{
    REQUIRE_DISPLAY();
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    QPalette original = QApplication::palette();
    int changes = 0;
    Application_SetAppearanceObserver([&]() { ++changes; });
    QPalette dark = original;
    // Only the window colour changes, so it alone has to decide the name: 30 of 255 is dark, 235
    // is light.
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_EQ(Application_EffectiveAppearanceName(), "NSAppearanceNameDarkAqua");
    QPalette light = original;
    light.setColor(QPalette::Window, QColor(235, 235, 235));
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    EXPECT_EQ(Application_EffectiveAppearanceName(), "NSAppearanceNameAqua");
    // Two switches must give at least two calls; more than one call for a switch is allowed.
    EXPECT_GE(changes, 2);
    // The observer refers to the local count, so it must be removed before the test returns.
    Application_SetAppearanceObserver(nullptr);
    QApplication::setPalette(original);
}

namespace {

// Takes drops of images the way the canvas does: the first item that offers
// a file URL or an image decides.
class DropTarget : public View {
public:
    using View::View;
    int DraggingEntered(DraggingInfo* info) override
    {
        for (const DragItem& item : info->Items()) {
            // The URL is looked at before the image, so an item with both is judged by its file.
            // Only the extension counts here, and 0 refuses the drag.
            if (item.OffersURL())
                return Image::PathExtensionIsImage(DraggingInfo_PathFromFileURL(item.fileURL)) ? 1 : 0;
            if (item.OffersImage())
                return 1;
        }
        return 0;
    }
    bool PerformDragOperation(DraggingInfo* info) override
    {
        for (const DragItem& item : info->Items()) {
            if (item.OffersURL()) {
                // The file is read only now, so a file with an image's extension that cannot be
                // loaded is still turned down, with a null image and false.
                dropped = Image::MakeFromFile(DraggingInfo_PathFromFileURL(item.fileURL));
                return static_cast<bool>(dropped);
            }
            if (item.OffersImage()) {
                dropped = Image::MakeFromData(item.imageData.data(), item.imageData.size());
                return static_cast<bool>(dropped);
            }
        }
        return false;
    }
    Ref<Image> dropped;
};

} // namespace

TEST(Drops, ARegisteredViewIsAskedAndTakesTheDroppedImage)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(400, 100, 100, 100), WindowStyleTitled);
    Ref<DropTarget> target = MakeRef<DropTarget>(RectMake(0, 0, 100, 100));
    window->ContentView()->AddSubview(target.Get());
    window->OrderFront();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return target->Peer() && target->Peer()->Widget()->isVisible(); }));
    QWidget* widget = target->Peer()->Widget();
    // The widget takes no drops until the view registers for some types.
    EXPECT_FALSE(widget->acceptDrops());
    target->RegisterForDraggedTypes(DraggedTypeImage | DraggedTypeFileName);
    EXPECT_TRUE(widget->acceptDrops());

    QImage picture(3, 2, QImage::Format_RGBA8888);
    picture.fill(Qt::green);
    // The drag events keep only a pointer to this data, so it must outlive them.
    QMimeData data;
    data.setImageData(picture);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(target->dropped);
    // The drop was given a QImage, while the target decodes bytes; the width of 3 shows that the
    // picture came through.
    EXPECT_EQ(target->dropped->Pixels().width(), 3);

    // A file that is no image is refused at once.
    QMimeData text;
    // The file need not exist, since the extension alone refuses it.
    text.setUrls({QUrl::fromLocalFile("/tmp/notes.txt")});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &refused);
    EXPECT_FALSE(refused.isAccepted());
    window->OrderOut();
}

TEST(DraggingInfo, FileUrlsGiveTheirPathsAndBadBytesNoImage)
{
    // Escapes in the URL are decoded, so %20 becomes a space. A URL that is not a file's gives an
    // empty path.
    EXPECT_EQ(DraggingInfo_PathFromFileURL("file:///tmp/a%20b.png"), "/tmp/a b.png");
    EXPECT_EQ(DraggingInfo_PathFromFileURL("https://example.com/a.png"), "");
    // Case does not matter in the extension, and a name without one is no image.
    EXPECT_TRUE(Image::PathExtensionIsImage("/x/picture.PNG"));
    EXPECT_FALSE(Image::PathExtensionIsImage("/x/notes.txt"));
    EXPECT_FALSE(Image::PathExtensionIsImage("/x/noextension"));
    // Bytes that spell PNG but hold no whole picture must give a null image, and so must no bytes
    // at all.
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_FALSE(Image::MakeFromData(junk, sizeof junk));
    EXPECT_FALSE(Image::MakeFromData(nullptr, 0));
}
