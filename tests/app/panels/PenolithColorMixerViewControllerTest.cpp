// The colour mixer: the colours it starts with, the order in which a mixed
// colour reaches the rest of the application, the end buttons and their
// picker, colours from the HSL palette, and the editing overlay's fade.
#include "panels/color-layers/PenolithColorMixerViewController.h"

#include "canvas/PenolithColorEyedropperServices.h"
#include "canvas/PenolithEngineWrapper.h"

#include "support/fakepe/FakePE.h"

#include "PenolithEngine.h"

#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
#include "kit/BitmapContext.h"
#include "kit/Clock.h"
#include "kit/GraphicsContext.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Gives a colour as whole bytes, such as "51,102,153" for 0.2, 0.4, 0.6, so comparisons don't
// depend on floating-point noise. Alpha is left out, and halves round up: 0.5 becomes 128.
std::string Bytes(kit::Color c)
{
    auto b = [](double v) { return std::to_string(std::lround(v * 255.0)); };
    return b(c.red) + "," + b(c.green) + "," + b(c.blue);
}

// Makes the expected log line by sending the colour to the fake engine and reading back what it
// recorded, so the tests needn't know how the fake formats its numbers. It resets the fake first,
// which loses earlier calls: take the calls under test before using it.
std::string BrushLine(kit::Color c)
{
    FakePE_Reset();
    PESetBrushColor(static_cast<float>(std::round(c.red * 255.0) / 255.0),
                    static_cast<float>(std::round(c.green * 255.0) / 255.0),
                    static_cast<float>(std::round(c.blue * 255.0) / 255.0));
    std::vector<std::string> calls = FakePE_TakeCalls();
    return calls.empty() ? std::string() : calls[0];
}

// Gives the mixer services that keep the document's colours in the fixture and write each outgoing
// call to notes, so a test can check which parts were told of a colour and in what order.
class PenolithColorMixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Virtual time stands still until a test runs the loop, so the overlay's fade can be
        // stopped at an exact moment.
        kit::Clock_UseVirtualTime(50.0);
        kit::RunLoop_Reset();
        FakePE_Reset();
        // The full frame is 1024 high and the visible one 1000, so a test can tell which of the
        // two a position is measured from.
        screen = kit::Screen::Make(31, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1.0);
        kit::Screen::SetScreens({screen});
        wrapper = PenolithEngineWrapper::make();
        PenolithColorMixerServices services;
        services.documentColor0 = [this] { return document0; };
        services.documentColor1 = [this] { return document1; };
        // Both document setters store the colour as well as noting it, so the mixer reads back
        // what it wrote, as it would from a real document.
        services.setDocumentColor0 = [this](kit::Color c) {
            document0 = c;
            notes.push_back("document0 " + Bytes(c));
        };
        services.setDocumentColor1 = [this](kit::Color c) {
            document1 = c;
            notes.push_back("document1 " + Bytes(c));
        };
        services.paletteCurrentColor = [this] { return paletteColor; };
        // Only notes the colour. paletteColor keeps what the test put there, so the mixer's own
        // pushes can't change its starting colour.
        services.setPaletteCurrentColor = [this](kit::Color c) { notes.push_back("palette " + Bytes(c)); };
        services.setTouchBarColor = [this](kit::Color c) { notes.push_back("hsl " + Bytes(c)); };
        services.touchBarIsTracking = [this] { return touchBarTracking; };
        services.setCanvasColor = [this](kit::Color c) { notes.push_back("canvas " + Bytes(c)); };
        services.notifyColorChange = [this] { notes.push_back("notifyColorChange"); };
        // Hands out a plain pointer; the fixture's reference keeps the wrapper alive while the
        // mixer uses it.
        services.engineWrapper = [this] { return wrapper.Get(); };
        services.currentScreen = [this] { return screen; };
        mixer = PenolithColorMixerViewController::make(services);
        ASSERT_TRUE(mixer);
        ASSERT_TRUE(mixer->GetView());
    }
    void TearDown() override
    {
        // The current picker is global, so one left open by a failed test would carry over into
        // the next. It is closed while the mixer, its delegate, still exists.
        if (PenolithColorPickerViewController* open = PenolithColorPickerViewController::currentColorPicker()) {
            open->close();
        }
        mixer = nullptr;
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        kit::Screen::SetScreens({});
    }
    // Joins the notes in the order they came and clears them, so each call covers only what
    // happened since the last. Tests also call it just to discard earlier notes.
    std::string Take()
    {
        std::string text;
        for (const std::string& note : notes)
            text += (text.empty() ? "" : "; ") + note;
        notes.clear();
        return text;
    }
    // Picks the brush calls out of the engine's log by their prefix. Taking the log empties it, so
    // other engine calls made up to then are gone as well.
    std::vector<std::string> BrushCalls()
    {
        std::vector<std::string> brush;
        for (const std::string& call : FakePE_TakeCalls())
            if (call.rfind("PESetBrushColor", 0) == 0)
                brush.push_back(call);
        return brush;
    }

    Ref<kit::Screen> screen;
    Ref<PenolithEngineWrapper> wrapper;
    Ref<PenolithColorMixerViewController> mixer;
    // Empty means that no colour is stored, which is the state of a new document.
    std::optional<kit::Color> document0, document1, paletteColor;
    bool touchBarTracking = false;
    std::vector<std::string> notes;
    const kit::Color red = kit::Color_MakeSRGB(1, 0, 0);
    const kit::Color blue = kit::Color_MakeSRGB(0, 0, 1);
};

} // namespace

TEST_F(PenolithColorMixerTest, ANewDocumentStartsBlackAboveAndThePalettesColourBelow)
{
    // Both document colours are left empty, so the mixer has to find its own starting colours.
    paletteColor = kit::Color_MakeSRGB(0.2, 0.4, 0.6);
    mixer->documentWasLoaded();
    EXPECT_EQ(mixer->mixColorView()->position(), 120);
    EXPECT_EQ(Bytes(mixer->color0Button()->color()), "0,0,0");
    EXPECT_EQ(Bytes(mixer->color1Button()->color()), "51,102,153");
    EXPECT_EQ(mixer->color1Button()->State(), kit::ControlState::On);
    // One push, in the fixed order, and the brush takes the palette colour.
    EXPECT_EQ(Take(), "document0 0,0,0; document1 51,102,153; hsl 51,102,153; canvas 51,102,153; "
                      "palette 51,102,153; notifyColorChange");
    // Taken before BrushLine is called, since that resets the fake and would wipe the call checked
    // here.
    std::vector<std::string> brush = BrushCalls();
    ASSERT_EQ(brush.size(), 1u);
    EXPECT_EQ(brush[0], BrushLine(kit::Color_MakeSRGB(0.2, 0.4, 0.6)));
    EXPECT_EQ(Bytes(*wrapper->gradientStartColor()), "0,0,0");
    EXPECT_EQ(Bytes(*wrapper->gradientEndColor()), "51,102,153");
    // The strip stands at 120, its color1 end, so the mixed colour equals the gradient's end
    // colour.
    EXPECT_EQ(Bytes(*wrapper->gradientColor()), "51,102,153");
}

TEST_F(PenolithColorMixerTest, StoredMixerColoursWinAndTheBrushGetsMultiplesOf1Over255)
{
    document0 = kit::Color_MakeSRGB(0.5, 0.5, 0.5);
    // 0.25 * 255 = 63.75 rounds to 64 and 0.5 * 255 = 127.5 rounds to 128. The raw fractions would
    // give a different line from the one expected below.
    document1 = kit::Color_MakeSRGB(0.5, 0.25, 0.0);
    // Differs from both stored colours, so a mixer that preferred the palette would send red to
    // the brush and fail.
    paletteColor = red;
    mixer->documentWasLoaded();
    std::vector<std::string> brush = BrushCalls();
    ASSERT_EQ(brush.size(), 1u);
    // 0.5 is sent as 128/255, 0.25 as 64/255.
    EXPECT_EQ(brush[0], BrushLine(kit::Color_MakeSRGB(128.0 / 255.0, 64.0 / 255.0, 0.0)));
}

TEST_F(PenolithColorMixerTest, AnEndButtonMovesTheStripThereAndThenOpensThePicker)
{
    document0 = red;
    document1 = blue;
    mixer->documentWasLoaded();
    // Halfway along the strip, so neither end button is on.
    mixer->mixColorView()->setPosition(60);
    EXPECT_EQ(mixer->color0Button()->State(), kit::ControlState::Off);
    EXPECT_EQ(mixer->color1Button()->State(), kit::ControlState::Off);
    Take();
    // The strip isn't at this end yet, so the first press only moves it there and opens nothing.
    // The same press again, with the strip at 120, opens the picker.
    mixer->color1();
    EXPECT_EQ(mixer->mixColorView()->position(), 120);
    EXPECT_EQ(mixer->color1Button()->State(), kit::ControlState::On);
    EXPECT_NE(Take().find("canvas 0,0,255"), std::string::npos);
    EXPECT_FALSE(mixer->colorPickerWindowController());
    mixer->color1();
    ASSERT_TRUE(mixer->colorPickerWindowController());
    EXPECT_EQ(mixer->colorPickerSender(), mixer->color1Button());
    PenolithColorPickerViewController* picker = PenolithColorPickerViewController::currentColorPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->delegate(), mixer.Get());
    EXPECT_EQ(Bytes(picker->baseColor()), "0,0,255");
    EXPECT_TRUE(mixer->colorPickerWindowController()->GetWindow()->IsVisible());
    // Laid out over the screen, its window is the panel and arrow alone, so
    // the rest of the screen still takes clicks and strokes.
    kit::Rect shown = mixer->colorPickerWindowController()->GetWindow()->Frame();
    EXPECT_DOUBLE_EQ(shown.size.width, 275);
    EXPECT_LT(shown.size.height, 300);
    // Pressing the other end closes the picker first.
    mixer->color0();
    EXPECT_FALSE(mixer->colorPickerWindowController());
    EXPECT_EQ(PenolithColorPickerViewController::currentColorPicker(), nullptr);
    // The strip was at 120, so this press only moved it to 0; no new picker took the place of the
    // closed one.
    EXPECT_EQ(mixer->mixColorView()->position(), 0);
}

TEST_F(PenolithColorMixerTest, ThePickerOfTheTopColourChangesTheMixLive)
{
    document0 = red;
    document1 = blue;
    mixer->documentWasLoaded();
    mixer->mixColorView()->setPosition(0);
    mixer->color0(); // at 0: the picker for color0
    ASSERT_TRUE(mixer->colorPickerWindowController());
    // The picker must go on changing the end it was opened for. With the strip at 60, neither end
    // could be chosen from the position.
    mixer->mixColorView()->setPosition(60); // the strip moves while the picker is open
    PenolithColorPickerViewController* picker = PenolithColorPickerViewController::currentColorPicker();
    ASSERT_TRUE(picker);
    Take();
    // Clears the brush calls from loading and moving, so the count below belongs to the one
    // setColor.
    FakePE_TakeCalls();
    picker->setColor(kit::Color_MakeSRGB(0, 1, 0));
    EXPECT_EQ(Bytes(*mixer->mixColorView()->color0()), "0,255,0");
    EXPECT_EQ(Bytes(*mixer->mixColorView()->color1()), "0,0,255");
    std::string pushed = Take();
    EXPECT_NE(pushed.find("document0 0,255,0"), std::string::npos) << pushed;
    // One colour change gives exactly one brush call, although it also goes to the document and
    // the other receivers.
    EXPECT_EQ(BrushCalls().size(), 1u);
    // OK keeps it; the picker's dismissal clears the mixer's references.
    picker->accept();
    EXPECT_FALSE(mixer->colorPickerWindowController());
    EXPECT_EQ(mixer->colorPickerSender(), nullptr);
}

TEST_F(PenolithColorMixerTest, HSLColoursReplaceTheEndTheStripStandsAtWithoutEcho)
{
    document0 = red;
    document1 = blue;
    mixer->documentWasLoaded();
    mixer->mixColorView()->setPosition(0);
    Take();
    // The strip stands at 0, so the new colour replaces color0 and the strip stays put.
    mixer->touchBarColorDidChange(kit::Color_MakeSRGB(0, 1, 0));
    EXPECT_EQ(Bytes(*mixer->mixColorView()->color0()), "0,255,0");
    EXPECT_EQ(mixer->mixColorView()->position(), 0);
    std::string pushed = Take();
    // The colour came from the HSL palette, so sending it back would be an echo; the other
    // receivers, such as the canvas, must still get it.
    EXPECT_EQ(pushed.find("hsl"), std::string::npos) << pushed;
    EXPECT_NE(pushed.find("canvas 0,255,0"), std::string::npos) << pushed;
    // The silence lasts for that one push only; later changes made in the mixer must reach the
    // palette again.
    EXPECT_TRUE(mixer->notifyTouchBar());

    // 37 is neither end. The new colour then goes to color1 and the strip jumps to 120, so that
    // the colour in use is the one just picked and not a mixture of it.
    mixer->mixColorView()->setPosition(37);
    Take();
    mixer->touchBarColorDidChange(kit::Color_MakeSRGB(1, 1, 0));
    EXPECT_EQ(Bytes(*mixer->mixColorView()->color0()), "0,255,0");
    EXPECT_EQ(Bytes(*mixer->mixColorView()->color1()), "255,255,0");
    EXPECT_EQ(mixer->mixColorView()->position(), 120);
    EXPECT_EQ(Take().find("hsl"), std::string::npos);
}

TEST_F(PenolithColorMixerTest, TheOverlayKeepsTheColourFromBeforeTheGestureAndFadesOutAfterIt)
{
    document0 = red;
    document1 = blue;
    mixer->documentWasLoaded();
    PenolithColorMixerOverlayView* overlay = PenolithColorMixerOverlayView::currentView();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->IsHidden());
    // After loading, the strip is at 120, so the colour in use, and with it the overlay's old
    // colour, is color1.
    EXPECT_EQ(Bytes(overlay->previousColor()), "0,0,255");

    // The strip's delegate calls are made by hand in place of a mouse gesture. From the begin call
    // to the finish call the old colour is frozen, while the next colour follows the strip.
    mixer->mixColorViewUserDidBeginSettingPosition(mixer->mixColorView());
    EXPECT_TRUE(mixer->isEditing());
    EXPECT_FALSE(overlay->IsHidden());
    mixer->mixColorView()->setPosition(0);
    EXPECT_EQ(Bytes(overlay->previousColor()), "0,0,255");
    EXPECT_EQ(Bytes(overlay->nextColor()), "255,0,0");
    mixer->mixColorViewUserDidFinishSettingPosition(mixer->mixColorView());
    EXPECT_FALSE(mixer->isEditing());
    // The finished gesture's colour becomes the old colour for the next one.
    EXPECT_EQ(Bytes(overlay->previousColor()), "255,0,0");
    // A tenth of a second falls within the fade and 0.3 seconds in all lie past its end, so the
    // overlay is first partly clear and then hidden.
    kit::RunLoop_RunFor(0.1);
    EXPECT_FALSE(overlay->IsHidden()); // still fading
    EXPECT_GT(overlay->overlayAlpha(), 0.0);
    EXPECT_LT(overlay->overlayAlpha(), 1.0);
    kit::RunLoop_RunFor(0.2);
    EXPECT_TRUE(overlay->IsHidden());
    EXPECT_DOUBLE_EQ(overlay->overlayAlpha(), 0.0);

    // A gesture begun during the fade keeps the overlay up.
    mixer->mixColorViewUserDidBeginSettingPosition(mixer->mixColorView());
    mixer->mixColorViewUserDidFinishSettingPosition(mixer->mixColorView());
    kit::RunLoop_RunFor(0.1);
    mixer->mixColorViewUserDidBeginSettingPosition(mixer->mixColorView());
    // Longer than a whole fade, so if the fade begun before the second gesture were still running,
    // it would have hidden the overlay by now.
    kit::RunLoop_RunFor(0.5);
    EXPECT_FALSE(overlay->IsHidden());
    EXPECT_DOUBLE_EQ(overlay->overlayAlpha(), 1.0);
}

TEST_F(PenolithColorMixerTest, AnHSLGestureIsOneEditingRun)
{
    document0 = red;
    document1 = blue;
    mixer->documentWasLoaded();
    // Stands for a finger held on the palette: the first colour begins the editing run and the
    // next one continues it.
    touchBarTracking = true;
    mixer->touchBarColorDidChange(kit::Color_MakeSRGB(0, 1, 0));
    EXPECT_TRUE(mixer->isEditing());
    mixer->touchBarColorDidChange(kit::Color_MakeSRGB(0, 1, 1));
    EXPECT_TRUE(mixer->isEditing());
    touchBarTracking = false;
    // The colour that arrives once tracking has stopped ends the run, and it becomes the overlay's
    // old colour.
    mixer->touchBarColorDidChange(kit::Color_MakeSRGB(0, 0.5, 1));
    EXPECT_FALSE(mixer->isEditing());
    EXPECT_EQ(Bytes(PenolithColorMixerOverlayView::currentView()->previousColor()), "0,128,255");
}

TEST_F(PenolithColorMixerTest, ThePaletteWindowGoesBelowTheTopRightOfTheDocumentsScreen)
{
    std::string defaultsPath = foundation::TemporaryDirectory() + "/color-mixer-defaults.plist";
    // A position stored by an earlier run would replace the default one checked below, so the file
    // is removed first.
    std::remove(defaultsPath.c_str());
    foundation::UserDefaults::UseStandardFile(defaultsPath);
    PenolithColorMixerServices services;
    // The screen is the one service filled in here, as this test is about placing the window and
    // not about colours.
    services.currentScreen = [this] { return screen; };
    PenolithColorMixerViewController::registerStoryboard(services);
    Ref<kit::WindowController> controller = kit::Storyboard_InstantiateWindowController(
        "PenolithColorMixerViewController", "Color Mixer Window Controller");
    ASSERT_TRUE(controller);
    // The storyboard's factory makes a mixer of its own, separate from the fixture's, and the
    // calls below go to that one.
    auto* made = foundation::As<PenolithColorMixerViewController>(controller->ContentViewController());
    ASSERT_TRUE(made);
    controller->ShowWindow();
    kit::Window* window = controller->GetWindow();
    EXPECT_TRUE(window->IsFloatingPanel());
    // Right edge 100 points from the screen's, top edge 110 below its top.
    kit::Rect frame = window->Frame();
    EXPECT_DOUBLE_EQ(frame.origin.x + frame.size.width, 1280 - 100);
    // 1024 - 110 = 914, measured from the full frame; from the visible height of 1000 it would be
    // 890.
    EXPECT_DOUBLE_EQ(frame.origin.y + frame.size.height, 1024 - 110);
    // A move is stored and comes back on the next showing.
    window->SetFrame(kit::RectMake(300, 200, frame.size.width, frame.size.height));
    // Setting the frame in code is no drag, so the end of the move is reported by hand; this is
    // the step that stores the position.
    made->draggableViewDidUpdateWindow();
    window->OrderOut();
    // Put elsewhere while hidden, so the 300 checked below can come only from the stored position.
    window->SetFrame(kit::RectMake(0, 0, frame.size.width, frame.size.height));
    controller->ShowWindow();
    EXPECT_DOUBLE_EQ(window->Frame().origin.x, 300);
    made->resetPalettePosition();
    EXPECT_DOUBLE_EQ(window->Frame().origin.x + window->Frame().size.width, 1280 - 100);
    window->OrderOut();
    // The registration is shared by the whole process, so it is taken back for the tests that
    // follow.
    kit::Storyboard::Unregister("PenolithColorMixerViewController", "Color Mixer Window Controller");
    foundation::UserDefaults::UseStandardFile("");
    std::remove(defaultsPath.c_str());
}

TEST(PenolithColorMixerOverlayView, DrawsTheOldColourLeftAndTheNewRightInsideItsCircle)
{
    Ref<PenolithColorMixerOverlayView> overlay = PenolithColorMixerOverlayView::make(kit::RectMake(0, 0, 40, 40));
    // Making an overlay also makes it the current one, with no further call.
    ASSERT_EQ(PenolithColorMixerOverlayView::currentView(), overlay.Get());
    overlay->setPreviousColor(kit::Color_MakeSRGB(1, 0, 0));
    overlay->setNextColor(kit::Color_MakeSRGB(0, 0, 1));
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(40, 40);
    ASSERT_TRUE(bitmap);
    kit::GraphicsContext_Push(bitmap->Context());
    overlay->DrawRect(overlay->Bounds());
    kit::GraphicsContext_Pop();
    // x = 8 and x = 32 lie 12 points either side of the middle at 20, well inside the circle and
    // clear of the line where the colours meet.
    EXPECT_EQ(Bytes(bitmap->PixelAt(8, 20)), "255,0,0");
    EXPECT_EQ(Bytes(bitmap->PixelAt(32, 20)), "0,0,255");
    // The corners of the 40-point square lie outside the circle and must keep no paint at all.
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(1, 1).alpha, 0.0);
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(38, 38).alpha, 0.0);
    // This was the last reference, and the current view must turn null with it and not keep
    // pointing at a destroyed overlay.
    overlay = nullptr;
    EXPECT_EQ(PenolithColorMixerOverlayView::currentView(), nullptr);
}

TEST_F(PenolithColorMixerTest, TheEyedropperReachesTheCurrentMixersStrip)
{
    PenolithColorEyedropperServices services;
    PenolithColorMixerViewController* current = nullptr;
    // The function captures current by reference and the services ask it on each call, so
    // assigning a mixer later takes effect without filling the services again.
    PenolithColorMixerViewController::fillEyedropperServices(&services, [&current] { return current; });
    EXPECT_FALSE(services.mixerPosition()); // no document: no mixer
    // With no mixer the position is empty and a setter must simply do nothing.
    services.setMixerColor1(red);           // goes nowhere
    document0 = red;
    document1 = blue;
    mixer->documentWasLoaded();
    current = mixer.Get();
    EXPECT_EQ(services.mixerPosition(), 120);
    Take();
    // The strip is still at 120, so a new color1 is also the colour in use and goes to the canvas
    // as green. The move to 0 after it then selects red, which is why the last check looks for
    // green anywhere in the notes.
    services.setMixerColor1(kit::Color_MakeSRGB(0, 1, 0));
    services.setMixerPosition(0);
    EXPECT_EQ(mixer->mixColorView()->position(), 0);
    EXPECT_EQ(Bytes(*mixer->mixColorView()->color1()), "0,255,0");
    EXPECT_NE(Take().find("canvas 0,255,0"), std::string::npos);
}
