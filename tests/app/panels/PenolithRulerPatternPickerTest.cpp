// The ruler picker: its four choices and their order, the panel's size,
// where the highlight stands after loading, after a setting and after Help,
// and that a click reaches the delegate with the choice of the button's tag.
#include "panels/tools/PenolithRulerPatternImages.h"
#include "panels/tools/PenolithRulerPatternPickerViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Loads the picker, clicks its buttons with PerformClick and compares three things that can
// differ: the selected setting, the highlight's frame and what the delegate hears. A click places
// the highlight by the button but finds the choice by the button's tag, and Help is reported
// without becoming the setting. SetUp leaves the delegate unset, so a test that wants the calls
// attaches it first. The delegate adds one entry to both lists per call, and a null choice is
// noted as "none".
class RecordingRulerDelegate : public PenolithRulerPatternPickerViewControllerDelegate {
public:
    void pickerSetting(PenolithRulerPatternPickerViewController* picker, RulerChoice* setting) override
    {
        pickers.push_back(picker);
        titles.push_back(setting ? setting->title() : std::string("none"));
    }
    std::vector<PenolithRulerPatternPickerViewController*> pickers;
    std::vector<std::string> titles;
};

class RulerPatternPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        picker = PenolithRulerPatternPickerViewController::make();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->GetView());
        // The tests index the buttons from 0 to 3 without a range check. A failed ASSERT in SetUp
        // keeps the test body from running, so a missing button cannot lead to a bad access.
        ASSERT_EQ(picker->choiceButtons().size(), 4u);
    }

    // The pointer is borrowed from the picker's own list and the index is not checked.
    PenolithRulerButton* Button(size_t index) const { return picker->choiceButtons()[index].Get(); }
    kit::Rect Highlight() const { return picker->selectedBackgroundView()->Frame(); }
    // The highlight lies behind the button: same place, the panel's width.
    bool HighlightBehind(size_t index) const
    {
        // The button's frame is in the column's coordinates and the highlight's in the inner
        // view's. They are compared as plain numbers, so the column's leading inset does not count
        // towards x.
        const kit::Rect button = Button(index)->Frame();
        const kit::Rect highlight = Highlight();
        return highlight.origin.x == button.origin.x && highlight.origin.y == button.origin.y &&
               highlight.size.width == picker->innerWidth() && highlight.size.height == 50.0;
    }

    Ref<PenolithRulerPatternPickerViewController> picker;
    RecordingRulerDelegate delegate;
};

TEST_F(RulerPatternPickerTest, ChoicesAreSymmetryLineGridAndHelpInTagOrder)
{
    struct Expected {
        const char* title;
        const char* image;
        bool isSetting;
    };
    const Expected expected[] = {
        {"Symmetry", "pn20.symmetry", true},
        {"Line", "pn20.straight.line", true},
        {"Grid", "pn20.grid", true},
        {"Help", "pn20.help", false},
    };
    // Must hold before the loop, which indexes the choices directly.
    ASSERT_EQ(picker->rulerChoice().size(), 4u);
    for (size_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(expected[index].title);
        const RulerChoice* choice = picker->rulerChoice()[index].Get();
        EXPECT_EQ(choice->title(), expected[index].title);
        EXPECT_EQ(choice->isSetting(), expected[index].isSetting);
        ASSERT_NE(choice->image(), nullptr);
        // Compares pointers: the choice must hold the very picture the lookup returns, not a copy
        // of it.
        EXPECT_EQ(choice->image(), PenolithRulerPatternImages_Named(expected[index].image));
        PenolithRulerButton* button = Button(index);
        // The tag equals the index in rulerChoice; a click relies on this to find its choice.
        EXPECT_EQ(button->Tag(), static_cast<long>(index));
        EXPECT_EQ(button->Title(), expected[index].title);
        EXPECT_EQ(button->GetImage(), choice->image());
        EXPECT_FALSE(button->IsBordered());
        EXPECT_EQ(button->Type(), kit::ButtonType::Toggle);
        EXPECT_EQ(button->GetImagePosition(), kit::ImagePosition::Left);
        EXPECT_EQ(button->Superview(), picker->rulerButtonsStackView());
    }
    // The column from the top, row after row of 50 points.
    for (size_t index = 1; index < 4; ++index)
        EXPECT_DOUBLE_EQ(Button(index - 1)->Frame().origin.y - Button(index)->Frame().origin.y, 50.0);
    // y grows upwards, so the first button has the largest y and its upper edge meets the top of
    // the column.
    EXPECT_DOUBLE_EQ(Button(0)->Frame().origin.y + 50.0, picker->rulerButtonsStackView()->Bounds().size.height);
}

TEST_F(RulerPatternPickerTest, SizeComesFromTheChoicesAndTheLeadingInset)
{
    // Four choices of 50 points each.
    EXPECT_DOUBLE_EQ(picker->innerHeight(), 200.0);
    // Read from the constraint, so the sums below hold for whatever inset the picker starts with.
    const double inset = picker->rulerButtonsStackViewLeadingAnchor()->constant();
    EXPECT_DOUBLE_EQ(picker->innerWidth(), inset + 154.0);
    EXPECT_DOUBLE_EQ(picker->rulerButtonsStackView()->Frame().origin.x, inset);
    // A new inset must count at once, without loading again: 30 + 154 = 184.
    picker->rulerButtonsStackViewLeadingAnchor()->setConstant(30.0);
    EXPECT_DOUBLE_EQ(picker->innerWidth(), 184.0);
    EXPECT_DOUBLE_EQ(picker->rulerButtonsStackView()->Frame().origin.x, 30.0);
    EXPECT_EQ(Button(0)->intrinsicContentSize().width, 154.0);
    EXPECT_EQ(Button(0)->intrinsicContentSize().height, 50.0);
}

TEST_F(RulerPatternPickerTest, LineIsSelectedAfterLoadingAndHighlightedOnceShown)
{
    ASSERT_NE(picker->selectedSetting(), nullptr);
    // Choice 1 is Line, compared by identity with the entry in the list.
    EXPECT_EQ(picker->selectedSetting(), picker->rulerChoice()[1].Get());
    // Out of sight until the panel is shown, and behind the column.
    EXPECT_LT(Highlight().origin.y, 0.0);
    const auto& inner = picker->innerView()->Subviews();
    // Subviews are listed from back to front, so the highlight has to come first or it would cover
    // the buttons. The size is checked before the two entries are read.
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0].Get(), picker->selectedBackgroundView());
    EXPECT_EQ(inner[1].Get(), picker->rulerButtonsStackView());
    // Called by hand, as no window shows the panel in this test.
    picker->ViewDidAppear();
    EXPECT_TRUE(HighlightBehind(1));
}

TEST_F(RulerPatternPickerTest, HelpMovesTheHighlightButKeepsTheSetting)
{
    picker->setDelegate(&delegate);
    picker->ViewDidAppear();
    Button(2)->PerformClick();
    EXPECT_EQ(picker->selectedSetting()->title(), "Grid");
    EXPECT_TRUE(HighlightBehind(2));

    // Help is not a setting, so Grid stays selected, yet the highlight moves and the delegate is
    // still told.
    Button(3)->PerformClick();
    EXPECT_TRUE(HighlightBehind(3));
    EXPECT_EQ(picker->selectedSetting()->title(), "Grid");
    EXPECT_EQ(delegate.titles, (std::vector<std::string>{"Grid", "Help"}));
    EXPECT_EQ(delegate.pickers, (std::vector<PenolithRulerPatternPickerViewController*>{picker.Get(), picker.Get()}));

    // Shown again: back behind the last real setting.
    picker->ViewDidAppear();
    // The highlight is placed from selectedSetting, which is still Grid, and so leaves Help.
    EXPECT_TRUE(HighlightBehind(2));
}

TEST_F(RulerPatternPickerTest, WithoutDelegateAClickStillSelects)
{
    // Neither a delegate nor ViewDidAppear is needed: the click itself selects the choice and
    // brings the highlight into sight.
    Button(0)->PerformClick();
    EXPECT_EQ(picker->selectedSetting()->title(), "Symmetry");
    EXPECT_TRUE(HighlightBehind(0));
}

TEST_F(RulerPatternPickerTest, ClickReportsTheChoiceOfTheButtonsTag)
{
    picker->setDelegate(&delegate);
    // A button whose tag names no choice moves the highlight and reports
    // nothing; one whose tag names another reports that one.
    Button(1)->SetTag(7);
    Button(1)->PerformClick();
    EXPECT_TRUE(HighlightBehind(1));
    EXPECT_TRUE(delegate.titles.empty());
    Button(1)->SetTag(0);
    Button(1)->PerformClick();
    // Symmetry is choice 0, though the button clicked stands in the Line row: the tag decides, not
    // the place.
    EXPECT_EQ(delegate.titles, (std::vector<std::string>{"Symmetry"}));
    // A button that is not the picker's changes nothing.
    Ref<PenolithRulerButton> stranger = PenolithRulerButton::make();
    // Calls the handler directly with a button outside the column. The count stays at 1 and the
    // highlight stays where the last click put it.
    picker->settingSelected(stranger.Get());
    EXPECT_EQ(delegate.titles.size(), 1u);
    EXPECT_TRUE(HighlightBehind(1));
}

TEST(RulerPatternImagesTest, PicturesAreDrawnOnceAtTheirSizes)
{
    struct Case {
        const char* name;
        double width;
        double height;
    };
    for (const Case& c : {Case{"pn20.symmetry", 32, 32}, Case{"pn20.straight.line", 32, 32}, Case{"pn20.grid", 32, 32},
                          Case{"pn20.help", 32, 32}, Case{"pnm20.background.selected", 200, 50}}) {
        SCOPED_TRACE(c.name);
        kit::Image* image = PenolithRulerPatternImages_Named(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_DOUBLE_EQ(image->GetSize().width, c.width);
        EXPECT_DOUBLE_EQ(image->GetSize().height, c.height);
        // The second lookup must return the same pointer, which shows that the picture is kept and
        // not drawn again.
        EXPECT_EQ(image, PenolithRulerPatternImages_Named(c.name));
    }
    // An unknown name gives null, so callers have to check the result.
    EXPECT_EQ(PenolithRulerPatternImages_Named("pn20.unknown"), nullptr);
}

} // namespace
