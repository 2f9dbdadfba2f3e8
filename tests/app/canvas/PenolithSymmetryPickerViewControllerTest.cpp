// The symmetry picker palette: its four choices, what a click tells the
// delegate and highlights, the silent selection by axes number, and where
// the palette window goes (the frames it stores per screen).
#include "canvas/PenolithPalettePlacement.h"
#include "canvas/PenolithSymmetryPickerImages.h"
#include "canvas/PenolithSymmetryPickerViewController.h"

#include "foundation/Dictionary.h"
#include "foundation/StandardDirectories.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/Event.h"
#include "kit/Screen.h"

#include <gtest/gtest.h>

#include <cstdio>

using foundation::Ref;

namespace {

// The defaults entry under this key is a dictionary from a screen's number, written as text, to a
// frame, also as text: "11" leads to "{{400, 300}, {212, 56}}" after the move tested below.
const char* const FrameKey = "PenolithSymmetryPickerViewController.windowFrame";

// Stands in for the owner of the picker. The two lists grow together, one entry per call, so their
// length also shows how often the picker reported. A call without a choice is noted as -1.
class RecordingPickerDelegate : public PenolithSymmetryPickerViewControllerDelegate {
public:
    void pickerSymmetry(PenolithSymmetryPickerViewController* picker, SymmetryChoice* choice) override
    {
        pickers.push_back(picker);
        axes.push_back(choice ? choice->axes() : -1);
    }
    std::vector<PenolithSymmetryPickerViewController*> pickers;
    std::vector<int> axes;
};

// Sets up a picker with an empty defaults file and one 1280 x 1000 visible screen. The services it
// asks are closures over the fixture's fields, so a test steers the picker by changing those
// fields and reads what it asked for from the notes.
class PenolithSymmetryPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defaultsPath = foundation::TemporaryDirectory() + "/symmetry-picker-defaults.plist";
        // A file left by an aborted run is removed before the store is pointed at the path, so
        // every test begins with no stored frames.
        std::remove(defaultsPath.c_str());
        foundation::UserDefaults::UseStandardFile(defaultsPath);
        screen = kit::Screen::Make(11, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1.0);
        kit::Screen::SetScreens({screen});
        PenolithSymmetryPickerServices services;
        // Both closures read the field when they are called, so a test can change the screen or
        // the document after the picker has been made. The screen is in fact still null while the
        // picker is being made and is set only at the end.
        services.currentScreen = [this] { return current; };
        services.hasCurrentDocument = [this] { return hasDocument; };
        services.hideSymmetryPalette = [this] { notes.push_back("setSymmetryPaletteHidden YES"); };
        services.showHelp = [this](const std::string& type, long page, bool contextual) {
            notes.push_back("help " + type + " " + std::to_string(page) + (contextual ? " contextual" : ""));
        };
        picker = PenolithSymmetryPickerViewController::make(services);
        picker->setDelegate(&pickerDelegate);
        current = screen;
    }
    void TearDown() override
    {
        // The picker goes first, while the screens and the defaults it works with are still in
        // place.
        picker = nullptr;
        kit::Screen::SetScreens({});
        foundation::UserDefaults::UseStandardFile("");
        std::remove(defaultsPath.c_str());
    }

    foundation::UserDefaults* Defaults() { return foundation::UserDefaults::Standard(); }

    void Click(kit::Button* button)
    {
        // A null target view converts to window coordinates, which is what a mouse event carries.
        // The point (5, 5) has to lie within the button for the press to count.
        kit::Point inside = button->ConvertPointToView(kit::PointMake(5, 5), nullptr);
        kit::EventFields fields;
        fields.type = kit::EventType::LeftMouseDown;
        fields.locationInWindow = inside;
        // The events go straight to the button without hit testing, so this checks the button's
        // action but not whether something covers it; the drag handle test looks at that.
        button->MouseDown(kit::Event::Make(fields).Get());
        fields.type = kit::EventType::LeftMouseUp;
        button->MouseUp(kit::Event::Make(fields).Get());
    }

    // Indices of the buttons showing the selected background.
    std::vector<size_t> Highlighted()
    {
        std::vector<size_t> highlighted;
        // The comparison is by pointer, so it relies on a lookup by name handing out the same
        // image object each time.
        kit::Image* pattern = PenolithSymmetryPickerImages_Named("pnm20.tip.selected");
        for (size_t i = 0; i < picker->choiceButtons().size(); ++i)
            if (picker->choiceButtons()[i]->BackgroundPattern() == pattern)
                highlighted.push_back(i);
        return highlighted;
    }

    std::string defaultsPath;
    Ref<kit::Screen> screen;
    // The screen the services report, kept apart from the one in the system's list so a test can
    // swap it to imitate a smaller or a different screen.
    Ref<kit::Screen> current;
    bool hasDocument = true;
    std::vector<std::string> notes;
    // Declared before the picker and so destroyed after it, because the picker is given a plain
    // pointer to it.
    RecordingPickerDelegate pickerDelegate;
    Ref<PenolithSymmetryPickerViewController> picker;
};

TEST_F(PenolithSymmetryPickerTest, TheFourChoicesComeInOrderWithTheirPictures)
{
    picker->view();
    const struct {
        const char* title;
        const char* image;
        int axes;
    } expected[] = {{"01", "pn20.symmetry.2", 1}, {"02", "pn20.symmetry.4", 2}, {"03", "pn20.symmetry.6", 3},
                    {"04", "pn20.symmetry.8", 4}};
    ASSERT_EQ(picker->symmetryChoices().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SymmetryChoice* choice = picker->symmetryChoices()[i].Get();
        EXPECT_EQ(choice->title(), expected[i].title);
        EXPECT_EQ(choice->axes(), expected[i].axes);
        ASSERT_NE(choice->image(), nullptr);
        EXPECT_EQ(choice->image(), PenolithSymmetryPickerImages_Named(expected[i].image));
    }
    EXPECT_EQ(picker->selectedSymmetry(), nullptr);
    // An unknown name gives null, so the lookup has no substitute picture that could hide a
    // misspelt name in the table above.
    EXPECT_EQ(PenolithSymmetryPickerImages_Named("pn20.symmetry.3"), nullptr);
}

TEST_F(PenolithSymmetryPickerTest, ShowingBuildsOneSquareToggleButtonPerChoiceNoneHighlighted)
{
    picker->showWindow();
    const std::vector<Ref<kit::Button>>& buttons = picker->choiceButtons();
    ASSERT_EQ(buttons.size(), 4u);
    // The height of the stack view sets the side of the square buttons, so changing that height
    // resizes all the choices.
    double side = picker->symmetryButtonsStackView()->Frame().size.height;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The tag equals the index of the choice, so buttons and choices have to stay in the same
        // order.
        EXPECT_EQ(buttons[i]->Tag(), static_cast<long>(i));
        EXPECT_EQ(buttons[i]->Superview(), picker->symmetryButtonsStackView());
        EXPECT_TRUE(kit::SizeEqual(buttons[i]->Frame().size, kit::SizeMake(side, side)));
        EXPECT_EQ(buttons[i]->Type(), kit::ButtonType::Toggle);
        EXPECT_FALSE(buttons[i]->IsBordered());
        EXPECT_EQ(buttons[i]->GetImage(), picker->symmetryChoices()[i]->image());
        EXPECT_EQ(buttons[i]->State(), kit::ControlState::Off);
    }
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_TRUE(picker->window()->IsFloatingPanel());
    EXPECT_TRUE(picker->window()->IsVisible());
    // Sized to the box, at the default place on an empty store.
    EXPECT_DOUBLE_EQ(picker->window()->Frame().size.width, picker->backgroundBox()->Frame().size.width);
    // The default place is 160 to the right of and 60 above the origin of the screen's visible
    // frame, which is (0, 0) here.
    EXPECT_TRUE(kit::PointEqual(picker->window()->Frame().origin, kit::PointMake(160, 60)));
    picker->hideWindow();
}

TEST_F(PenolithSymmetryPickerTest, AClickTellsTheDelegateAndHighlightsOnlyThatButtonEveryTime)
{
    picker->showWindow();
    // Index 2 is the third choice, so the delegate hears 3 axes, not 2.
    Click(picker->choiceButtons()[2].Get());
    EXPECT_EQ(pickerDelegate.axes, std::vector<int>{3});
    EXPECT_EQ(pickerDelegate.pickers, std::vector<PenolithSymmetryPickerViewController*>{picker.Get()});
    EXPECT_EQ(picker->selectedSymmetry(), picker->symmetryChoices()[2].Get());
    EXPECT_EQ(Highlighted(), std::vector<size_t>{2});

    // A second click on the chosen button is reported again, so a delegate must cope with being
    // told the same number twice.
    Click(picker->choiceButtons()[2].Get());
    EXPECT_EQ(pickerDelegate.axes, (std::vector<int>{3, 3}));
    Click(picker->choiceButtons()[0].Get());
    EXPECT_EQ(pickerDelegate.axes, (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(Highlighted(), std::vector<size_t>{0});

    // Without a delegate the choice is still made.
    picker->setDelegate(nullptr);
    Click(picker->choiceButtons()[3].Get());
    EXPECT_EQ(picker->selectedSymmetry()->axes(), 4);
    // The count stays at the three earlier clicks, which shows that the removed delegate was not
    // called for the fourth.
    EXPECT_EQ(pickerDelegate.axes.size(), 3u);
    picker->hideWindow();
}

TEST_F(PenolithSymmetryPickerTest, ASenderThatIsNoneOfItsButtonsSelectsNothing)
{
    picker->showWindow();
    Click(picker->choiceButtons()[1].Get());
    Ref<kit::Button> stranger = kit::Button::Make(kit::RectMake(0, 0, 10, 10));
    // Both an unknown button and null leave the earlier choice, two axes, as it was and do not
    // reach the delegate, so the list still holds a single 2.
    picker->selectSymmetry(stranger.Get());
    picker->selectSymmetry(nullptr);
    EXPECT_EQ(pickerDelegate.axes, std::vector<int>{2});
    EXPECT_EQ(picker->selectedSymmetry(), picker->symmetryChoices()[1].Get());
    EXPECT_EQ(stranger->BackgroundPattern(), nullptr);
    picker->hideWindow();
}

TEST_F(PenolithSymmetryPickerTest, SelectingByAxesNumberIsSilentAndShowsAtTheNextShowing)
{
    picker->showWindow();
    // No choice has seven axes, so nothing is selected. The same call further down, made with a
    // choice in place, keeps that choice instead of clearing it.
    picker->selectSymmetryWithAxesNumber(7);
    EXPECT_EQ(picker->selectedSymmetry(), nullptr);
    picker->selectSymmetryWithAxesNumber(2);
    EXPECT_EQ(picker->selectedSymmetry(), picker->symmetryChoices()[1].Get());
    EXPECT_TRUE(pickerDelegate.axes.empty());
    EXPECT_TRUE(Highlighted().empty()); // the buttons are left as they are
    picker->selectSymmetryWithAxesNumber(7);
    EXPECT_EQ(picker->selectedSymmetry(), picker->symmetryChoices()[1].Get());

    // Showing the window again brings the buttons into line with the selection, both the
    // background and the on state. Whoever selects by number while the palette is open therefore
    // sees it only from here on.
    picker->showWindow();
    EXPECT_EQ(Highlighted(), std::vector<size_t>{1});
    EXPECT_EQ(picker->choiceButtons()[1]->State(), kit::ControlState::On);
    picker->hideWindow();
}

TEST_F(PenolithSymmetryPickerTest, AStoredFrameIsRestoredOnlyWhileTheScreenHoldsIt)
{
    Ref<foundation::Dictionary> frames = foundation::Dictionary::Make();
    frames->SetObjectForKey(foundation::String::Make("{{300, 200}, {212, 56}}").Get(), "11");
    // The entry for screen 99 belongs to no screen in use here and is there to show that tidying
    // up one screen's entry leaves the others alone.
    frames->SetObjectForKey(foundation::String::Make("{{5, 5}, {212, 56}}").Get(), "99");
    Defaults()->SetObjectForKey(frames.Get(), FrameKey);
    picker->addPaletteInCurrentScreen();
    // The frame ends at x 300 + 212 = 512 and y 200 + 56 = 256, well within 1280 x 1000, so it is
    // used as stored.
    EXPECT_TRUE(kit::RectEqual(picker->window()->Frame(), kit::RectMake(300, 200, 212, 56)));

    // The screen has become smaller than the frame: the entry goes, the
    // other screen's stays, and the palette takes the default place.
    current = kit::Screen::Make(11, kit::RectMake(0, 0, 400, 220), kit::RectMake(0, 0, 400, 200), 1.0);
    picker->addPaletteInCurrentScreen();
    EXPECT_TRUE(kit::PointEqual(picker->window()->Frame().origin, kit::PointMake(160, 60)));
    Ref<foundation::Dictionary> stored = Defaults()->DictionaryForKey(FrameKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ObjectForKey("11"), nullptr);
    EXPECT_NE(stored->ObjectForKey("99"), nullptr);

    // A screen elsewhere: the default place is relative to its origin.
    current = kit::Screen::Make(12, kit::RectMake(1280, -100, 800, 600), kit::RectMake(1280, -100, 800, 580), 1.0);
    picker->addPaletteInCurrentScreen();
    // 1280 + 160 = 1440 and -100 + 60 = -40. Nothing was stored for screen 12, so this comes from
    // the default alone.
    EXPECT_TRUE(kit::PointEqual(picker->window()->Frame().origin, kit::PointMake(1440, -40)));
}

TEST_F(PenolithSymmetryPickerTest, AStoredEntryThatIsNoFrameIsDroppedAndThePaletteGoesToItsDefaultPlace)
{
    // One entry is text with only one of the two pairs, the other is not text at all, so both the
    // parsing and the type check are covered.
    const std::vector<Ref<foundation::Object>> entries = {foundation::String::Make("{{1, 2}}"),
                                                          foundation::Dictionary::Make()};
    for (const Ref<foundation::Object>& entry : entries) {
        Ref<foundation::Dictionary> frames = foundation::Dictionary::Make();
        frames->SetObjectForKey(entry.Get(), "11");
        Defaults()->SetObjectForKey(frames.Get(), FrameKey);
        // The window is moved away first; otherwise the second round would find it at the default
        // place left by the first and pass without any work being done.
        picker->window()->SetFrame(kit::RectMake(500, 500, 212, 56));
        picker->addPaletteInCurrentScreen();
        EXPECT_TRUE(kit::PointEqual(picker->window()->Frame().origin, kit::PointMake(160, 60)));
        Ref<foundation::Dictionary> stored = Defaults()->DictionaryForKey(FrameKey);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Count(), 0u);
        // What the store had handed out is left as it was.
        EXPECT_EQ(frames->Count(), 1u);
    }
}

TEST_F(PenolithSymmetryPickerTest, AMoveStoresTheFrameAndAResetForgetsIt)
{
    // The frame is stored under the number of the window's own screen, so the window must be on
    // screen 11 for the key to be "11".
    picker->window()->SetScreen(screen.Get());
    // A stored value of the wrong type must not block saving: it is replaced by a fresh dictionary
    // holding just this one frame.
    Defaults()->SetObjectForKey(foundation::String::Make("not a dictionary").Get(), FrameKey);
    picker->window()->SetFrame(kit::RectMake(400, 300, 212, 56));
    // Called by hand in place of a real drag. The window has to have its new frame already, since
    // that is what gets written.
    picker->draggableViewDidUpdateWindow();
    Ref<foundation::Dictionary> stored = Defaults()->DictionaryForKey(FrameKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Count(), 1u);
    auto* text = foundation::As<foundation::String>(stored->ObjectForKey("11"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->View(), "{{400, 300}, {212, 56}}");

    // It survives a new palette.
    Ref<PenolithSymmetryPickerViewController> another = PenolithSymmetryPickerViewController::make();
    another->addPaletteInCurrentScreen();
    EXPECT_TRUE(kit::RectEqual(another->window()->Frame(), kit::RectMake(400, 300, 212, 56)));

    picker->resetPalettePosition();
    stored = Defaults()->DictionaryForKey(FrameKey);
    ASSERT_TRUE(stored);
    // A reset takes out the entry for this screen and keeps the dictionary, now empty, in the
    // store. Only a value of another type, as tried below, makes the key itself disappear.
    EXPECT_EQ(stored->Count(), 0u);
    EXPECT_TRUE(kit::PointEqual(picker->window()->Frame().origin, kit::PointMake(160, 60)));

    // A value that is no dictionary is removed whole by a reset.
    Defaults()->SetObjectForKey(foundation::String::Make("junk").Get(), FrameKey);
    picker->resetPalettePosition();
    EXPECT_EQ(Defaults()->ObjectForKey(FrameKey), nullptr);
}

TEST_F(PenolithSymmetryPickerTest, DismissAndHelpGoToTheDocumentAndTheHelpPanel)
{
    picker->dismiss();
    picker->showHelp();
    EXPECT_EQ(notes, (std::vector<std::string>{"setSymmetryPaletteHidden YES", "help help.symmetry 0 contextual"}));
    notes.clear();
    // The document is asked about at the moment of dismissing, so without one the request to hide
    // the palette is not sent at all.
    hasDocument = false;
    picker->dismiss();
    EXPECT_TRUE(notes.empty());
    // Without the services nothing is asked.
    Ref<PenolithSymmetryPickerViewController> bare = PenolithSymmetryPickerViewController::make();
    bare->dismiss();
    bare->showHelp();
}

TEST(PenolithPalettePlacement, RectangleTextReadsBackAndRefusesOtherText)
{
    kit::Rect rect = kit::RectMake(-12.5, 300, 212, 56.25);
    std::string text = PenolithPalettePlacement_StringFromRect(rect);
    // Numbers are written in their shortest form, without trailing zeros, and negative and
    // fractional values survive the trip to text and back.
    EXPECT_EQ(text, "{{-12.5, 300}, {212, 56.25}}");
    std::optional<kit::Rect> back = PenolithPalettePlacement_RectFromString(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(kit::RectEqual(*back, rect));
    // Refused are empty text, a missing number, numbers without braces, and letters. The nan case
    // matters because common number parsers accept that word, and a frame holding it would make
    // comparisons with the screen meaningless.
    for (const char* bad : {"", "{{1, 2}, {3}}", "1 2 3 4", "{{nan, 2}, {3, 4}}", "{{a, b}, {c, d}}"})
        EXPECT_FALSE(PenolithPalettePlacement_RectFromString(bad)) << bad;
}

} // namespace

TEST_F(PenolithSymmetryPickerTest, ItsHelpAndCloseButtonsSitInTheBoxBesideTheChoices)
{
    picker->showWindow();
    kit::Button* help = picker->helpButton();
    kit::Button* close = picker->closeButton();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(close, nullptr);
    // Both inside the box and right of the choices; the window is the box's
    // width.
    kit::Rect box = picker->backgroundBox()->Bounds();
    // The stack's frame is compared directly with the buttons' frames, which works because all of
    // them are measured in the box's coordinates.
    kit::Rect stack = picker->symmetryButtonsStackView()->Frame();
    for (kit::Button* button : {help, close}) {
        kit::Rect f = button->Frame();
        EXPECT_TRUE(f.origin.x >= 0 && f.origin.y >= 0 && f.origin.x + f.size.width <= box.size.width &&
                    f.origin.y + f.size.height <= box.size.height);
        EXPECT_GE(button->Frame().origin.x, stack.origin.x + stack.size.width);
    }
    EXPECT_EQ(picker->window()->Frame().size.width, box.size.width);

    hasDocument = true;
    Click(help);
    Click(close);
    // The order follows the clicks, help first, which shows that each button is wired to its own
    // action and not to the other's.
    EXPECT_EQ(notes, (std::vector<std::string>{"help help.symmetry 0 contextual", "setSymmetryPaletteHidden YES"}));
}

TEST_F(PenolithSymmetryPickerTest, ADragHandleLiesUnderTheButtonsOverTheWholeBox)
{
    foundation::Ref<kit::View> handle = foundation::MakeRef<kit::View>();
    // The handle is handed over before the window is first shown, so it is there when the box is
    // laid out.
    picker->setDragHandle(handle);
    picker->showWindow();
    EXPECT_TRUE(kit::RectEqual(handle->Frame(), picker->backgroundBox()->Bounds()));
    ASSERT_FALSE(picker->backgroundBox()->Subviews().empty());
    // The first subview lies at the back. Placed any later, a handle as large as the box would
    // cover the buttons and take their clicks.
    EXPECT_EQ(picker->backgroundBox()->Subviews().front().Get(), handle.Get());
    // A press between the buttons reaches the handle; one on a button the
    // button.
    kit::View* box = picker->backgroundBox();
    EXPECT_EQ(box->HitTest(kit::PointMake(206, 4)), handle.Get());
    EXPECT_EQ(box->HitTest(kit::PointMake(220, 28)), picker->helpButton());
}
