/*
 * Checks how raw pointer, key, scroll and magnify reports become the application's events. Small
 * builders fill the raw structures, a translator turns them into an event or an empty reference
 * when the report is to be dropped, and the tests look at the result. The translator keeps state
 * between calls: whether the pen is near or down, which buttons were pressed, the modifier flags
 * and the last pointer position. For that reason the order of calls within a test matters, and
 * many expectations hold just because of the steps before them. The clock is virtual, so time
 * stamps can be compared exactly.
 */
#include "kit/Clock.h"
#include "kit/EventTranslator.h"

#include <gtest/gtest.h>

using namespace kit;
using foundation::Ref;

namespace {

// Googletest builds a new fixture for each test, so every test starts with a translator that has
// seen no input. Real time is restored afterwards because the clock is shared by the whole
// process.
class EventTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override { Clock_UseVirtualTime(100.0); }
    void TearDown() override { Clock_UseRealTime(); }

    // A Move counts as made with the left button held, so it becomes a drag unless the test clears
    // the flag. The other phases leave it false.
    static RawPointer Pointer(RawPointerPhase phase, RawPointerSource source, double x = 0, double y = 0)
    {
        RawPointer raw;
        raw.phase = phase;
        raw.source = source;
        raw.locationInWindow = PointMake(x, y);
        raw.leftButtonHeld = phase == RawPointerPhase::Move;
        return raw;
    }

    // Uses the same text with and without modifiers, which suits the plain keys sent here.
    static RawKey Key(const char* text, bool press, bool repeat = false, uint32_t flags = 0)
    {
        RawKey raw;
        raw.press = press;
        raw.autoRepeat = repeat;
        raw.characters = text;
        raw.charactersIgnoringModifiers = text;
        raw.modifierFlags = flags;
        return raw;
    }

    // The flags passed in are what the toolkit claims, kept apart from the key itself so that a
    // test can make the two disagree.
    static RawKey Modifier(RawModifierKey key, bool press, uint32_t reported)
    {
        RawKey raw;
        raw.press = press;
        raw.modifierKey = key;
        raw.modifierFlags = reported;
        return raw;
    }

    EventTranslator translator;
};

} // namespace

TEST_F(EventTranslatorTest, APenPressIsHandledOnceWithItsPressureTiltAndSubtype)
{
    // The tilt is scaled to -1..1 with 60 degrees as the full range: 30 / 60 gives 0.5, and -90 is
    // held at -1.
    RawPointer press = Pointer(RawPointerPhase::Press, RawPointerSource::Tablet, 12, 34);
    press.pressure = 0.4;
    press.xTiltDegrees = 30;
    press.yTiltDegrees = -90; // beyond the range: clamped
    Ref<Event> down = translator.TranslatePointer(press, nullptr);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->Type(), EventType::LeftMouseDown);
    EXPECT_EQ(down->Subtype(), EventSubtype::TabletPoint);
    EXPECT_FLOAT_EQ(down->Pressure(), 0.4f);
    EXPECT_DOUBLE_EQ(down->Tilt().x, 0.5);
    EXPECT_DOUBLE_EQ(down->Tilt().y, -1.0);
    EXPECT_DOUBLE_EQ(down->LocationInWindow().y, 34);

    // The toolkit's mouse copies of the pen, and any mouse report while the
    // pen is down, are dropped: the press reaches the application once.
    struct Dropped {
        RawPointerPhase phase;
        RawPointerSource source;
    } dropped[] = {
        {RawPointerPhase::Press, RawPointerSource::MouseFromTablet},
        {RawPointerPhase::Press, RawPointerSource::Mouse},
        {RawPointerPhase::Move, RawPointerSource::Mouse},
        {RawPointerPhase::Press, RawPointerSource::Tablet}, // a repeated pen press
        {RawPointerPhase::Release, RawPointerSource::Mouse},
    };
    // These reports rely on the pen being down since the press above. The mouse release among them
    // must not end the pen's stroke either, as the drag that follows shows.
    for (const Dropped& d : dropped)
        EXPECT_FALSE(translator.TranslatePointer(Pointer(d.phase, d.source), nullptr));

    Ref<Event> drag = translator.TranslatePointer(Pointer(RawPointerPhase::Move, RawPointerSource::Tablet), nullptr);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->Type(), EventType::LeftMouseDragged);
    Ref<Event> up = translator.TranslatePointer(Pointer(RawPointerPhase::Release, RawPointerSource::Tablet), nullptr);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Type(), EventType::LeftMouseUp);
    EXPECT_FALSE(translator.PenIsDown());
    // The toolkit's mouse copy of the release arrives when the pen is already up, and must be
    // dropped all the same, or the application would see a second mouse up.
    EXPECT_FALSE(translator.TranslatePointer(Pointer(RawPointerPhase::Release, RawPointerSource::MouseFromTablet), nullptr));

    // Afterwards the mouse works as before.
    Ref<Event> mouse = translator.TranslatePointer(Pointer(RawPointerPhase::Press, RawPointerSource::Mouse), nullptr);
    ASSERT_TRUE(mouse);
    EXPECT_EQ(mouse->Subtype(), EventSubtype::MouseEvent);
    EXPECT_EQ(mouse->Type(), EventType::LeftMouseDown);
}

TEST_F(EventTranslatorTest, PointerPhasesBecomeThePlatformsTypes)
{
    // The rows run in order through one translator, so each release finds the press it needs in an
    // earlier row. Button 0 is the left and 1 the right. For a Move the held flags decide the
    // type, not the button: with button 0 and the right one held it is a right drag.
    struct Case {
        RawPointerPhase phase;
        int button;
        bool leftHeld;
        bool rightHeld;
        EventType expected;
    } cases[] = {
        {RawPointerPhase::Press, 0, true, false, EventType::LeftMouseDown},
        {RawPointerPhase::Move, 0, true, false, EventType::LeftMouseDragged},
        {RawPointerPhase::Release, 0, false, false, EventType::LeftMouseUp},
        {RawPointerPhase::Move, 0, false, false, EventType::MouseMoved},
        {RawPointerPhase::Press, 1, false, true, EventType::RightMouseDown},
        {RawPointerPhase::Move, 0, false, true, EventType::RightMouseDragged},
        {RawPointerPhase::Release, 1, false, false, EventType::RightMouseUp},
        {RawPointerPhase::Enter, 0, false, false, EventType::MouseEntered},
        {RawPointerPhase::Leave, 0, false, false, EventType::MouseExited},
    };
    for (const Case& c : cases) {
        RawPointer raw = Pointer(c.phase, RawPointerSource::Mouse);
        // Overrides what the builder chose, above all its left button held on a Move, which would
        // turn the plain move into a drag.
        raw.button = c.button;
        raw.leftButtonHeld = c.leftHeld;
        raw.rightButtonHeld = c.rightHeld;
        Ref<Event> event = translator.TranslatePointer(raw, nullptr);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->Type(), c.expected);
    }
    // A release without its press is dropped.
    RawPointer release = Pointer(RawPointerPhase::Release, RawPointerSource::Mouse);
    // Both presses in the table have had their release by now, so this one has no press to match.
    EXPECT_FALSE(translator.TranslatePointer(release, nullptr));
}

TEST_F(EventTranslatorTest, EnteringWithThePenNearGivesTheTabletSubtype)
{
    // Enter is reported by the mouse, so the pen can be recognised just from the proximity report
    // that came before. Without that memory the event would carry the mouse subtype, as it does
    // again once the pen has left.
    translator.TranslatePointer(Pointer(RawPointerPhase::ProximityEnter, RawPointerSource::Tablet), nullptr);
    Ref<Event> entered = translator.TranslatePointer(Pointer(RawPointerPhase::Enter, RawPointerSource::Mouse), nullptr);
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->Subtype(), EventSubtype::TabletPoint);
    translator.TranslatePointer(Pointer(RawPointerPhase::ProximityLeave, RawPointerSource::Tablet), nullptr);
    entered = translator.TranslatePointer(Pointer(RawPointerPhase::Enter, RawPointerSource::Mouse), nullptr);
    EXPECT_EQ(entered->Subtype(), EventSubtype::MouseEvent);
}

TEST_F(EventTranslatorTest, APenLeavingWhileDownLeavesTheMouseFree)
{
    // Leaves the pen down on purpose. While it is down mouse reports are dropped, so if leaving
    // the tablet did not also clear that state, the mouse press below would be lost.
    ASSERT_TRUE(translator.TranslatePointer(Pointer(RawPointerPhase::Press, RawPointerSource::Tablet), nullptr));
    // The pen's release went astray; then it leaves the tablet.
    translator.TranslatePointer(Pointer(RawPointerPhase::ProximityLeave, RawPointerSource::Tablet), nullptr);
    EXPECT_FALSE(translator.PenIsDown());
    Ref<Event> down = translator.TranslatePointer(Pointer(RawPointerPhase::Press, RawPointerSource::Mouse), nullptr);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->Type(), EventType::LeftMouseDown);
    EXPECT_EQ(down->Subtype(), EventSubtype::MouseEvent);
    // The release is delivered too, which shows that the mouse press was recorded as a press of
    // its own.
    Ref<Event> up = translator.TranslatePointer(Pointer(RawPointerPhase::Release, RawPointerSource::Mouse), nullptr);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Type(), EventType::LeftMouseUp);
}

TEST_F(EventTranslatorTest, AutorepeatComesAsRepeatedKeyDownsOnly)
{
    // Sends a press, the release and press pair of one repeat, then the real release. The release
    // marked as a repeat yields nothing, so the application sees down, down again as a repeat, and
    // one up.
    Ref<Event> first = translator.TranslateKey(Key(" ", true), nullptr);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsARepeat());
    // The toolkit reports a held key as release and press pairs.
    EXPECT_FALSE(translator.TranslateKey(Key(" ", false, true), nullptr));
    Ref<Event> repeat = translator.TranslateKey(Key(" ", true, true), nullptr);
    ASSERT_TRUE(repeat);
    EXPECT_EQ(repeat->Type(), EventType::KeyDown);
    EXPECT_TRUE(repeat->IsARepeat());
    Ref<Event> up = translator.TranslateKey(Key(" ", false), nullptr);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Type(), EventType::KeyUp);
    EXPECT_EQ(up->CharactersIgnoringModifiers(), " ");
}

TEST_F(EventTranslatorTest, ModifierKeysBecomeFlagsChangedEventsWithTheNewFlags)
{
    // The toolkit's flags usually lag by one key, so the result must come from the key and the
    // flags kept so far: the first row reports 0 and still gives Command. Caps Lock toggles on its
    // press and its release gives no event, so the second press, in the last row, turns it off.
    // The Function rows report 0, yet Caps Lock stays set.
    struct Step {
        RawModifierKey key;
        bool press;
        uint32_t reported; // what the toolkit says, usually the state before
        bool expectEvent;
        uint32_t expectedFlags;
    } steps[] = {
        {RawModifierKey::Command, true, 0, true, EventModifierFlagCommand},
        {RawModifierKey::Control, true, EventModifierFlagCommand, true,
         EventModifierFlagCommand | EventModifierFlagControl},
        {RawModifierKey::Command, false, EventModifierFlagCommand | EventModifierFlagControl, true,
         EventModifierFlagControl},
        {RawModifierKey::Control, false, EventModifierFlagControl, true, 0},
        {RawModifierKey::Shift, false, 0, false, 0}, // no change, no event
        {RawModifierKey::CapsLock, true, 0, true, EventModifierFlagCapsLock},
        {RawModifierKey::CapsLock, false, 0, false, EventModifierFlagCapsLock},
        {RawModifierKey::Function, true, 0, true, EventModifierFlagCapsLock | EventModifierFlagFunction},
        {RawModifierKey::Function, false, 0, true, EventModifierFlagCapsLock},
        {RawModifierKey::CapsLock, true, 0, true, 0},
    };
    for (const Step& step : steps) {
        Ref<Event> event = translator.TranslateKey(Modifier(step.key, step.press, step.reported), nullptr);
        EXPECT_EQ(static_cast<bool>(event), step.expectEvent);
        if (event) {
            EXPECT_EQ(event->Type(), EventType::FlagsChanged);
            EXPECT_EQ(event->ModifierFlags(), step.expectedFlags);
        }
        // Checked for rows without an event as well: a dropped report must leave the kept flags as
        // they were.
        EXPECT_EQ(translator.CurrentModifierFlags(), step.expectedFlags);
    }
    // An autorepeated modifier is no change.
    RawKey held = Modifier(RawModifierKey::Shift, true, 0);
    // Shift is not set at this point, so it is the repeat mark alone that keeps this press from
    // counting as a change.
    held.autoRepeat = true;
    EXPECT_FALSE(translator.TranslateKey(held, nullptr));
}

TEST_F(EventTranslatorTest, APointersModifiersCatchUpAKeyLetGoElsewhereWithOneFlagsChangedEvent)
{
    // Sets up Control, which a pointer report can confirm or deny, and Caps Lock, which is taken
    // from its key alone.
    ASSERT_TRUE(translator.TranslateKey(Modifier(RawModifierKey::Control, true, 0), nullptr));
    ASSERT_TRUE(translator.TranslateKey(Modifier(RawModifierKey::CapsLock, true, EventModifierFlagControl), nullptr));
    // Still held as the pointer says: nothing to tell.
    EXPECT_FALSE(translator.CatchUpModifiers(EventModifierFlagControl, nullptr));
    // Let go while another window had the keyboard: the pointer's report
    // says so, once; Caps Lock, known only from its key, stays.
    Ref<Event> changed = translator.CatchUpModifiers(0, nullptr);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->Type(), EventType::FlagsChanged);
    EXPECT_EQ(changed->ModifierFlags(), EventModifierFlagCapsLock);
    // The catch-up has updated the kept flags, so the same report a second time is no change.
    EXPECT_FALSE(translator.CatchUpModifiers(0, nullptr));
    // The pointer event itself then carries the same flags.
    Ref<Event> moved = translator.TranslatePointer(Pointer(RawPointerPhase::Move, RawPointerSource::Mouse), nullptr);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->ModifierFlags(), EventModifierFlagCapsLock);
    // Entering or leaving a view reports no keys: the held ones stay.
    ASSERT_TRUE(translator.CatchUpModifiers(EventModifierFlagControl | EventModifierFlagShift, nullptr));
    // The builder fills in no modifier flags. Were their absence taken as keys let go, crossing
    // into a view would drop the Control that is still held.
    for (RawPointerPhase phase : {RawPointerPhase::Enter, RawPointerPhase::Leave}) {
        Ref<Event> crossed = translator.TranslatePointer(Pointer(phase, RawPointerSource::Mouse), nullptr);
        ASSERT_TRUE(crossed);
        EXPECT_EQ(crossed->ModifierFlags() & EventModifierFlagControl, EventModifierFlagControl);
        EXPECT_EQ(translator.CurrentModifierFlags() & EventModifierFlagControl, EventModifierFlagControl);
    }
    // Releases Control and Shift first, so that the Shift reported next is a change again.
    ASSERT_TRUE(translator.CatchUpModifiers(0, nullptr));
    // A key pressed elsewhere is told as well.
    changed = translator.CatchUpModifiers(EventModifierFlagShift, nullptr);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->ModifierFlags(), EventModifierFlagCapsLock | EventModifierFlagShift);
}

TEST_F(EventTranslatorTest, ScrollDeltasArePointsWhenPreciseAndLinesOtherwise)
{
    // Carries both kinds of delta to show that the pixels win: the result is 10, and the angle of
    // 80 is ignored.
    RawScroll trackpad;
    trackpad.hasPixelDelta = true;
    trackpad.pixelDeltaY = 10;
    trackpad.angleDeltaY = 80;
    Ref<Event> precise = translator.TranslateScroll(trackpad, nullptr);
    EXPECT_TRUE(precise->HasPreciseScrollingDeltas());
    EXPECT_DOUBLE_EQ(precise->ScrollingDeltaY(), 10);

    // Without pixels the angle is divided by 120, the toolkit's value for one wheel step: 120
    // gives 1 line and -240 gives -2.
    RawScroll wheel;
    wheel.angleDeltaY = 120;
    wheel.angleDeltaX = -240;
    Ref<Event> lines = translator.TranslateScroll(wheel, nullptr);
    EXPECT_FALSE(lines->HasPreciseScrollingDeltas());
    EXPECT_DOUBLE_EQ(lines->ScrollingDeltaY(), 1);
    EXPECT_DOUBLE_EQ(lines->ScrollingDeltaX(), -2);

    RawMagnify pinch;
    pinch.delta = 0.25;
    EXPECT_DOUBLE_EQ(translator.TranslateMagnify(pinch, nullptr)->Magnification(), 0.25);
}

TEST_F(EventTranslatorTest, EventsAreStampedWithTheKitClock)
{
    // The first event must be made before the clock moves: it keeps 100.0 while the second gets
    // 100.25. The stamp is in the same seconds as the system uptime, so the two can be compared.
    Ref<Event> first = translator.TranslateKey(Key("a", true), nullptr);
    Clock_Advance(0.25);
    Ref<Event> second = translator.TranslateKey(Key("a", false), nullptr);
    EXPECT_DOUBLE_EQ(first->Timestamp(), 100.0);
    EXPECT_DOUBLE_EQ(second->Timestamp(), 100.25);
    EXPECT_DOUBLE_EQ(Clock_SystemUptime(), second->Timestamp());
}

// Zero stands for no character, whether the text is empty or malformed. The two bytes C3 A9 decode
// as 3 * 64 + 41 = 233, which is E9. The arrow key goes through its text and back, so the encoder
// and decoder must agree.
TEST(Event, FirstCharacterDecodesUtf8)
{
    EXPECT_EQ(Event_FirstCharacter(""), 0u);
    EXPECT_EQ(Event_FirstCharacter("\r"), 13u);
    EXPECT_EQ(Event_FirstCharacter(Event_TextForCharacter(UpArrowFunctionKey)), UpArrowFunctionKey);
    EXPECT_EQ(Event_FirstCharacter("\xC3\xA9"), 0xE9u);
    EXPECT_EQ(Event_FirstCharacter("\xC3"), 0u);   // truncated
    EXPECT_EQ(Event_FirstCharacter("\x80x"), 0u);  // a continuation byte first
}

TEST_F(EventTranslatorTest, PointerEventsCarryTheirHorizontalMotionSinceThePreviousOne)
{
    // There is no earlier position to measure from, so the first event reports 0 and not 40.
    Ref<Event> first = translator.TranslatePointer(Pointer(RawPointerPhase::Press, RawPointerSource::Mouse, 40, 5),
                                                   nullptr);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->DeltaX(), 0.0);
    Ref<Event> drag = translator.TranslatePointer(Pointer(RawPointerPhase::Move, RawPointerSource::Mouse, 25, 9),
                                                  nullptr);
    ASSERT_TRUE(drag);
    // The motion is the new x less the previous one: 25 - 40 = -15, and then 31 - 25 = 6 for the
    // release. The release is measured from the drag, not from the press.
    EXPECT_DOUBLE_EQ(drag->DeltaX(), -15.0);
    Ref<Event> up = translator.TranslatePointer(Pointer(RawPointerPhase::Release, RawPointerSource::Mouse, 31, 9),
                                                nullptr);
    ASSERT_TRUE(up);
    EXPECT_DOUBLE_EQ(up->DeltaX(), 6.0);
}
