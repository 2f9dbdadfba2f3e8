// The colour palette window on screen: a click on a swatch reaches the
// mixer's end colour and the canvas colour through the palette's delegate,
// and a colour dragged from another application onto a swatch replaces it
// and is kept in the user defaults.
#include "panels/color-layers/PenolithColorMixerViewController.h"
#include "panels/color-layers/PenolithColorPaletteViewController.h"
#include "panels/color-layers/PenolithPaletteEntry.h"

#include "platform/kit-display/DisplayTest.h"

#include "canvas/PenolithEngineWrapper.h"

#include "foundation/PropertyList.h"
#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
#include "kit/RunLoop.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

using foundation::Ref;

namespace {

// Colours are compared as rounded byte text, so tiny floating-point differences in a channel do
// not fail a test: 250 / 255.0 times 255 rounds to 250. Alpha is left out of the text.
std::string Bytes(kit::Color c)
{
    auto b = [](double v) { return std::to_string(std::lround(v * 255.0)); };
    return b(c.red) + "," + b(c.green) + "," + b(c.blue);
}

// What the document window's controller does with a picked colour: it
// becomes the mixer's current end colour (the mixer stands at its end).
class MixerRelay : public PenolithColorPaletteViewControllerDelegate {
public:
    // Passes the pick to the mixer only and never touches the fixture's canvasColor, so a canvas
    // colour seen by a test must have come out of the mixer itself. A pick that arrives before
    // SetUp has filled in the mixer is dropped.
    void paletteColorPicked(PenolithColorPaletteViewController*, kit::Color color) override
    {
        if (mixer)
            mixer->mixColorView()->setColor1(color);
    }
    PenolithColorMixerViewController* mixer = nullptr;
};

// Wires a real palette window to a real mixer through the relay, over a throwaway defaults file
// and a three-colour factory list. The tests then drive the strip's widget with toolkit events and
// read the results from the palette, the mixer and the defaults.
class ColorPaletteDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a display nothing below is built, yet TearDown still runs, which is why it
        // checks each object and path before using it.
        if (!DisplayTest_Ready())
            return;
        std::string folder = foundation::TemporaryDirectory();
        defaultsPath = folder + "/color-palette-display-defaults.plist";
        factoryPath = folder + "/color-palette-display-factory.plist";
        // A defaults file left by an earlier run could bring its own stored colours, so it goes
        // before the defaults are pointed at that path.
        std::remove(defaultsPath.c_str());
        foundation::UserDefaults::UseStandardFile(defaultsPath);
        std::vector<PaletteColor> colors = {PaletteColorMake(255, 0, 0), PaletteColorMake(0, 255, 0),
                                            PaletteColorMake(0, 0, 255)};
        Ref<foundation::Array> factory = PenolithPaletteEntry_ArrayFromList(colors);
        ASSERT_TRUE(foundation::PropertyList_WriteXMLFile(factory.Get(), factoryPath.c_str(), nullptr));
        // Set before the palette is instantiated, so its list can start from these three colours;
        // the tests rely on finding green and red there.
        PenolithColorPaletteList::setFactoryColorsPath(factoryPath);

        wrapper = PenolithEngineWrapper::make();
        PenolithColorMixerServices mixerServices;
        mixerServices.engineWrapper = [this] { return wrapper.Get(); };
        // The mixer's only way out to a canvas here: the colour is recorded instead of being
        // painted with.
        mixerServices.setCanvasColor = [this](kit::Color c) { canvasColor = c; };
        mixer = PenolithColorMixerViewController::make(mixerServices);
        ASSERT_TRUE(mixer && mixer->GetView());
        mixer->documentWasLoaded();
        // The relay borrows this pointer without owning it; TearDown lets the palette's controller
        // go before the mixer.
        relay.mixer = mixer.Get();

        PenolithColorPaletteViewController::registerStoryboard();
        controller = kit::Storyboard_InstantiateWindowController(
            PenolithColorPaletteViewController::StoryboardName(),
            PenolithColorPaletteViewController::WindowControllerIdentifier());
        ASSERT_TRUE(controller);
        palette = foundation::As<PenolithColorPaletteViewController>(controller->ContentViewController());
        ASSERT_TRUE(palette);
        // The delegate is in place before the document notice and the showing of the window, so
        // picks reported from then on reach the mixer.
        palette->setDelegate(&relay);
        palette->documentWasLoaded();
        controller->ShowWindow();
        kit::Window* window = controller->GetWindow();
        // The tests send events straight to the strip's widget, so both the window's and the
        // strip's widgets must exist and be visible first. A failed assertion here keeps the test
        // body from running.
        ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
            PenolithColorPalette* strip = palette->colorPalette();
            return window->PeerWidget() && window->PeerWidget()->isVisible() && strip->Peer() &&
                   strip->Peer()->Widget()->isVisible();
        }));
    }
    void TearDown() override
    {
        // The current picker is reached through a static accessor rather than the fixture, so one
        // left open would carry over into the next test.
        if (PenolithColorPickerViewController* open = PenolithColorPickerViewController::currentColorPicker())
            open->close();
        if (controller && controller->GetWindow())
            controller->GetWindow()->OrderOut();
        // This plain pointer was taken from the controller's content, so it is cleared before the
        // controller reference is given up.
        palette = nullptr;
        controller = nullptr;
        mixer = nullptr;
        kit::RunLoop_Reset();
        PenolithColorPaletteList::setFactoryColorsPath("");
        foundation::UserDefaults::UseStandardFile("");
        if (!defaultsPath.empty())
            std::remove(defaultsPath.c_str());
        if (!factoryPath.empty())
            std::remove(factoryPath.c_str());
    }

    // The strip widget's point at the middle of swatch `tag` (y down).
    QPointF WidgetPointOf(long tag)
    {
        PenolithColorPalette* strip = palette->colorPalette();
        PenolithPaletteColorButton* swatch = strip->buttonWithTag(tag);
        kit::Rect frame = swatch->Frame();
        // The swatch's frame is in the content view's coordinates, so its middle is converted to
        // the strip's before it can be used on the strip's widget.
        kit::Point p = strip->ConvertPointFromView(kit::PointMake(kit::RectMidX(frame), kit::RectMidY(frame)),
                                                   strip->contentView());
        // The kit counts y upwards and the widget downwards: in a strip 40 high, a point at y 10
        // becomes 30.
        return QPointF(p.x, strip->Frame().size.height - p.y);
    }
    void SendMouse(QEvent::Type type, QPointF local, Qt::MouseButtons held)
    {
        QWidget* widget = palette->colorPalette()->Peer()->Widget();
        // A move changes no button, while a press or release reports the left one. The caller's
        // held value is the state after the event: left for a press, none for a release.
        Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, widget->mapToGlobal(local), changed, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    // Enters and drops `data` at `local` on the strip's widget; answers
    // whether each was accepted.
    std::pair<bool, bool> Drop(QMimeData* data, QPointF local)
    {
        QWidget* widget = palette->colorPalette()->Peer()->Widget();
        QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // The flag is cleared before sending, here and for the drop, so a true result can only
        // come from the handling of the event.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(widget, &enter);
        // A refused drag gets no drop event, so the second answer is false as well.
        if (!enter.isAccepted())
            return {false, false};
        QDropEvent drop(local, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QCoreApplication::sendEvent(widget, &drop);
        return {true, drop.isAccepted()};
    }

    std::string defaultsPath, factoryPath;
    Ref<PenolithEngineWrapper> wrapper;
    Ref<PenolithColorMixerViewController> mixer;
    MixerRelay relay;
    Ref<kit::WindowController> controller;
    PenolithColorPaletteViewController* palette = nullptr;
    // Empty until the mixer reports a colour, which tells "never set" apart from black.
    std::optional<kit::Color> canvasColor;
};

} // namespace

TEST_F(ColorPaletteDisplayTest, AClickOnASwatchBecomesTheMixersEndColourAndTheCanvasColour)
{
    REQUIRE_DISPLAY();
    // A swatch other than the one selected at appearing (a second click on
    // that one would open the replace picker).
    long green = palette->list().tagForColor(kit::Color_MakeSRGB(0, 1, 0));
    ASSERT_GE(green, 0);
    // Moves the selection off green first: to tag 1 when green is tag 0, otherwise to tag 0. The
    // click then has a real change to make.
    if (green == palette->currentSelectedTag()) {
        palette->selectColor(palette->colorPalette()->buttonWithTag(green == 0 ? 1 : 0));
        ASSERT_NE(palette->currentSelectedTag(), green);
    }
    QPointF at = WidgetPointOf(green);
    SendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return palette->currentSelectedTag() == green; }));
    // Checked before the dereference below, since the end colour may be unset.
    ASSERT_TRUE(mixer->mixColorView()->color1());
    EXPECT_EQ(Bytes(*mixer->mixColorView()->color1()), "0,255,0");
    ASSERT_TRUE(canvasColor);
    EXPECT_EQ(Bytes(*canvasColor), "0,255,0");
    EXPECT_EQ(palette->colorPalette()->buttonWithTag(green)->State(), kit::ControlState::On);
}

TEST_F(ColorPaletteDisplayTest, AColourDroppedOnASwatchReplacesItAndIsKeptInTheUserDefaults)
{
    REQUIRE_DISPLAY();
    long red = palette->list().tagForColor(kit::Color_MakeSRGB(1, 0, 0));
    ASSERT_GE(red, 0);
    QMimeData data;
    data.setColorData(QColor(250, 200, 20));
    std::pair<bool, bool> taken = Drop(&data, WidgetPointOf(red));
    EXPECT_TRUE(taken.first) << "the colour was not offered";
    EXPECT_TRUE(taken.second) << "the colour was not taken";
    // Red must be gone, not merely joined by the new colour; -1 is the answer for a colour not in
    // the list. With the count of three below, this shows a replacement in place of an insertion.
    EXPECT_EQ(palette->list().tagForColor(kit::Color_MakeSRGB(1, 0, 0)), -1);
    long dropped = palette->list().tagForColor(kit::Color_MakeSRGB(250 / 255.0, 200 / 255.0, 20 / 255.0));
    ASSERT_GE(dropped, 0);
    EXPECT_EQ(palette->currentSelectedTag(), dropped);
    // Read back from the defaults and not from the palette, so the comparison shows that the drop
    // was written out with the same colours in the same order.
    std::vector<PaletteColor> stored = PenolithPaletteEntry_ListFromArray(
        foundation::UserDefaults::Standard()->ArrayForKey(PenolithColorPaletteList::UserDefaultsKey()).Get());
    EXPECT_EQ(stored, palette->list().colors());
    EXPECT_EQ(stored.size(), 3u);

    // Text that is no colour is not offered.
    QMimeData text;
    text.setText("not a colour");
    EXPECT_FALSE(Drop(&text, WidgetPointOf(0)).first);
    // The refused text must leave the list as it was after the colour drop.
    EXPECT_EQ(palette->list().colors(), stored);
}
