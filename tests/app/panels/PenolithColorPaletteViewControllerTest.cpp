// The colour palette window: its height limits, selecting, replacing,
// adding and deleting swatches and the tags kept for them, the eraser, a
// colour set from elsewhere and the colour drop beside the strip, and
// colours dragged onto the strip.
#include "panels/color-layers/PenolithColorPaletteViewController.h"

#include "panels/color-layers/PenolithPaletteEntry.h"
#include "panels/tools/PenolithPanelImages.h"

#include "canvas/PenolithEngineWrapper.h"
#include "documents/document/PenolithDocument.h"

#include "PanelTestSupport.h"

#include "support/ConsoleLogCapture.h"
#include "support/fakepe/FakePE.h"

#include "foundation/PropertyList.h"
#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
#include "kit/BitmapContext.h"
#include "kit/Clock.h"
#include "kit/DraggingInfo.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

using List = std::vector<PaletteColor>;

PaletteColor E(int r, int g, int b) { return PaletteColorMake(r, g, b); }
kit::Color C(int r, int g, int b) { return kit::Color_MakeSRGB(r / 255.0, g / 255.0, b / 255.0); }

// Colours are compared as rounded bytes, so the small errors of dividing by 255 and multiplying
// back do not matter. The orange of the tests reads "255,128,0".
std::string Bytes(kit::Color c)
{
    auto b = [](double v) { return std::to_string(std::lround(v * 255.0)); };
    return b(c.red) + "," + b(c.green) + "," + b(c.blue);
}

class RecordingDelegate : public PenolithColorPaletteViewControllerDelegate {
public:
    void paletteColorPicked(PenolithColorPaletteViewController*, kit::Color color) override
    {
        picked.push_back(Bytes(color));
    }
    std::vector<std::string> picked;
};

// In palette order these are yellow 0, green 1, blue 2, red 3 and black 4, with the eraser at 5.
// The tests mostly ask for a tag by colour, because the order written here is not the order of the
// swatches.
const List FiveColors = {E(255, 0, 0), E(0, 255, 0), E(0, 0, 255), E(255, 255, 0), E(0, 0, 0)};

// Builds the palette window through its storyboard with a real document, a fake paint engine, one
// made-up screen and virtual time. Clock, run loop, screens, defaults and factory path are shared
// by the whole process, so TearDown has to put back what SetUp changed.
class PenolithColorPaletteViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is switched and the run loop emptied before anything is built, so no timer
        // starts on real time and nothing queued by an earlier test runs in this one.
        kit::Clock_UseVirtualTime(100.0);
        kit::RunLoop_Reset();
        FakePE_Reset();
        std::string folder = foundation::TemporaryDirectory();
        defaultsPath = folder + "/color-palette-controller-defaults.plist";
        factoryPath = folder + "/color-palette-controller-factory.plist";
        std::remove(defaultsPath.c_str());
        foundation::UserDefaults::UseStandardFile(defaultsPath);
        Ref<foundation::Array> factory = PenolithPaletteEntry_ArrayFromList(FiveColors);
        ASSERT_TRUE(foundation::PropertyList_WriteXMLFile(factory.Get(), factoryPath.c_str(), nullptr));
        PenolithColorPaletteList::setFactoryColorsPath(factoryPath);
        // The full height of 900 and the usable height of 875 differ on purpose: the height limit
        // of 810 is 0.9 of the first, while the second would give 787.5.
        screen = kit::Screen::Make(7, kit::RectMake(0, 0, 1440, 900), kit::RectMake(0, 0, 1440, 875), 1.0);
        kit::Screen::SetScreens({screen});
        wrapper = PenolithEngineWrapper::make();
        document = PenolithDocument::make(wrapper.Get());
        ASSERT_TRUE(document);
        PenolithColorPaletteServices services;
        // The services read the fixture's members when they are called, so a test may set the
        // canvas colour after the controller has been made.
        services.canvasColor = [this] { return canvasColor; };
        services.togglePalette = [this] { toggles++; };
        services.currentScreen = [this] { return screen; };
        // Comes before the instantiation, which finds the palette by the storyboard's name and
        // builds it with these services.
        PenolithColorPaletteViewController::registerStoryboard(services);
        controller = kit::Storyboard_InstantiateWindowController(
            PenolithColorPaletteViewController::StoryboardName(),
            PenolithColorPaletteViewController::WindowControllerIdentifier());
        ASSERT_TRUE(controller);
        // A plain pointer: the controller owns the window, so it is valid until TearDown lets the
        // controller go.
        window = controller->GetWindow();
        ASSERT_TRUE(window);
        window->SetScreen(screen.Get());
        // A known starting frame with its left edge at 1000 and its top at 300 + 300 = 600. The
        // height test relies on that top edge.
        window->SetFrame(kit::RectMake(1000, 300, 60, 300));
        palette = foundation::RetainRef(
            foundation::As<PenolithColorPaletteViewController>(controller->ContentViewController()));
        ASSERT_TRUE(palette);
        ASSERT_TRUE(palette->GetView());
        palette->SetRepresentedObject(document.Get());
        palette->setDelegate(&delegate);
    }
    void TearDown() override
    {
        // The open picker is reached through a static accessor and can outlast the test that
        // opened it. It is closed while the palette, its delegate, still exists.
        if (PenolithColorPickerViewController* open = PenolithColorPickerViewController::currentColorPicker())
            open->close();
        palette = nullptr;
        controller = nullptr;
        document = nullptr;
        // Emptied after the objects are gone, to drop whatever they had queued, and before the
        // clock returns to real time.
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        kit::Screen::SetScreens({});
        PenolithColorPaletteList::setFactoryColorsPath("");
        foundation::UserDefaults::UseStandardFile("");
        std::remove(defaultsPath.c_str());
        std::remove(factoryPath.c_str());
    }

    // Takes the route of an opened document: the list is stored there first, and then the palette
    // is told to read it. The palette sorts it and writes it back, so tags follow the sorted
    // order. It may be called again within a test.
    void Load(const List& colors)
    {
        document->setColors(PenolithPaletteEntry_ArrayFromList(colors).Get());
        palette->documentWasLoaded();
    }
    // Finds the swatch through the list's tolerant search, so a colour up to two steps away finds
    // it too. A colour without a match has tag -1, which gives a null button.
    PenolithPaletteColorButton* Swatch(kit::Color color)
    {
        return palette->colorPalette()->buttonWithTag(palette->list().tagForColor(color));
    }
    long Tag(kit::Color color) { return palette->list().tagForColor(color); }
    // -99 means that nothing is stored under the key. It is kept apart from -1, which stands for
    // no swatch, and from the real tags, which start at 0.
    long StoredTag(const std::string& key)
    {
        foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
        return defaults->ObjectForKey(key) ? static_cast<long>(defaults->IntegerForKey(key)) : -99;
    }
    std::vector<long> SwatchesOn()
    {
        std::vector<long> on;
        // Runs up to and including the number of colours, because that is the eraser's tag. A test
        // on the result therefore also shows whether the eraser is on.
        for (long t = 0; t <= palette->numberOfColors(); t++)
            if (PenolithPaletteColorButton* swatch = palette->colorPalette()->buttonWithTag(t))
                if (swatch->State() == kit::ControlState::On)
                    on.push_back(t);
        return on;
    }
    // Taking the calls empties the engine's record, including those that do not match the prefix.
    // Ask for one prefix per step, or a second question will find nothing.
    std::vector<std::string> Calls(const std::string& prefix)
    {
        std::vector<std::string> found;
        for (const std::string& call : FakePE_TakeCalls())
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }
    List DocumentColors() { return PenolithPaletteEntry_ListFromArray(document->colors()); }
    // The drag carries one item with nothing but colour text, as another program might offer it.
    // The point is given in the strip's own coordinates.
    Ref<kit::DraggingInfo> ColorDrag(const std::string& text, kit::Point at)
    {
        kit::DragItem item;
        item.colorText = text;
        return kit::DraggingInfo::Make({item}, at);
    }
    // The strip point at the middle of swatch `tag`.
    kit::Point StripPointOf(long tag)
    {
        PenolithColorPalette* strip = palette->colorPalette();
        PenolithPaletteColorButton* swatch = strip->buttonWithTag(tag);
        kit::Rect frame = swatch->Frame();
        return strip->ConvertPointFromView(kit::PointMake(kit::RectMidX(frame), kit::RectMidY(frame)),
                                           strip->contentView());
    }

    std::string defaultsPath, factoryPath;
    Ref<kit::Screen> screen;
    Ref<PenolithEngineWrapper> wrapper;
    Ref<PenolithDocument> document;
    Ref<kit::WindowController> controller;
    kit::Window* window = nullptr;
    Ref<PenolithColorPaletteViewController> palette;
    RecordingDelegate delegate;
    std::optional<kit::Color> canvasColor;
    int toggles = 0;
};

} // namespace

TEST_F(PenolithColorPaletteViewControllerTest, TheWindowHeightFollowsTheNumberOfColoursAndTheScreen)
{
    // 5 colours on a 900-point screen: 5 x 40 + 120.
    Load(FiveColors);
    EXPECT_EQ(window->Frame().size.height, 320.0);
    EXPECT_EQ(window->MaxSize().height, 320.0);
    EXPECT_EQ(window->MinSize().height, 240.0);
    // The top edge stays where it was.
    EXPECT_EQ(kit::RectMaxY(window->Frame()), 600.0);

    // 30 colours: at most 0.9 of the screen, at least 760 when opened.
    List many;
    // Red rises by 8 and green falls by 8 from one colour to the next, so any two differ by at
    // least 16 in total. That is far beyond the match distance of 2, and the 30 stay separate.
    for (int i = 0; i < 30; i++)
        many.push_back(E(8 * i, 255 - 8 * i, (i * 37) % 256));
    Load(many);
    EXPECT_EQ(palette->numberOfColors(), 30);
    // By the formula 30 colours would need 30 x 40 + 120 = 1320 points, so the screen sets the
    // limit: 0.9 x 900 = 810.
    EXPECT_EQ(window->MaxSize().height, 810.0);
    EXPECT_GE(window->Frame().size.height, 760.0);
    EXPECT_LE(window->Frame().size.height, 810.0);
    // The loaded list went back to the document, sorted.
    EXPECT_EQ(DocumentColors(), palette->list().colors());
}

TEST_F(PenolithColorPaletteViewControllerTest, AClickSelectsASwatchAndASecondClickOpensTheReplacePicker)
{
    Load(FiveColors);
    kit::Color red = C(255, 0, 0), blue = C(0, 0, 255);
    // The handler is called without a click, so the swatch does not turn itself on. That it is on
    // afterwards is the controller's work.
    palette->colorButtonPressed(Swatch(red));
    EXPECT_EQ(palette->currentSelectedTag(), Tag(red));
    EXPECT_EQ(SwatchesOn(), std::vector<long>{Tag(red)});
    EXPECT_EQ(delegate.picked, std::vector<std::string>{"255,0,0"});
    EXPECT_EQ(StoredTag(PenolithColorPaletteViewController::CurrentSelectedTagKey()), Tag(red));
    EXPECT_FALSE(palette->replaceColorWindowController());

    // Another swatch: only selected.
    palette->colorButtonPressed(Swatch(blue));
    EXPECT_EQ(palette->currentSelectedTag(), Tag(blue));
    // The swatch selected before is remembered next to the current one, in memory and in the
    // defaults, so that the palette can go back to it.
    EXPECT_EQ(palette->previousSelectedTag(), Tag(red));
    EXPECT_EQ(StoredTag(PenolithColorPaletteViewController::PreviousSelectedTagKey()), Tag(red));
    EXPECT_EQ(SwatchesOn(), std::vector<long>{Tag(blue)});
    EXPECT_FALSE(palette->replaceColorWindowController());

    // The selected one again: the replace picker, seeded with its colour.
    palette->colorButtonPressed(Swatch(blue));
    ASSERT_TRUE(palette->replaceColorWindowController());
    auto* picker = PenolithColorPickerViewController::currentColorPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->delegate(), palette.Get());
    EXPECT_EQ(Bytes(picker->baseColor()), "0,0,255");
    EXPECT_TRUE(picker->isPresented());
    // Laid out over the swatch's screen, its window is the panel and its
    // arrow alone.
    kit::Rect shown = palette->replaceColorWindowController()->GetWindow()->Frame();
    EXPECT_DOUBLE_EQ(shown.size.width, 275.0);
    EXPECT_LT(shown.size.height, 300.0);
}

TEST_F(PenolithColorPaletteViewControllerTest, ReplacingASwatchWithAColourOfThePaletteSelectsThatOne)
{
    Load(FiveColors);
    kit::Color red = C(255, 0, 0), green = C(0, 255, 0);
    // Selected first and then held: a long press opens the replace picker for the swatch without a
    // second click.
    palette->colorButtonPressed(Swatch(red));
    palette->colorButtonLongPressed(Swatch(red));
    auto* picker = PenolithColorPickerViewController::currentColorPicker();
    ASSERT_TRUE(picker);
    delegate.picked.clear();
    // Green one step away: it matches the green swatch.
    picker->setColor(C(0, 254, 1));
    picker->accept();
    // Red is taken out, and since the new colour matches green, nothing is put in its place. Five
    // colours become four, with the existing green selected.
    EXPECT_EQ(palette->numberOfColors(), 4);
    EXPECT_EQ(Tag(red), -1);
    EXPECT_EQ(palette->currentSelectedTag(), Tag(green));
    EXPECT_EQ(SwatchesOn(), std::vector<long>{Tag(green)});
    EXPECT_FALSE(palette->replaceColorWindowController());
    // The picker's closing selected it again, which tells the delegate.
    ASSERT_FALSE(delegate.picked.empty());
    EXPECT_EQ(delegate.picked.back(), "0,255,0");
    EXPECT_EQ(DocumentColors().size(), 4u);
}

TEST_F(PenolithColorPaletteViewControllerTest, TheAddPickerStartsFromTheCanvasColourAndAddsItsChoice)
{
    Load(FiveColors);
    // Set before the picker opens, because that is when the starting colour is taken from the
    // canvas.
    canvasColor = C(10, 20, 30);
    palette->colorButtonPressed(Swatch(C(0, 0, 255)));
    palette->addColor(nullptr);
    ASSERT_TRUE(palette->addColorWindowController());
    auto* picker = PenolithColorPickerViewController::currentColorPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(Bytes(picker->baseColor()), "10,20,30");
    EXPECT_FALSE(picker->isPresented());

    // The live preview reaches the brush, each component a multiple of 1/255.
    FakePE_TakeCalls();
    palette->colorPickerUpdatedWithColor(picker, kit::Color_MakeSRGB(0.5, 0.25, 1.2));
    std::vector<std::string> brush = Calls("PESetBrushColor");
    ASSERT_EQ(brush.size(), 1u);
    FakePE_Reset();
    // The expected text comes from the fake engine itself, so both sides format their numbers
    // alike. 0.5 x 255 = 127.5 rounds to 128, 0.25 x 255 = 63.75 to 64, and 1.2 is held to 1.
    PESetBrushColor(128 / 255.0f, 64 / 255.0f, 1.0f);
    EXPECT_EQ(brush[0], FakePE_TakeCalls().at(0));
    // A preview changes the brush alone. The palette grows when the choice is accepted.
    EXPECT_EQ(palette->numberOfColors(), 5);

    kit::Color added = C(200, 100, 50);
    picker->setColor(added);
    picker->accept();
    EXPECT_EQ(palette->numberOfColors(), 6);
    EXPECT_EQ(palette->currentSelectedTag(), Tag(added));
    EXPECT_EQ(SwatchesOn(), std::vector<long>{Tag(added)});
    EXPECT_EQ(window->Frame().size.height, 6 * 40.0 + 120.0);
    // The previously selected colour is still the previous one, under its new tag.
    EXPECT_EQ(palette->previousSelectedTag(), Tag(C(0, 0, 255)));
    EXPECT_EQ(StoredTag(PenolithColorPaletteViewController::CurrentSelectedTagKey()), Tag(added));
}

TEST_F(PenolithColorPaletteViewControllerTest, DeletingSwatchesKeepsTheSelectionOnTheSameColour)
{
    Load(FiveColors);
    // The colour at tag 3 has swatches above it.
    kit::Color chosen = *palette->list().colorWithTag(3);
    palette->colorButtonPressed(Swatch(chosen));
    ASSERT_EQ(palette->currentSelectedTag(), 3);
    // The same command turns remove mode on and, called again further down, off.
    palette->removeColor(nullptr);
    ASSERT_TRUE(palette->colorPalette()->removeMode());
    // A swatch above the selected one: the same colour stays selected.
    palette->colorButtonPressed(palette->colorPalette()->buttonWithTag(0));
    EXPECT_EQ(palette->numberOfColors(), 4);
    // Yellow at tag 0 is gone, so red moved up from 3 to 2 and the selection had to follow it.
    EXPECT_EQ(palette->currentSelectedTag(), 2);
    EXPECT_EQ(palette->currentSelectedTag(), Tag(chosen));
    EXPECT_EQ(window->Frame().size.height, 4 * 40.0 + 120.0);

    // The selected one: swatch 0 becomes the selected one, turned on and
    // told to the delegate when remove mode ends.
    delegate.picked.clear();
    palette->colorButtonPressed(Swatch(chosen));
    EXPECT_EQ(palette->numberOfColors(), 3);
    // With the selected swatch deleted, the first of those left takes its place, here green. The
    // tag is stored at once, but the delegate hears of it when the mode ends.
    EXPECT_EQ(palette->currentSelectedTag(), 0);
    EXPECT_EQ(StoredTag(PenolithColorPaletteViewController::CurrentSelectedTagKey()), 0);
    palette->removeColor(nullptr);
    EXPECT_FALSE(palette->colorPalette()->removeMode());
    EXPECT_EQ(SwatchesOn(), std::vector<long>{0});
    ASSERT_EQ(delegate.picked.size(), 1u);
    EXPECT_EQ(delegate.picked[0], Bytes(*palette->list().colorWithTag(0)));
}

TEST_F(PenolithColorPaletteViewControllerTest, RemoveModeEndsWithTwoColoursAndNeverStartsWithOne)
{
    Load({E(255, 0, 0), E(0, 0, 255)});
    palette->removeColor(nullptr);
    ASSERT_TRUE(palette->colorPalette()->removeMode());
    EXPECT_EQ(palette->removeButton()->GetImage(), PenolithPanelImages_Named("pn20.checkmark"));
    // Sorted, blue is 0 and red is 1, so red goes. With a single colour left the mode ends by
    // itself, and the button changes from the checkmark back to the minus.
    palette->colorButtonPressed(palette->colorPalette()->buttonWithTag(1));
    EXPECT_EQ(palette->numberOfColors(), 1);
    EXPECT_FALSE(palette->colorPalette()->removeMode());
    EXPECT_EQ(palette->removeButton()->GetImage(), PenolithPanelImages_Named("pn20.minus"));
    // Asking again with one colour has no effect, so the palette cannot be emptied this way.
    palette->removeColor(nullptr);
    EXPECT_FALSE(palette->colorPalette()->removeMode());
}

TEST_F(PenolithColorPaletteViewControllerTest, TheEraserStoresNoTagSoAppearingSelectsTheColourBeforeIt)
{
    Load(FiveColors);
    kit::Color green = C(0, 255, 0);
    palette->colorButtonPressed(Swatch(green));
    delegate.picked.clear();
    FakePE_TakeCalls();
    // With five colours the eraser has tag 5. It becomes the current swatch in memory, and green
    // becomes the previous one.
    palette->eraserButtonPressed(palette->colorPalette()->buttonWithTag(5));
    EXPECT_EQ(palette->currentSelectedTag(), 5);
    EXPECT_EQ(palette->previousSelectedTag(), Tag(green));
    EXPECT_EQ(SwatchesOn(), std::vector<long>{5});
    EXPECT_EQ(Calls("PESetBrushAsEraser"), std::vector<std::string>{"PESetBrushAsEraser(true)"});
    EXPECT_TRUE(delegate.picked.empty());
    // The stored tag still means green, so reopening the palette finds a colour there and not the
    // eraser.
    EXPECT_EQ(StoredTag(PenolithColorPaletteViewController::CurrentSelectedTagKey()), Tag(green));
    EXPECT_FALSE(palette->currentColor());

    // Hidden and shown again: the colour before the eraser.
    palette->ViewDidAppear();
    EXPECT_EQ(palette->currentSelectedTag(), Tag(green));
    EXPECT_EQ(delegate.picked, std::vector<std::string>{"0,255,0"});
    // Opened again: the stored tag is the colour's.
    palette->documentWasLoaded();
    EXPECT_EQ(palette->currentSelectedTag(), Tag(green));
}

TEST_F(PenolithColorPaletteViewControllerTest, AColourNotInThePaletteShowsTheDropUntilAPaletteColourComes)
{
    Load(FiveColors);
    // The drop is shown and hidden together with the palette window, so the palette has to be
    // visible for the check on the drop below.
    controller->ShowWindow();
    palette->colorButtonPressed(Swatch(C(255, 0, 0)));
    // The drop's window controller is added to the document's while it exists and taken out again
    // afterwards, so the count is compared before and after.
    size_t controllersBefore = document->WindowControllers().size();
    FakePE_TakeCalls();

    kit::Color orange = C(255, 128, 0);
    palette->setCurrentColor(orange);
    EXPECT_EQ(Calls("PESetBrushAsEraser"), std::vector<std::string>{"PESetBrushAsEraser(false)"});
    ASSERT_TRUE(palette->colorDropWindowController());
    EXPECT_EQ(document->WindowControllers().size(), controllersBefore + 1);
    EXPECT_TRUE(palette->colorDropWindowController()->GetWindow()->IsVisible());
    EXPECT_EQ(palette->currentSelectedTag(), -1);
    EXPECT_TRUE(SwatchesOn().empty());
    // The palette reports the colour it was given although no swatch stands for it.
    EXPECT_EQ(Bytes(*palette->currentColor()), "255,128,0");
    // The drop points at the place the colour would take: its middle on the
    // bottom edge of the swatch above that place, just left of the strip,
    // or at the window's top left corner when the place is the first.
    std::vector<PaletteColor> withOrange = palette->list().colors();
    withOrange.push_back(E(255, 128, 0));
    // The expected place comes from sorting the list with the colour added. Orange, at about 30
    // degrees, goes ahead of yellow at 60, so its place is 0 and the drop index is -1: there is no
    // swatch above it.
    withOrange = PenolithColorPaletteList::sortedColors(withOrange);
    long place = static_cast<long>(std::find(withOrange.begin(), withOrange.end(), E(255, 128, 0)) - withOrange.begin());
    EXPECT_EQ(palette->colorDropIndex(), place - 1);
    kit::Rect drop = palette->colorDropWindowController()->GetWindow()->Frame();
    kit::Rect w = window->Frame();
    if (place == 0) {
        EXPECT_EQ(kit::RectMaxX(drop), w.origin.x);
        EXPECT_EQ(kit::RectMaxY(drop), kit::RectMaxY(w));
    } else {
        // Further down the list the drop would reach 10 points into the window, to point at the
        // edge between two swatches.
        EXPECT_EQ(kit::RectMaxX(drop), w.origin.x + 10.0);
        EXPECT_LE(kit::RectMaxY(drop), kit::RectMaxY(w));
    }
    // The tags of a colour from elsewhere are not stored.
    EXPECT_EQ(StoredTag(PenolithColorPaletteViewController::CurrentSelectedTagKey()), Tag(C(255, 0, 0)));

    // Hiding the palette hides the drop.
    palette->hideWindow(nullptr);
    EXPECT_FALSE(palette->colorDropWindowController()->GetWindow()->IsVisible());
    palette->showWindow(nullptr);
    EXPECT_TRUE(palette->colorDropWindowController()->GetWindow()->IsVisible());

    // A colour two steps from blue selects blue and removes the drop.
    palette->setCurrentColor(C(1, 0, 254));
    EXPECT_FALSE(palette->colorDropWindowController());
    EXPECT_EQ(document->WindowControllers().size(), controllersBefore);
    EXPECT_EQ(palette->currentSelectedTag(), Tag(C(0, 0, 255)));
    EXPECT_EQ(SwatchesOn(), std::vector<long>{Tag(C(0, 0, 255))});
}

TEST_F(PenolithColorPaletteViewControllerTest, TheDropsButtonAddsItsColourAndTheDropStaysUntilTheNextColour)
{
    Load(FiveColors);
    kit::Color orange = C(255, 128, 0);
    palette->setCurrentColor(orange);
    ASSERT_TRUE(palette->colorDropWindowController());
    auto* drop = foundation::As<PenolithColorDropViewController>(
        palette->colorDropWindowController()->ContentViewController());
    ASSERT_TRUE(drop);
    ASSERT_TRUE(drop->addColorButton());
    // Setting the colour may already have been reported, so the list is cleared to leave just the
    // pick made by the button.
    delegate.picked.clear();
    drop->addColorButton()->PerformClick();
    EXPECT_EQ(palette->numberOfColors(), 6);
    EXPECT_EQ(palette->currentSelectedTag(), Tag(orange));
    EXPECT_EQ(SwatchesOn(), std::vector<long>{Tag(orange)});
    EXPECT_EQ(delegate.picked, std::vector<std::string>{"255,128,0"});
    EXPECT_TRUE(palette->colorDropWindowController());
    // The same colour as before, but it is in the palette now, so it selects its swatch and the
    // drop is no longer needed.
    palette->setCurrentColor(orange);
    EXPECT_FALSE(palette->colorDropWindowController());
}

TEST_F(PenolithColorPaletteViewControllerTest, TheDropPictureIsADiscPointingRightWithAWhitePlus)
{
    // The disc is as wide as the picture is high, 28 points with its centre at (14,14). The other
    // 8 points of the width hold the tip on the right.
    const double w = 36, s = 28;
    Ref<kit::Image> image = PenolithColorDropViewController::dropImage(C(0, 0, 200), w, s);
    ASSERT_TRUE(image);
    // Read at twice the size, as it is drawn: the plus's 1-point lines then
    // cover whole pixels.
    std::unique_ptr<kit::BitmapContext> bitmap =
        kit::BitmapContext::Make(static_cast<int>(2 * w), static_cast<int>(2 * s));
    ASSERT_TRUE(bitmap);
    bitmap->Context()->DrawImage(image.Get(), kit::RectMake(0, 0, 2 * w, 2 * s));
    struct Case {
        const char* where;
        int x, y;
        const char* expected; // "colour", "white" or "clear"
    } cases[] = {
        {"inside the disc, off the plus", 8, 8, "colour"},
        {"the plus's centre", 14, 14, "white"},
        {"the point, near its tip", 32, 14, "colour"},
        {"above the point, right of the disc", 32, 24, "clear"},
        {"a corner", 0, 0, "clear"},
    };
    for (const Case& c : cases) {
        kit::Color pixel = bitmap->PixelAt(2 * c.x, 2 * c.y);
        // Transparency is tested first, because a clear pixel's colour says nothing. Red and green
        // are enough to tell white from the disc, which has neither.
        std::string kind = pixel.alpha < 0.1                                   ? "clear"
                           : pixel.red > 0.9 && pixel.green > 0.9 ? "white"
                                                                               : "colour";
        EXPECT_EQ(kind, c.expected) << c.where;
    }
}

TEST_F(PenolithColorPaletteViewControllerTest, AColourDroppedOnASwatchReplacesItAndOnTheEraserIsAdded)
{
    Load(FiveColors);
    PenolithColorPalette* strip = palette->colorPalette();
    long redTag = Tag(C(255, 0, 0));
    // The text #10a0f0 is 16, 160, 240 in decimal, which is the colour looked for below.
    Ref<kit::DraggingInfo> onRed = ColorDrag("#10a0f0", StripPointOf(redTag));
    EXPECT_EQ(strip->DraggingEntered(onRed.Get()), static_cast<int>(kit::DragOperation::Copy));
    EXPECT_TRUE(strip->PerformDragOperation(onRed.Get()));
    EXPECT_EQ(Tag(C(255, 0, 0)), -1);
    // A replacement leaves the number of colours as it was. The new colour takes its own sorted
    // place, which need not be that of red, so its tag is asked for again.
    EXPECT_EQ(palette->numberOfColors(), 5);
    EXPECT_EQ(palette->currentSelectedTag(), Tag(C(16, 160, 240)));
    EXPECT_EQ(delegate.picked.back(), "16,160,240");
    // Kept in the user defaults' list and the document's.
    List stored = PenolithPaletteEntry_ListFromArray(
        foundation::UserDefaults::Standard()->ArrayForKey(PenolithColorPaletteList::UserDefaultsKey()).Get());
    EXPECT_NE(std::find(stored.begin(), stored.end(), E(16, 160, 240)), stored.end());
    EXPECT_EQ(DocumentColors(), stored);

    // On the eraser: added.
    Ref<kit::DraggingInfo> onEraser = ColorDrag("#808080", StripPointOf(palette->numberOfColors()));
    EXPECT_TRUE(strip->PerformDragOperation(onEraser.Get()));
    EXPECT_EQ(palette->numberOfColors(), 6);
    EXPECT_GE(Tag(C(128, 128, 128)), 0);
}

TEST_F(PenolithColorPaletteViewControllerTest, DroppedDataThatIsNoColourIsRefused)
{
    Load(FiveColors);
    PenolithColorPalette* strip = palette->colorPalette();
    List before = palette->list().colors();
    kit::DragItem file;
    file.fileURL = "file:///tmp/x.png";
    kit::DragItem bad;
    bad.colorText = "#12345"; // a digit short: what a sender may put there
    // Three kinds of refusal: an item without colour text, a text that cannot be read as a colour,
    // and a drag with no items at all.
    for (Ref<kit::DraggingInfo> info : {kit::DraggingInfo::Make({file}, StripPointOf(0)),
                                        kit::DraggingInfo::Make({bad}, StripPointOf(0)),
                                        kit::DraggingInfo::Make({}, StripPointOf(0))}) {
        ConsoleLogCapture capture;
        EXPECT_EQ(strip->DraggingEntered(info.Get()), static_cast<int>(kit::DragOperation::None));
        // The drop is tried although entering was refused. Performing it has to check the data for
        // itself, since it may be called without regard to the earlier answer.
        EXPECT_FALSE(strip->PerformDragOperation(info.Get()));
        EXPECT_TRUE(capture.Contains("holds no colour"));
    }
    EXPECT_EQ(palette->list().colors(), before);
}

TEST_F(PenolithColorPaletteViewControllerTest, TheCloseButtonRunsTheToggle)
{
    Load(FiveColors);
    palette->closeButton()->PerformClick();
    EXPECT_EQ(toggles, 1);
}

TEST_F(PenolithColorPaletteViewControllerTest, AClickInRemoveModeDeletesTheSwatchUnderThePointer)
{
    Load(FiveColors);
    palette->removeColor(nullptr);
    ASSERT_TRUE(palette->colorPalette()->removeMode());
    long blueTag = Tag(C(0, 0, 255));
    PenolithPaletteColorButton* swatch = palette->colorPalette()->buttonWithTag(blueTag);
    // Bounds are in the swatch's own coordinates, and a null view asks for window coordinates,
    // which the events need.
    kit::Rect inWindow = swatch->ConvertRectToView(swatch->Bounds(), nullptr);
    kit::Point at = kit::PointMake(kit::RectMidX(inWindow), kit::RectMidY(inWindow));
    // The strip hands a quick click to the swatch at the release; the
    // swatch's action rebuilds the strip while the swatch is still handling it.
    window->SendEvent(PanelTest_Event(kit::EventType::LeftMouseDown, at, window).Get());
    window->SendEvent(PanelTest_Event(kit::EventType::LeftMouseUp, at, window).Get());
    EXPECT_EQ(palette->numberOfColors(), 4);
    EXPECT_EQ(Tag(C(0, 0, 255)), -1);
    // Four colours are left, so the mode goes on and further swatches can be removed. The `swatch`
    // pointer is not used again, because the rebuild has replaced the buttons.
    EXPECT_TRUE(palette->colorPalette()->removeMode());
}
