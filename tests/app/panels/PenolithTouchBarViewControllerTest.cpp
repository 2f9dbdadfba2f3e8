// The HSL palette: the two sets of strips kept in step, their value texts,
// the colour handed to the delegate for each step and none for a colour
// set from the mixer, tracking, and the way round through the mixer.
#include "panels/color-layers/PenolithTouchBarViewController.h"

#include "panels/color-layers/PenolithColorMixerViewController.h"

#include "PanelTestSupport.h"

#include "panels/color-layers/ColorSpaceRGBA.h"

#include "canvas/PenolithEngineWrapper.h"
#include "documents/document/PenolithDocument.h"

#include "support/fakepe/FakePE.h"

#include "kit/Screen.h"
#include "kit/Storyboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Drops alpha and rounds to bytes, so that colours which took different routes through the
// conversions compare equal, and a failure prints readable numbers.
std::string Bytes(kit::Color c)
{
    auto b = [](double v) { return std::to_string(std::lround(v * 255.0)); };
    return b(c.red) + "," + b(c.green) + "," + b(c.blue);
}

// The two lists run in parallel, one entry per callback. Tracking is read inside the callback
// because its value after the gesture would not show what each step was told.
class RecordingDelegate : public PenolithTouchBarViewControllerDelegate {
public:
    void touchBarColorDidChange(PenolithTouchBarViewController* touchBar, kit::Color color) override
    {
        colors.push_back(Bytes(color));
        trackingAtEach.push_back(touchBar->isTracking());
    }
    std::vector<std::string> colors;
    std::vector<bool> trackingAtEach;
};

// Builds one palette per test and puts its Touch Bar strips into the test window, where real mouse
// events can reach them. The recorder is a member and outlives the palette, which is released in
// TearDown.
class PenolithTouchBarViewControllerTest : public PanelWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first because the window used further down belongs to it.
        PanelWindowTest::SetUp();
        FakePE_Reset();
        hsl = PenolithTouchBarViewController::make();
        ASSERT_TRUE(hsl);
        ASSERT_TRUE(hsl->GetView());
        hsl->setDelegate(&delegate);
        // Turned on by hand because this palette is not opened through its window controller. The
        // storyboard test below finds it off until ShowWindow.
        hsl->setNotify(true);
        // The Touch Bar row in the test window, so that its strips get events.
        window->ContentView()->AddSubview(hsl->touchBar());
        hsl->touchBar()->SetFrameOrigin(kit::PointMake(0, 0));
    }
    void TearDown() override
    {
        // The palette goes before the base class takes the test window down.
        hsl = nullptr;
        PanelWindowTest::TearDown();
    }
    // The window point at fraction `f` across a Touch Bar strip.
    kit::Point On(PenolithTouchBarSelector* strip, double f)
    {
        // Converting to a null view gives window coordinates, which the mouse helpers take. The
        // width less one matches the span the strips use, so a fraction f should come out as a
        // value close to f.
        kit::Rect frame = strip->ConvertRectToView(strip->Bounds(), nullptr);
        return kit::PointMake(frame.origin.x + f * (frame.size.width - 1), kit::RectMidY(frame));
    }
    struct Values {
        double h, s, l;
    };
    // Copies the three components a strip holds, including the two it does not edit but needs for
    // painting.
    static Values Of(PenolithTouchBarSelector* strip)
    {
        return Values{strip->hue(), strip->saturation(), strip->luminosity()};
    }

    Ref<PenolithTouchBarViewController> hsl;
    RecordingDelegate delegate;
};

} // namespace

TEST_F(PenolithTouchBarViewControllerTest, PureRedFromTheMixerSetsBothSetsAndSendsNothing)
{
    hsl->setColor(kit::Color_MakeSRGB(1, 0, 0));
    EXPECT_TRUE(delegate.colors.empty());
    // A colour set from outside stays silent even with notification on, and leaves the flag as it
    // was, so the next move of a strip is still sent.
    EXPECT_TRUE(hsl->notify());
    for (PenolithTouchBarSelector* strip :
         std::vector<PenolithTouchBarSelector*>{hsl->hueSelector(), hsl->touchBarHueSelector()}) {
        EXPECT_DOUBLE_EQ(strip->hue(), 0.0);
        EXPECT_DOUBLE_EQ(strip->saturation(), 1.0);
        EXPECT_DOUBLE_EQ(strip->luminosity(), 1.0);
    }
    EXPECT_DOUBLE_EQ(hsl->saturationSelector()->saturation(), 1.0);
    EXPECT_DOUBLE_EQ(hsl->touchBarLuminositySelector()->luminosity(), 1.0);
    // The two bytes after the digit are the degree sign in UTF-8.
    for (kit::TextField* field : {hsl->hueTextField(), hsl->touchBarHueTextField()})
        EXPECT_EQ(field->StringValue(), "0\xC2\xB0");
    for (kit::TextField* field : {hsl->saturationTextField(), hsl->luminosityTextField(),
                                  hsl->touchBarSaturationTextField(), hsl->touchBarLuminosityTextField()})
        EXPECT_EQ(field->StringValue(), "100%");
}

TEST_F(PenolithTouchBarViewControllerTest, ValueTextsRoundWithoutWrapping)
{
    // Each value is checked as a hue in degrees and as a percentage. 0.999 * 360 = 359.64 rounds
    // to 360 and is not folded back to 0. 0.125 * 100 = 12.5 rounds up to 13.
    struct Case {
        double value;
        const char* hue;
        const char* percent;
    } cases[] = {
        {0.0, "0\xC2\xB0", "0%"},
        {0.999, "360\xC2\xB0", "100%"},
        {0.5, "180\xC2\xB0", "50%"},
        {0.125, "45\xC2\xB0", "13%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PenolithTouchBarViewController::hueText(c.value), c.hue) << c.value;
        EXPECT_EQ(PenolithTouchBarViewController::percentText(c.value), c.percent) << c.value;
    }
    // A hue that is not a number still has to give a readable text, and it reads as zero.
    EXPECT_EQ(PenolithTouchBarViewController::hueText(std::nan("")), "0\xC2\xB0");
}

TEST_F(PenolithTouchBarViewControllerTest, MovingTheTouchBarSaturationStripMovesThePalettesAndSendsEachStep)
{
    hsl->setColor(kit::Color_MakeSRGB(0.0, 0.5, 1.0)); // hue 210, saturation 1, brightness 1
    PenolithTouchBarSaturationSelector* strip = hsl->touchBarSaturationSelector();
    // Goes through the window's event path rather than calling the strip, so hit testing and
    // coordinate conversion are covered as well.
    Press(On(strip, 0.5));
    EXPECT_TRUE(hsl->isTracking());
    Drag(On(strip, 0.25));
    Release(On(strip, 0.25));
    EXPECT_FALSE(hsl->isTracking());
    // One colour per step: press, drag, release.
    ASSERT_EQ(delegate.colors.size(), 3u);
    // Tracking is already off when the release sends its colour, so a delegate can take a colour
    // that arrives without tracking as the final one.
    EXPECT_EQ(delegate.trackingAtEach, (std::vector<bool>{true, true, false}));
    // The strip's own value is the reference from here on: the pointer only has to land near 0.25,
    // but the other strips must hold exactly the same number.
    double v = strip->saturation();
    EXPECT_NEAR(v, 0.25, 0.01);
    EXPECT_DOUBLE_EQ(hsl->saturationSelector()->saturation(), v);
    EXPECT_DOUBLE_EQ(hsl->luminositySelector()->saturation(), v);
    EXPECT_DOUBLE_EQ(hsl->touchBarLuminositySelector()->saturation(), v);
    // The hue strips do not follow the saturation. They keep showing fully saturated hues, while
    // the luminosity strips take the new value because they paint with it.
    EXPECT_DOUBLE_EQ(hsl->hueSelector()->saturation(), 1.0);
    EXPECT_DOUBLE_EQ(hsl->touchBarHueSelector()->saturation(), 1.0);
    EXPECT_EQ(hsl->saturationTextField()->StringValue(), "25%");
    EXPECT_EQ(hsl->touchBarSaturationTextField()->StringValue(), "25%");
    // The last colour sent is the final one: hue 210 at a quarter saturation.
    EXPECT_EQ(delegate.colors.back(), Bytes(ColorSpaceRGBA_ColorWithSRGBHue(210.0 / 360.0, v, 1.0, 1.0)));
}

TEST_F(PenolithTouchBarViewControllerTest, AHueFromEitherSetReachesBothAndTheOtherStrips)
{
    // This colour has saturation 0.5 and brightness 0.5, neither of them 1, so a strip that keeps
    // full values can be told from one that follows the colour.
    hsl->setColor(kit::Color_MakeSRGB(0.5, 0.25, 0.25));
    double s = hsl->saturationSelector()->saturation();
    double l = hsl->luminositySelector()->luminosity();
    for (PenolithTouchBarHueSelector* source : {hsl->hueSelector(), hsl->touchBarHueSelector()}) {
        source->setHue(1.0 / 3.0);
        // Setting the hue does not tell the delegate, so the test makes the call that a user's
        // move would cause. The palette then copies the hue from the given strip to the others.
        hsl->selectorHueDidChange(source);
        for (PenolithTouchBarSelector* strip : std::vector<PenolithTouchBarSelector*>{
                 hsl->hueSelector(), hsl->saturationSelector(), hsl->luminositySelector(),
                 hsl->touchBarHueSelector(), hsl->touchBarSaturationSelector(), hsl->touchBarLuminositySelector()})
            EXPECT_DOUBLE_EQ(strip->hue(), 1.0 / 3.0);
        // One third of a turn is 120 degrees.
        EXPECT_EQ(hsl->touchBarHueTextField()->StringValue(), "120\xC2\xB0");
        EXPECT_EQ(delegate.colors.back(), Bytes(ColorSpaceRGBA_ColorWithSRGBHue(1.0 / 3.0, s, l, 1.0)));
    }
    // The luminosity strip paints the hue at the current saturation.
    Values lum = Of(hsl->luminositySelector());
    EXPECT_DOUBLE_EQ(lum.s, s);
    // The colour's brightness is 0.5, yet the hue strip stays at 1 so that its band is painted
    // bright.
    EXPECT_DOUBLE_EQ(Of(hsl->hueSelector()).l, 1.0);
}

TEST_F(PenolithTouchBarViewControllerTest, TheMixerTakesTheStripsColourAndSendsTheMixBackWithoutEcho)
{
    // Declared first so that it is destroyed last: the services given to the mixer reach the
    // palette through a reference to this variable.
    Ref<PenolithTouchBarViewController> palette = PenolithTouchBarViewController::make();
    ASSERT_TRUE(palette && palette->GetView());
    PenolithColorMixerServices services;
    Ref<PenolithEngineWrapper> wrapper = PenolithEngineWrapper::make();
    // The lambda holds its own reference to the wrapper, so the wrapper lives as long as the
    // services do.
    services.engineWrapper = [wrapper] { return wrapper.Get(); };
    PenolithTouchBarViewController::fillMixerServices(&services, [&palette] { return palette.Get(); });
    Ref<PenolithColorMixerViewController> mixer = PenolithColorMixerViewController::make(services);
    ASSERT_TRUE(mixer && mixer->GetView());
    // The link now runs both ways: strip moves reach the mixer as the palette's delegate, and the
    // mixer reaches the palette through the services filled in above.
    palette->setDelegate(mixer.Get());
    palette->setNotify(true);
    mixer->documentWasLoaded();

    palette->hueSelector()->setHue(0.5);
    palette->saturationSelector()->setSaturation(1.0);
    palette->luminositySelector()->setLuminosity(1.0);
    // One call is enough for three changed strips, because the colour is put together from the hue
    // just given and the saturation and luminosity the palette's other strips hold. Hue 0.5 at
    // full saturation and brightness is cyan.
    palette->selectorHueDidChange(palette->hueSelector());
    // The mixer's end (it stands at 120) became cyan, and its mix is cyan.
    ASSERT_TRUE(mixer->mixColorView()->color1());
    EXPECT_EQ(Bytes(*mixer->mixColorView()->color1()), "0,255,255");
    EXPECT_EQ(Bytes(*mixer->mixColorView()->interpolatedColor()), "0,255,255");

    // A mix changed at the mixer comes back to the strips.
    mixer->mixColorView()->setColor1(kit::Color_MakeSRGB(1, 0, 0));
    // Pure red has hue 0, so the strip must have left the 0.5 set earlier.
    EXPECT_DOUBLE_EQ(palette->hueSelector()->hue(), 0.0);
    EXPECT_EQ(palette->hueTextField()->StringValue(), "0\xC2\xB0");
    // The mixer was declared after the palette and is therefore released first. A delegate is not
    // owned, as the plain member object used by the fixture shows, so the link is cut while both
    // still exist.
    palette->setDelegate(nullptr);
}

TEST_F(PenolithTouchBarViewControllerTest, TheWindowOpensAtItsDefaultPlaceAndTheCloseButtonToggles)
{
    // The usable area is 20 points lower than the full frame, which lets the position check below
    // tell which of the two the window is placed by.
    Ref<kit::Screen> screen = kit::Screen::Make(3, kit::RectMake(0, 0, 1280, 800), kit::RectMake(0, 0, 1280, 780), 1.0);
    kit::Screen::SetScreens({screen});
    int toggles = 0;
    PenolithTouchBarServices services;
    services.togglePalette = [&toggles] { toggles++; };
    services.currentScreen = [screen] { return screen; };
    // The services have to be registered before the storyboard makes the controller, since nothing
    // else hands them to the palette it creates.
    PenolithTouchBarViewController::registerStoryboard(services);
    Ref<kit::WindowController> controller = kit::Storyboard_InstantiateWindowController(
        PenolithTouchBarViewController::ClassName(), PenolithTouchBarViewController::WindowControllerIdentifier());
    ASSERT_TRUE(controller);
    auto* palette = foundation::As<PenolithTouchBarViewController>(controller->ContentViewController());
    ASSERT_TRUE(palette);
    // No colours are sent while the window has not been shown; showing it turns notification on.
    EXPECT_FALSE(palette->notify());
    controller->ShowWindow();
    EXPECT_TRUE(palette->notify());
    kit::Rect frame = controller->GetWindow()->Frame();
    EXPECT_EQ(frame.origin.x, 160.0);
    // The top edge lies 60 below the full frame's 800, not below the usable 780.
    EXPECT_EQ(kit::RectMaxY(frame), 800.0 - 60.0);
    EXPECT_TRUE(controller->GetWindow()->IsFloatingPanel());
    // The button only asks the service to toggle. The service here just counts, so the test takes
    // the window off the screen itself.
    palette->closeButton()->PerformClick();
    EXPECT_EQ(toggles, 1);
    controller->GetWindow()->OrderOut();
    kit::Screen::SetScreens({});
}

TEST_F(PenolithTouchBarViewControllerTest, TheDocumentsMixerIsTheDelegateWhileTheDocumentIsRepresented)
{
    Ref<PenolithEngineWrapper> wrapper = PenolithEngineWrapper::make();
    Ref<PenolithDocument> document = PenolithDocument::make(wrapper.Get());
    ASSERT_TRUE(document);
    Ref<PenolithColorMixerViewController> mixer = PenolithColorMixerViewController::make({});
    ASSERT_TRUE(mixer);
    // The document must hold the mixer before it is given to the palette, which looks its delegate
    // up there.
    document->setPaletteViewController(PenolithDocumentPalette::ColorMixer, mixer.Get());
    Ref<PenolithTouchBarViewController> palette = PenolithTouchBarViewController::make();
    ASSERT_TRUE(palette);
    palette->SetRepresentedObject(document.Get());
    // The cast selects the delegate base within the mixer, whose address may differ from that of
    // the mixer itself.
    EXPECT_EQ(palette->delegate(), static_cast<PenolithTouchBarViewControllerDelegate*>(mixer.Get()));
    // The document lets its palettes go: the mixer is no longer told.
    palette->SetRepresentedObject(nullptr);
    EXPECT_EQ(palette->delegate(), nullptr);
    // A delegate set by whoever connects the mixer stays.
    palette->setDelegate(&delegate);
    // The palette takes the document's mixer only when it has no delegate yet, so the one set by
    // hand survives.
    palette->SetRepresentedObject(document.Get());
    EXPECT_EQ(palette->delegate(), &delegate);
    document->setPaletteViewController(PenolithDocumentPalette::ColorMixer, nullptr);
}
