// The eyedropper: the screen sample under the pointer (on a made-up screen
// whose picture the test paints), the tick, the cursor picture, the release
// and where its colour goes, and the end of the sampling.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithViewEventHandlerColorEyedropper.h"

#include "kit/Cursor.h"
#include "kit/Image.h"

#include <QImage>

#include <cmath>
#include <optional>

using foundation::Ref;
using kit::EventType;

namespace {

// Taken from the handler, so that the tests keep advancing by exactly one sample if the interval
// changes.
constexpr double Tick = PenolithViewEventHandlerColorEyedropper::SampleInterval;

// The made-up screen's picture (1280 x 1024, top row first): grey, a pure
// red block at the right (x 1000..1199, y 100..299 from the top) and one
// blue pixel at (640, 500).
QImage ScreenPicture()
{
    QImage picture(1280, 1024, QImage::Format_RGBA8888);
    picture.fill(QColor(128, 128, 128));
    for (int y = 100; y < 300; ++y)
        for (int x = 1000; x < 1200; ++x)
            picture.setPixelColor(x, y, QColor(255, 0, 0));
    picture.setPixelColor(640, 500, QColor(0, 0, 255));
    return picture;
}

// Allows one and a half steps of an 8-bit channel: a rounding difference of one level passes, one
// of two levels doesn't.
bool Near(double a, double b) { return std::fabs(a - b) <= 1.5 / 255.0; }

::testing::AssertionResult PixelIs(const kit::Image* image, int x, int yFromTop, kit::Color expected)
{
    // A missing image becomes a readable failure instead of a crash on the next line.
    if (!image)
        return ::testing::AssertionFailure() << "no image";
    kit::Color c = kit::Color_FromQColor(image->Pixels().pixelColor(x, yFromTop));
    if (Near(c.red, expected.red) && Near(c.green, expected.green) && Near(c.blue, expected.blue) &&
        Near(c.alpha, expected.alpha))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << yFromTop << ") is " << c.red << "," << c.green
                                         << "," << c.blue << "," << c.alpha;
}

// Replaces what the eyedropper reads from outside, the pointer and the screen, and what it writes
// to, the picker and the mixer. The replacements write to the same log as the engine calls, so a
// test can check both where a colour went and in what order.
class EyedropperTest : public CanvasViewTest {
protected:
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        picture = ScreenPicture();
        kit::ScreenDisplaySource source;
        source.pointerLocation = [this] { return pointer; };
        source.capture = [this](kit::Screen* screen, kit::Rect rect) -> Ref<kit::Image> {
            // Recorded before the failure check, so the list counts attempts, including those that
            // return no image.
            captures.push_back(rect);
            if (captureFails || screen != screen1x.Get())
                return nullptr;
            // The rectangle is used as it comes, with y counted from the top, which is how
            // QImage::copy reads it.
            QImage part = picture.copy(static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                                       static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
            return kit::Image::Make(part.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
        };
        kit::Screen_SetDisplaySource(source);
        PenolithViewEnvironment environment;
        environment.makeDrawHandler = [this](PenolithView* view) {
            return Ref<PenolithViewEventHandler>(ScriptedHandler::make(view, &log, true));
        };
        PenolithView::setEnvironment(environment);
        PenolithColorEyedropperServices services;
        // The returned false is the picker's way of saying that it isn't open, and sends the
        // colour on to the mixer.
        services.setColorPickerColor = [this](kit::Color color) {
            if (!pickerOpen)
                return false;
            log.Note("picker setColor " + Describe(color));
            return true;
        };
        services.mixerPosition = [this] { return mixerPosition; };
        services.setMixerColor0 = [this](kit::Color color) { log.Note("mixer setColor0 " + Describe(color)); };
        services.setMixerColor1 = [this](kit::Color color) { log.Note("mixer setColor1 " + Describe(color)); };
        services.setMixerPosition = [this](int position) { log.Note("mixer setPosition " + std::to_string(position)); };
        PenolithViewEventHandlerColorEyedropper::setServices(services);
        MakeReady();
        canvas->setMode(PenolithViewModeDraw);
        log.Take();
    }

    void TearDown() override
    {
        // The services and the display source are set for the whole process, and their lambdas
        // hold this fixture's address. They are replaced with empty ones before the fixture goes
        // away, or a later test could call into a destroyed object.
        PenolithViewEventHandlerColorEyedropper::setServices(PenolithColorEyedropperServices{});
        kit::Screen_SetDisplaySource(kit::ScreenDisplaySource{});
        CanvasViewTest::TearDown();
    }

    static std::string Describe(kit::Color c)
    {
        // Rounds rather than cuts off, so 0.4 * 255 reads as 102 even if the product falls
        // slightly below it.
        auto byte = [](double v) { return std::to_string(static_cast<int>(std::lround(v * 255.0))); };
        return byte(c.red) + "," + byte(c.green) + "," + byte(c.blue) + "," + byte(c.alpha);
    }

    // The pointer at a picture pixel (x, y from the top) of the screen.
    void PointAt(double x, double yFromTop) { pointer = kit::PointMake(x + 0.5, 1024.0 - yFromTop - 0.5); }

    // Holding Option switches the canvas to the eyedropper. The checks here don't stop the test,
    // so a caller that uses the pointer has to deal with null itself.
    PenolithViewEventHandlerColorEyedropper* EnterEyedropper()
    {
        canvas->FlagsChanged(Flags(kit::EventModifierFlagOption).Get());
        EXPECT_EQ(canvas->mode(), PenolithViewModeColorEyedropper);
        auto* eyedropper = dynamic_cast<PenolithViewEventHandlerColorEyedropper*>(canvas->eventHandler());
        EXPECT_NE(eyedropper, nullptr);
        return eyedropper;
    }

    // Moves the test clock by one interval and then fires the timers that have come due; advancing
    // the clock alone would not take a sample.
    void RunTick()
    {
        kit::Clock_Advance(Tick);
        kit::RunLoop_FireDue();
    }

    // Press and Release use a fixed point on the canvas. The colour doesn't depend on it, because
    // the sample is taken at the scripted pointer.
    void Press() { canvas->MouseDown(MakeEvent(EventType::LeftMouseDown, kit::PointMake(200, 150)).Get()); }
    void Release() { canvas->MouseUp(MakeEvent(EventType::LeftMouseUp, kit::PointMake(200, 150)).Get()); }

    QImage picture;
    kit::Point pointer;
    bool captureFails = false;
    std::vector<kit::Rect> captures;
    bool pickerOpen = false;
    // Empty stands for having no document; the default 0 sends a picked colour to the mixer's
    // first colour.
    std::optional<int> mixerPosition = 0;
};

TEST_F(EyedropperTest, EachTickSamplesThePixelOnePointUpAndLeftOfThePointer)
{
    PenolithViewEventHandlerColorEyedropper* eyedropper = EnterEyedropper();
    ASSERT_NE(eyedropper, nullptr);
    // Nothing is picked on entering the mode; the first colour comes with the first tick.
    EXPECT_FALSE(eyedropper->pickedColor().has_value());
    PointAt(641, 501);
    RunTick();
    ASSERT_EQ(captures.size(), 1u);
    // The pointer is at (641.5, 501.5) counted from the top. One point left and up is (640.5,
    // 500.5), which lies in pixel (640, 500), the single blue one.
    EXPECT_EQ(captures[0].origin.x, 640);
    EXPECT_EQ(captures[0].origin.y, 500);
    EXPECT_EQ(captures[0].size.width, 1);
    EXPECT_EQ(captures[0].size.height, 1);
    ASSERT_TRUE(eyedropper->pickedColor().has_value());
    EXPECT_EQ(Describe(*eyedropper->pickedColor()), "0,0,255,255");
    // The pixel under the pointer itself is grey: not taken.
    PointAt(640, 500);
    RunTick();
    EXPECT_EQ(Describe(*eyedropper->pickedColor()), "128,128,128,255");
    EXPECT_EQ(captures.size(), 2u);
}

TEST_F(EyedropperTest, DraggingOutsideTheWindowOverRedAndReleasingMakesRedTheBrushColour)
{
    EnterEyedropper();
    PointAt(300, 300); // over the canvas: grey
    Press();
    RunTick();
    kit::Point inWindow = kit::PointMake(50, 50);
    // The middle of the 128 x 128 cursor lies in the disc, so this pixel shows the sampled colour,
    // here the grey.
    ASSERT_TRUE(PixelIs(window->CursorAtPoint(inWindow)->GetImage(), 64, 64, kit::Color_MakeWhite(128.0 / 255.0)));
    // The sample is taken at (1099, 199), inside the red block. The location in the drag event
    // below is a different one and has no influence on the colour.
    PointAt(1100, 200); // the red block, far outside the window
    canvas->MouseDragged(MakeEvent(EventType::LeftMouseDragged, kit::PointMake(900, 800)).Get());
    RunTick();
    kit::Cursor* cursor = window->CursorAtPoint(inWindow);
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(PixelIs(cursor->GetImage(), 64, 64, kit::Color{1, 0, 0, 1}));
    log.Take();
    // No tick runs between the last sample and the release, so the release uses the colour already
    // picked.
    Release();
    std::vector<std::string> lines = log.TakeStartingWith({"PESetBrushColor", "mixer", "picker"});
    EXPECT_EQ(lines, (std::vector<std::string>{"mixer setColor0 255,0,0,255", "PESetBrushColor(1, 0, 0)"}));
    EXPECT_EQ(canvas->mode(), PenolithViewModeDraw);
    EXPECT_EQ(Describe(canvas->color()), "255,0,0,255");
    EXPECT_TRUE(canvas->eventHandler()->isDrawHandler());
}

// An open picker wins, whatever the mixer's position. Otherwise position 0 fills the first colour
// and leaves the position alone, while any other position tried fills the second and sets it to
// 120, even when it is there already. The brush colour comes last in each case.
TEST_F(EyedropperTest, TheReleaseGivesTheColourToThePickerOrElseToTheMixer)
{
    struct Case {
        bool picker;
        std::optional<int> mixer;
        std::vector<std::string> expected;
    } cases[] = {
        {true, 0, {"picker setColor 255,0,0,255", "PESetBrushColor(1, 0, 0)"}},
        {false, 0, {"mixer setColor0 255,0,0,255", "PESetBrushColor(1, 0, 0)"}},
        {false, 37, {"mixer setColor1 255,0,0,255", "mixer setPosition 120", "PESetBrushColor(1, 0, 0)"}},
        {false, 120, {"mixer setColor1 255,0,0,255", "mixer setPosition 120", "PESetBrushColor(1, 0, 0)"}},
        // No document: only the brush colour.
        {false, std::nullopt, {"PESetBrushColor(1, 0, 0)"}},
    };
    for (const Case& c : cases) {
        // Shows -1 in the trace when there is no document.
        SCOPED_TRACE(testing::Message() << "picker " << c.picker << " mixer " << c.mixer.value_or(-1));
        pickerOpen = c.picker;
        mixerPosition = c.mixer;
        EnterEyedropper();
        PointAt(1050, 150);
        RunTick();
        log.Take();
        Press();
        Release();
        EXPECT_EQ(log.TakeStartingWith({"PESetBrushColor", "mixer", "picker"}), c.expected);
        EXPECT_EQ(canvas->mode(), PenolithViewModeDraw);
        // The release has already led back to drawing, but Option still counts as held. Letting it
        // go makes the next EnterEyedropper a fresh press.
        canvas->FlagsChanged(Flags(0).Get());
    }
}

// Tries both ways a sample can fail, a pointer on no display and a capture without an image. The
// release then has no colour to hand on, but must still leave the mode.
TEST_F(EyedropperTest, AReleaseBeforeAnySampleSucceededAdoptsNoColour)
{
    PenolithViewEventHandlerColorEyedropper* eyedropper = EnterEyedropper();
    pointer = kit::PointMake(-500, -500); // on no display
    RunTick();
    captureFails = true;
    PointAt(1050, 150);
    RunTick();
    EXPECT_FALSE(eyedropper->pickedColor().has_value());
    log.Take();
    Press();
    Release();
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushColor", "mixer", "picker"}), std::vector<std::string>{});
    EXPECT_EQ(canvas->mode(), PenolithViewModeDraw);
}

// Red is picked first, then the same two failures follow. The last one has the pointer where blue
// would be sampled, so a result other than red would show.
TEST_F(EyedropperTest, AFailedSampleKeepsThePickedColour)
{
    PenolithViewEventHandlerColorEyedropper* eyedropper = EnterEyedropper();
    PointAt(1050, 150);
    RunTick();
    pointer = kit::PointMake(5000, 5000);
    RunTick();
    captureFails = true;
    PointAt(641, 501);
    RunTick();
    ASSERT_TRUE(eyedropper->pickedColor().has_value());
    EXPECT_EQ(Describe(*eyedropper->pickedColor()), "255,0,0,255");
}

TEST_F(EyedropperTest, SamplingStopsAtTheFirstTickAfterTheModeChanged)
{
    PenolithViewEventHandlerColorEyedropper* eyedropper = EnterEyedropper();
    // Keeps a reference of its own, because the timer is still examined after the mode has changed
    // and the handler may be gone.
    Ref<kit::Timer> timer = foundation::RetainRef(eyedropper->timer());
    ASSERT_TRUE(timer && timer->IsValid());
    EXPECT_DOUBLE_EQ(timer->Interval(), Tick);
    PointAt(1050, 150);
    RunTick();
    canvas->FlagsChanged(Flags(0).Get()); // Option released without a click
    EXPECT_EQ(canvas->mode(), PenolithViewModeDraw);
    EXPECT_TRUE(timer->IsValid()); // the handler lives on until its tick
    // The timer finds out about the changed mode at its own tick and stops itself there.
    RunTick();
    EXPECT_FALSE(timer->IsValid());
    // Counted after the stopping tick, so the two further ticks show that no sampling goes on
    // behind the drawing mode.
    size_t sampled = captures.size();
    RunTick();
    RunTick();
    EXPECT_EQ(captures.size(), sampled);
}

TEST_F(EyedropperTest, TheCursorIsADiscOfTheDisplayColourWithALightCornerAtItsHotSpot)
{
    Ref<kit::Image> image = PenolithColorEyedropper_CursorImage(kit::Color{0.0, 0.4, 0.8, 1.0});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetSize().width, 128);
    EXPECT_EQ(image->GetSize().height, 128);
    ASSERT_EQ(image->Pixels().width(), 128);
    kit::Color grey = kit::Color_MakeWhite(230.0 / 255.0);
    kit::Color disc{0.0, 0.4, 0.8, 1.0};
    EXPECT_TRUE(PixelIs(image.Get(), 64, 64, disc));
    // About 43 from the centre (64, 64), well inside the disc, so the fill isn't confined to the
    // middle.
    EXPECT_TRUE(PixelIs(image.Get(), 30, 90, disc));
    // The corner triangle, top left, outside the disc.
    EXPECT_TRUE(PixelIs(image.Get(), 2, 2, grey));
    EXPECT_TRUE(PixelIs(image.Get(), 2, 20, grey));
    // About 76 from the centre and so outside the disc, whose edge is near 64: the grey here comes
    // from the triangle.
    EXPECT_TRUE(PixelIs(image.Get(), 20, 2, grey));
    // The ring, two points wide on the disc's edge.
    EXPECT_TRUE(PixelIs(image.Get(), 64, 126, grey));
    EXPECT_TRUE(PixelIs(image.Get(), 126, 64, grey));
    // The other corners stay transparent.
    EXPECT_TRUE(PixelIs(image.Get(), 125, 125, kit::Color_Clear()));
    EXPECT_TRUE(PixelIs(image.Get(), 125, 2, kit::Color_Clear()));
    EXPECT_TRUE(PixelIs(image.Get(), 2, 125, kit::Color_Clear()));

    // Without a colour there is still an image, but an empty one. A grid of every seventh pixel,
    // 19 by 19, is enough to hit the disc, the ring and the triangle if one of them were drawn.
    Ref<kit::Image> empty = PenolithColorEyedropper_CursorImage(std::nullopt);
    ASSERT_TRUE(empty);
    for (int y = 0; y < 128; y += 7)
        for (int x = 0; x < 128; x += 7)
            ASSERT_TRUE(PixelIs(empty.Get(), x, y, kit::Color_Clear()));
}

TEST_F(EyedropperTest, TheCanvasCursorFollowsTheSampleWithItsHotSpotAtTheTopLeft)
{
    EnterEyedropper();
    PointAt(1050, 150);
    RunTick();
    kit::Cursor* cursor = window->CursorAtPoint(kit::PointMake(50, 50));
    ASSERT_NE(cursor, nullptr);
    // The hot spot is the picture's top left corner, where the light triangle points, so the disc
    // hangs below and to the right of the pointer.
    EXPECT_EQ(cursor->HotSpot().x, 0);
    EXPECT_EQ(cursor->HotSpot().y, 0);
    EXPECT_TRUE(PixelIs(cursor->GetImage(), 64, 64, kit::Color{1, 0, 0, 1}));
    PointAt(641, 501);
    RunTick();
    // The cursor is fetched from the window again, since the one held in the variable may have
    // been replaced by this tick.
    EXPECT_TRUE(PixelIs(window->CursorAtPoint(kit::PointMake(50, 50))->GetImage(), 64, 64, kit::Color{0, 0, 1, 1}));
    // The display colour carries over to the next eyedropper's cursor.
    canvas->FlagsChanged(Flags(0).Get());
    EnterEyedropper();
    // No tick has run since the second entry, so the blue can't come from a new sample; it must
    // have outlived the first eyedropper.
    EXPECT_TRUE(PixelIs(window->CursorAtPoint(kit::PointMake(50, 50))->GetImage(), 64, 64, kit::Color{0, 0, 1, 1}));
}

} // namespace
