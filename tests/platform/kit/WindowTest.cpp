/*
 * Sends made-up events to a window and checks which view receives them, then covers cursor
 * rectangles, screens, bitmap drawing, cursors and the lifetime of events. WindowTest puts two
 * Responder views side by side in one window, both writing to one log, so the log shows the order
 * of delivery across views. The screen list, the clock and the run loop are shared by the whole
 * process, so a test that changes them puts them back at its end.
 */
#include "kit/Application.h"
#include "kit/BitmapContext.h"
#include "kit/Clock.h"
#include "kit/Cursor.h"
#include "kit/Event.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QColorSpace>

#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// Notes every event it gets; answers key equivalents for one character.
class Responder : public View {
public:
    // Leaves log null; it has to be set before the first event arrives, because Note writes
    // through it unchecked.
    Responder(std::string name, Rect frame, char32_t equivalent = 0)
        : View(frame), name(std::move(name)), equivalent(equivalent)
    {
    }
    // Needed for a press or MakeFirstResponder to make this view the window's first responder.
    bool AcceptsFirstResponder() override { return true; }
    void MouseDown(Event* e) override { Note("down", e); }
    void MouseDragged(Event* e) override { Note("dragged", e); }
    void MouseUp(Event* e) override { Note("up", e); }
    void KeyDown(Event* e) override { Note("key", e); }
    void KeyUp(Event* e) override { Note("keyup", e); }
    void FlagsChanged(Event* e) override { Note("flags", e); }
    void ScrollWheel(Event* e) override { Note("scroll", e); }
    // Returning true consumes the key, so it is not delivered as KeyDown as well. Any other
    // character is left to the base class to answer.
    bool PerformKeyEquivalent(Event* e) override
    {
        if (e->FirstCharacter() != equivalent)
            return View::PerformKeyEquivalent(e);
        Note("equivalent", e);
        return true;
    }
    // Adds the configured rectangles in list order, since a later one wins over an earlier one.
    // The removal must come last, as it can only take away what has already been added.
    void ResetCursorRects() override
    {
        for (const auto& [rect, cursor] : cursorRects)
            AddCursorRect(rect, cursor.Get());
        if (removed.size.width > 0)
            RemoveCursorRect(removed, removedCursor.Get());
    }
    void Note(const char* what, Event* e)
    {
        log->push_back(name + " " + what);
        (void)e;
    }
    std::string name;
    char32_t equivalent;
    // Shared and not owned; the fixture points both views at its own vector.
    std::vector<std::string>* log = nullptr;
    std::vector<std::pair<Rect, Ref<Cursor>>> cursorRects;
    // Zero width means that nothing is to be removed.
    Rect removed;
    Ref<Cursor> removedCursor;
};

// The same text goes into both character fields, as if no modifier had changed it. The point is in
// window coordinates and has no influence on the key events here.
Ref<Event> MakeEvent(EventType type, double x, double y, const char* characters = "", uint32_t flags = 0)
{
    EventFields fields;
    fields.type = type;
    fields.locationInWindow = PointMake(x, y);
    fields.characters = characters;
    fields.charactersIgnoringModifiers = characters;
    fields.modifierFlags = flags;
    return Event::Make(fields);
}

// An opaque square of the given side with its hot spot at 1, 2; the differing sizes merely make
// distinct cursors.
Ref<Cursor> MakeCursor(int size)
{
    QImage pixels(size, size, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::red);
    return Cursor::Make(Image::Make(pixels).Get(), PointMake(1, 2));
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = MakeRef<Window>(RectMake(0, 0, 300, 200), WindowStyleTitled);
        // Each half answers a different key equivalent, left Escape and right Return, so the log
        // tells who claimed a key. The halves meet at x = 150.
        left = MakeRef<Responder>("left", RectMake(0, 0, 150, 200), EscapeCharacter);
        right = MakeRef<Responder>("right", RectMake(150, 0, 150, 200), CarriageReturnCharacter);
        left->log = right->log = &log;
        window->ContentView()->AddSubview(left.Get());
        window->ContentView()->AddSubview(right.Get());
    }
    Ref<Window> window;
    Ref<Responder> left, right;
    std::vector<std::string> log;
};

} // namespace

TEST_F(WindowTest, APressOwnsItsDragsAndReleaseAndMakesTheFirstResponder)
{
    window->SendEvent(MakeEvent(EventType::LeftMouseDown, 10, 10).Get());
    // x = 250 lies in the right half, but the view that took the press keeps the drag and the
    // release.
    window->SendEvent(MakeEvent(EventType::LeftMouseDragged, 250, 10).Get()); // over the other view
    window->SendEvent(MakeEvent(EventType::LeftMouseUp, 250, 10).Get());
    // Scrolling is not tied to the earlier press: it goes to the view under the pointer, which is
    // the right one at x = 200.
    window->SendEvent(MakeEvent(EventType::ScrollWheel, 200, 50).Get());
    EXPECT_EQ(log, (std::vector<std::string>{"left down", "left dragged", "left up", "right scroll"}));
    EXPECT_EQ(window->FirstResponder(), left.Get());
}

TEST_F(WindowTest, KeysGoToTheFirstResponderAfterKeyEquivalentsHadTheirTurn)
{
    window->MakeFirstResponder(left.Get());
    // A space matches neither equivalent, so it ends up with the first responder as an ordinary
    // key.
    window->SendEvent(MakeEvent(EventType::KeyDown, 0, 0, " ").Get());
    window->SendEvent(MakeEvent(EventType::KeyDown, 0, 0, "\r").Get());  // right takes Return
    window->SendEvent(MakeEvent(EventType::KeyDown, 0, 0, "\x1b").Get()); // left takes Escape
    window->SendEvent(MakeEvent(EventType::KeyDown, 0, 0, "\x03").Get()); // Enter: nobody, so a key
    window->SendEvent(MakeEvent(EventType::KeyUp, 0, 0, " ").Get());
    // Carries no characters, so there is no equivalent to look for and it goes straight to the
    // first responder.
    window->SendEvent(MakeEvent(EventType::FlagsChanged, 0, 0, "", EventModifierFlagShift).Get());
    EXPECT_EQ(log, (std::vector<std::string>{"left key", "right equivalent", "left equivalent", "left key",
                                             "left keyup", "left flags"}));
}

TEST_F(WindowTest, WhileAModalRunIsActiveOtherWindowsDropInput)
{
    Clock_UseVirtualTime(0);
    Ref<Window> panel = MakeRef<Window>(RectMake(0, 0, 10, 10), WindowStyleTitled, true);
    // Queued before the modal run starts, because the run blocks this function; the block executes
    // inside it. It must also stop the run itself, as nothing else here would end it.
    MainQueue_Async([&]() {
        window->SendEvent(MakeEvent(EventType::LeftMouseDown, 10, 10).Get());
        Application_StopModal();
    });
    EXPECT_EQ(Application_RunModalForWindow(panel.Get()), ModalResponseStop);
    EXPECT_TRUE(log.empty());
    // The same press as inside the block, now delivered, which proves that the modal run was what
    // held it back.
    window->SendEvent(MakeEvent(EventType::LeftMouseDown, 10, 10).Get());
    EXPECT_EQ(log, (std::vector<std::string>{"left down"}));
    panel->OrderOut();
    // Clears what this test left in the shared run loop before real time is restored for the tests
    // that follow.
    RunLoop_Reset();
    Clock_UseRealTime();
}

TEST_F(WindowTest, CursorRectanglesAreRebuiltOnDemandAndTheLastAddedWins)
{
    Ref<Cursor> hand = MakeCursor(16);
    Ref<Cursor> brush = MakeCursor(8);
    // The hand covers the whole view and the arrow, added later, a 20 x 20 corner on top of it.
    // Arrow returns a plain pointer, so it is retained to be held in the list.
    right->cursorRects = {{right->Bounds(), hand}, {RectMake(0, 0, 20, 20), foundation::RetainRef(Cursor::Arrow())}};
    EXPECT_EQ(window->CursorAtPoint(PointMake(200, 100)), hand.Get());
    // Window point 155, 5 is 5, 5 in the right view, whose frame starts at x = 150, and so falls
    // in the arrow's corner.
    EXPECT_EQ(window->CursorAtPoint(PointMake(155, 5)), Cursor::Arrow()); // right's own coordinates
    EXPECT_EQ(window->CursorAtPoint(PointMake(10, 10)), nullptr);

    // Rebuilt only after an invalidation; removal takes the exact rectangle.
    right->cursorRects = {{right->Bounds(), brush}};
    // The changed list has no effect yet: the answer still comes from the rectangles built
    // earlier.
    EXPECT_EQ(window->CursorAtPoint(PointMake(200, 100)), hand.Get());
    window->InvalidateCursorRectsForView(right.Get());
    EXPECT_EQ(window->CursorAtPoint(PointMake(200, 100)), brush.Get());
    right->removed = right->Bounds();
    right->removedCursor = brush;
    // Drops the rectangles of the whole window; the next query builds them anew, and this time the
    // view removes the one it has just added.
    window->DiscardCursorRects();
    EXPECT_EQ(window->CursorAtPoint(PointMake(200, 100)), nullptr);

    // Hidden views and removed views keep no rectangles.
    right->removed = Rect{};
    // Puts the brush rectangle back, so that the null answer after hiding is due to hiding and not
    // to the removal before.
    window->ResetCursorRects();
    right->SetHidden(true);
    EXPECT_EQ(window->CursorAtPoint(PointMake(200, 100)), nullptr);
    right->SetHidden(false);
    // The fixture's reference keeps the view alive outside the tree.
    right->RemoveFromSuperview();
    EXPECT_EQ(window->CursorAtPoint(PointMake(200, 100)), nullptr);
}

TEST_F(WindowTest, TheContentViewFollowsTheFrameAndTheScreenGivesTheScale)
{
    left->SetAutoresizingMask(ViewHeightSizable);
    window->SetFrame(RectMake(20, 30, 400, 100));
    // The content view takes the full window size at origin 0, 0; even with the titled style no
    // height is set aside for a title bar.
    EXPECT_TRUE(RectEqual(window->ContentView()->Frame(), RectMake(0, 0, 400, 100)));
    EXPECT_TRUE(RectEqual(window->ContentLayoutRect(), RectMake(0, 0, 400, 100)));
    EXPECT_DOUBLE_EQ(left->Frame().size.height, 100);
    // Adds the window's origin on screen: 5 + 20 = 25 and 5 + 30 = 35.
    Point onScreen = window->ConvertPointToScreen(PointMake(5, 5));
    EXPECT_DOUBLE_EQ(onScreen.x, 25);
    EXPECT_DOUBLE_EQ(onScreen.y, 35);

    Screen::SetScreens({Screen::Make(1, RectMake(0, 0, 1000, 800), RectMake(0, 0, 1000, 780), 1.0),
                        Screen::Make(2, RectMake(1000, 0, 1000, 800), RectMake(1000, 0, 1000, 800), 2.0)});
    // The window spans x 20 to 420 and so lies on the first screen. Moving it to 1500 puts it on
    // the second, which covers 1000 to 2000, and the scale follows without SetScreen.
    EXPECT_DOUBLE_EQ(window->BackingScaleFactor(), 1.0);
    window->SetFrame(RectMake(1500, 100, 100, 100));
    EXPECT_DOUBLE_EQ(window->BackingScaleFactor(), 2.0);
    EXPECT_EQ(window->GetScreen()->Id(), 2u);
    // The list is global; leaving it filled would let these screens decide the scale in later
    // tests.
    Screen::SetScreens({});
}

TEST(Screen, TheToolkitsTopLeftGeometryIsFlippedAgainstThePrimaryScreen)
{
    // A 1920 x 1080 primary screen; a second one above it, toolkit y -900.
    Rect primary = Screen_FlipRect(RectMake(0, 0, 1920, 1080), 1080);
    Rect above = Screen_FlipRect(RectMake(0, -900, 1600, 900), 1080);
    // The flipped y is the primary height minus y minus the rectangle's height: 1080 - 50 - 200 =
    // 830. For the screen above it is 1080 + 900 - 900 = 1080. Applying the flip twice gives back
    // the original.
    Rect window = Screen_FlipRect(RectMake(100, 50, 300, 200), 1080);
    EXPECT_TRUE(RectEqual(primary, RectMake(0, 0, 1920, 1080)));
    EXPECT_TRUE(RectEqual(above, RectMake(0, 1080, 1600, 900)));
    EXPECT_TRUE(RectEqual(window, RectMake(100, 830, 300, 200)));
    EXPECT_TRUE(RectEqual(Screen_FlipRect(window, 1080), RectMake(100, 50, 300, 200)));
    // Ids are derived from the name, so one name has to give one id each time and different names
    // must stay apart.
    EXPECT_EQ(Screen_IdForName("DP-1"), Screen_IdForName("DP-1"));
    EXPECT_NE(Screen_IdForName("DP-1"), Screen_IdForName("DP-2"));
    EXPECT_NE(Screen_IdForName(""), 0u);
}

TEST(BitmapContext, DrawsWithYUpInSRGB)
{
    std::unique_ptr<BitmapContext> bitmap = BitmapContext::Make(128, 128);
    ASSERT_TRUE(bitmap);
    GraphicsContext* context = bitmap->Context();
    // The triangle of the eyedropper cursor: the top-left corner with y up.
    context->SetFillColor(Color_MakeWhite(230.0 / 255.0));
    context->MoveTo(PointMake(0, 64));
    context->LineTo(PointMake(64, 128));
    context->LineTo(PointMake(0, 128));
    context->ClosePath();
    context->FillPath();
    context->SetFillColor(Color_MakeSRGB(1, 0, 0));
    context->FillRect(RectMake(100, 0, 28, 10)); // bottom-right corner
    // Pixel 2, 125 lies close to the corner at 0, 128 and well inside the triangle. PixelAt counts
    // rows from the bottom, like the drawing calls.
    Color topLeft = bitmap->PixelAt(2, 125);
    EXPECT_NEAR(topLeft.red, 230.0 / 255.0, 1e-6);
    EXPECT_DOUBLE_EQ(topLeft.alpha, 1.0);
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(2, 2).alpha, 0.0); // bottom-left stays clear
    Color bottomRight = bitmap->PixelAt(120, 5);
    EXPECT_DOUBLE_EQ(bottomRight.red, 1.0);
    EXPECT_DOUBLE_EQ(bottomRight.green, 0.0);
    // A position outside the bitmap reads as fully clear and is not an error.
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(-1, 0).alpha, 0.0);

    // The image keeps the top row first, as the toolkit does.
    Ref<Image> image = bitmap->MakeImage(SizeMake(64, 64));
    ASSERT_TRUE(image);
    // The size in points is the one passed in, independent of the 128 pixels behind it, which
    // gives two pixels to a point.
    EXPECT_DOUBLE_EQ(image->GetSize().width, 64);
    EXPECT_EQ(image->Pixels().width(), 128);
    // Row 5 from the bottom is row 127 - 5 = 122 from the top, so the red corner must be found
    // there.
    EXPECT_EQ(qRed(image->Pixels().pixel(120, 127 - 5)), 255);
    EXPECT_EQ(image->Pixels().colorSpace(), QColorSpace(QColorSpace::SRgb));

    EXPECT_FALSE(BitmapContext::Make(0, 10));
    // An empty side and an excessive one, here 1048576 rows, both give a null pointer.
    EXPECT_FALSE(BitmapContext::Make(10, 1 << 20));
}

TEST(Cursor, KeepsItsImageAndHotSpot)
{
    Ref<Cursor> cursor = MakeCursor(32);
    ASSERT_TRUE(cursor);
    EXPECT_DOUBLE_EQ(cursor->HotSpot().x, 1);
    EXPECT_DOUBLE_EQ(cursor->HotSpot().y, 2);
    EXPECT_EQ(cursor->GetImage()->Pixels().width(), 32);
    EXPECT_TRUE(Cursor::Arrow()->IsArrow());
    // Without an image there is no cursor, and a null QImage gives no image; both factories report
    // this with a null reference.
    EXPECT_FALSE(Cursor::Make(nullptr, Point{}));
    EXPECT_FALSE(Image::Make(QImage()));
}

TEST(Event, AKeptEventDoesNotKeepItsWindowAlive)
{
    Ref<Event> kept;
    {
        Ref<Window> window = MakeRef<Window>(RectMake(0, 0, 10, 10), WindowStyleTitled);
        EventFields fields;
        fields.type = EventType::TouchesBegan;
        kept = Event::Make(fields, window.Get());
        EXPECT_EQ(kept->GetWindow(), window.Get());
        // The count stays at one although the event knows its window, so the event holds no strong
        // reference.
        EXPECT_EQ(window->RetainCount(), 1);
    }
    // The event's pointer is cleared when the window is destroyed, so a kept event answers null
    // and no stale address.
    EXPECT_EQ(kept->GetWindow(), nullptr);
}
