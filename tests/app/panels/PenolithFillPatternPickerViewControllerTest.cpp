// The fill pattern picker without a display: its grid, its first
// appearance, pattern clicks, the mode buttons, the page dots and the tabs,
// against an engine wrapper of its own, virtual time and private user
// defaults.
#include "panels/tools/PenolithFillPatternPickerViewController.h"

#include "canvas/PenolithEngineWrapper.h"
#include "shell/PenolithShellServices.h"

#include "foundation/StandardDirectories.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/Clock.h"
#include "kit/Layer.h"
#include "kit/RunLoop.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using foundation::Ref;

namespace {

// Turns each call into a line of one list, so a test can check the order of different calls as
// well as their content. The list grows until a test clears it.
class RecordingDelegate : public PenolithFillPatternPickerViewControllerDelegate {
public:
    void fillPatternPickerDidSelectPattern(PenolithFillPatternPickerViewController*,
                                           const std::optional<std::string>& firstTexture) override
    {
        notes.push_back("pattern " + firstTexture.value_or("<none>"));
    }
    void fillPatternPickerRequestsToClose(PenolithFillPatternPickerViewController*) override
    {
        notes.push_back("close");
    }
    void fillPatternPickerDidSelectTool(PenolithFillPatternPickerViewController*, const std::string& tool) override
    {
        notes.push_back("tool " + tool);
    }
    std::vector<std::string> notes;
};

// The colour of an image's centre pixel.
QColor CentreOf(const kit::Image* image)
{
    if (!image || image->Pixels().isNull())
        return QColor();
    const QImage& pixels = image->Pixels();
    return pixels.pixelColor(pixels.width() / 2, pixels.height() / 2);
}

// The colour of an image's most opaque pixel (its drawing, not its ground).
QColor InkOf(const kit::Image* image)
{
    // Starts fully transparent, so a missing or empty picture gives alpha 0. Callers that look for
    // dark ink must check alpha too, since this start value is also black.
    QColor ink(0, 0, 0, 0);
    if (!image)
        return ink;
    const QImage& pixels = image->Pixels();
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            QColor color = pixels.pixelColor(x, y);
            // Only a strictly higher alpha replaces the pick, so among equally opaque pixels the
            // first one in row order wins.
            if (color.alpha() > ink.alpha())
                ink = color;
        }
    return ink;
}

// A missing box, a missing layer and a layer without a background all give no value, which the
// callers treat as a failed match.
std::optional<kit::Color> BoxColor(const kit::View* box)
{
    return box && box->GetLayer() ? box->GetLayer()->BackgroundColor() : std::nullopt;
}

// Runs the picker against state that would otherwise outlive a test: the run loop, the clock, the
// user defaults, the shell services and the static current pattern name. SetUp replaces all of
// them before the picker is made and TearDown resets them. Shell messages go to one list and
// delegate calls to another.
class FillPatternPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(1000.0);
        // The process id keeps test programs that run at the same time from sharing one file.
        defaultsPath = foundation::TemporaryDirectory() + "/fill-picker-defaults-" + std::to_string(::getpid()) + ".plist";
        // A file left by an earlier process with the same id could mark the help pages as already
        // shown, and the tests that expect them would fail.
        std::remove(defaultsPath.c_str());
        foundation::UserDefaults::UseStandardFile(defaultsPath);
        // The name is static and survives the picker, so one chosen by an earlier test could
        // replace "plain.04" at the first appearance.
        PenolithFillPatternPickerViewController::setCurrentPatternName(std::nullopt);

        PenolithShellServices services;
        services.hasCurrentViewController = [] { return true; };
        services.viewControllerPerform = [this](std::string_view message) { shell.emplace_back(message); };
        // Help requests join the shell messages in one list, so that their order against
        // "reloadTool" can be checked.
        services.showHelp = [this](const std::string& type, long firstPage, bool contextual) {
            shell.push_back("help " + type + " page " + std::to_string(firstPage) + (contextual ? " contextual" : ""));
        };
        PenolithShellServices_Set(services);

        wrapper = PenolithEngineWrapper::make();
        PenolithFillPatternPickerServices pickerServices;
        pickerServices.wrapper = [this] { return wrapper.Get(); };
        // Reads the member at each call, so a test changes the brush by assigning to it and then
        // asking for a refresh.
        pickerServices.brushColor = [this]() -> std::optional<kit::Color> { return brush; };
        pickerServices.mixerColors = [] {
            return PenolithFillPatternMixerColors{kit::Color_MakeSRGB(1, 0, 0), kit::Color_MakeSRGB(0, 0, 1)};
        };
        picker = PenolithFillPatternPickerViewController::make(pickerServices);
        picker->setDelegate(&delegate);
        // A fatal failure here skips the test body. Several tests use the buttons straight away,
        // without Appear.
        ASSERT_NE(picker->GetView(), nullptr);
    }
    void TearDown() override
    {
        // The picker goes first, while the wrapper, the delegate and the services it was given are
        // still there.
        picker = nullptr;
        PenolithShellServices_Set({});
        PenolithFillPatternPickerViewController::setCurrentPatternName(std::nullopt);
        foundation::UserDefaults::UseStandardFile("");
        std::remove(defaultsPath.c_str());
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
    }

    // Calls the two appearance steps in their usual order by hand. No window is involved, so the
    // picker still counts as off screen.
    void Appear()
    {
        picker->ViewWillAppear();
        picker->ViewDidAppear();
    }

    std::string defaultsPath;
    std::vector<std::string> shell;
    // Green of 0.5 reads as about 128 in the pictures, while red and blue stay 0. That separates
    // the brush from the pure red and blue of the mixer.
    std::optional<kit::Color> brush = kit::Color_MakeSRGB(0, 0.5, 0);
    Ref<PenolithEngineWrapper> wrapper;
    RecordingDelegate delegate;
    Ref<PenolithFillPatternPickerViewController> picker;
};

} // namespace

TEST_F(FillPatternPickerTest, TheGridHoldsEveryPatternAtItsCell)
{
    // The strip also holds the marker, so only subviews of the button type are counted.
    size_t buttons = 0;
    for (const Ref<kit::View>& subview : picker->patternStrip()->Subviews())
        buttons += foundation::As<PenolithFillPatternButton>(subview.Get()) ? 1 : 0;
    EXPECT_EQ(buttons, 65u);
    // Thirteen columns at five to a page need three pages, and the scroll view shows one of them
    // at a time.
    EXPECT_EQ(picker->patternStrip()->Frame().size.width, 3 * 430.0);
    EXPECT_TRUE(kit::RectEqual(picker->patternScrollView()->Frame(), kit::RectMake(0, 0, 430, 430)));
    EXPECT_TRUE(picker->patternScrollView()->isPagingEnabled());

    // Cells are 75 apart, starting at x 35 and, for the top row, y 335. Each page adds 430 to x.
    // "RA05" is column 9, row 4: second page, fifth column, so x = 430 + 35 + 4 * 75 = 765 and y =
    // 335 - 4 * 75 = 35.
    struct Cell {
        const char* name;
        double x, y;
    } cells[] = {
        {"plain.01", 35, 335},      {"plain.05", 35, 35},       {"gradient.03", 110, 185},
        {"grit.01", 185, 335},      {"hatch.i.01", 465, 335},   {"jap.flower.02.bt", 540, 260},
        {"RA05", 765, 35},          {"T01", 895, 335},          {"V01", 1045, 335},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.name);
        PenolithFillPatternButton* button = picker->patternButtonNamed(cell.name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(kit::RectEqual(button->Frame(), kit::RectMake(cell.x, cell.y, 60, 60)));
    }
    // Every family button shows its generated picture in the brush colour.
    PenolithFillPatternButton* hatch = picker->patternButtonNamed("hatch.g.05");
    // Asserted, because the next lines would dereference a null button or picture.
    ASSERT_NE(hatch, nullptr);
    ASSERT_NE(hatch->GetImage(), nullptr);
    EXPECT_TRUE(kit::SizeEqual(hatch->GetImage()->GetSize(), kit::SizeMake(60, 60)));

    // The marker starts on "plain.04", above every button.
    EXPECT_TRUE(kit::RectEqual(picker->patternSelectedView()->Frame(), kit::RectMake(40, 115, 50, 50)));
    // The last subview is drawn over its siblings, so the marker has to stay at the end of the
    // list.
    EXPECT_EQ(picker->patternStrip()->Subviews().back().Get(), picker->patternSelectedView());
    EXPECT_EQ(picker->patternDotsView()->numberOfDots(), 3);
    EXPECT_EQ(picker->patternDotsView()->currentIndex(), 0);
}

TEST_F(FillPatternPickerTest, PlainAndGradientPreviewsFollowTheBrushAndMixerColours)
{
    // Plain swatches: the brush colour at growing coverage.
    QColor light = CentreOf(picker->patternButtonNamed("plain.01")->GetImage());
    QColor strong = CentreOf(picker->patternButtonNamed("plain.05")->GetImage());
    EXPECT_LT(light.alpha(), strong.alpha());
    // Coverage 0.84 is an alpha of about 214, with 3 steps allowed for rounding. The colour is
    // read without the alpha multiplied in, so green stays near 128 at this coverage.
    EXPECT_NEAR(strong.alpha(), 0.84 * 255, 3);
    EXPECT_NEAR(strong.green(), 128, 3);
    EXPECT_EQ(strong.red(), 0);
    // Gradient 2 keeps the mixer's own colours: red at the right edge.
    const kit::Image* mixed = picker->patternButtonNamed("gradient.03")->GetImage();
    ASSERT_NE(mixed, nullptr);
    // The last column at mid height is the end of the gradient, where the first mixer colour, red,
    // is expected.
    QColor right = mixed->Pixels().pixelColor(mixed->Pixels().width() - 1, mixed->Pixels().height() / 2);
    EXPECT_GT(right.red(), 200);
    EXPECT_LT(right.blue(), 60);
    // Gradient 0 is a mask in the brush colour.
    const kit::Image* mask = picker->patternButtonNamed("gradient.01")->GetImage();
    // The same spot as above. Red must be 0 here, which shows that the mixer's red had no part in
    // the mask.
    QColor maskRight = mask->Pixels().pixelColor(mask->Pixels().width() - 1, mask->Pixels().height() / 2);
    EXPECT_EQ(maskRight.red(), 0);
    EXPECT_GT(maskRight.green(), 100);
}

TEST_F(FillPatternPickerTest, TheFirstAppearanceAppliesPlain04AndOffersItsHelpOnce)
{
    // An odd scale to start from, so that the 1.0 below proves a reset.
    wrapper->setFillingScale(2.5);
    Appear();
    EXPECT_EQ(PenolithFillPatternPickerViewController::currentPatternName(), std::string("plain.04"));
    EXPECT_EQ(delegate.notes, std::vector<std::string>{"pattern plain.04"});
    EXPECT_EQ(wrapper->fillingOpacity(), double(0.8f));
    EXPECT_EQ(wrapper->fillingScale(), 1.0);
    // The whole list is compared, so this also shows that applying a pattern in the starting area
    // mode sends no "reloadTool".
    EXPECT_EQ(shell, std::vector<std::string>{"help help.pattern page 0 contextual"});
    // The flag is stored under the name of the help page. It is what keeps the second appearance
    // below from asking again.
    EXPECT_TRUE(foundation::UserDefaults::Standard()->BoolForKey("help.pattern"));

    // A second appearance applies the pattern again, without the help.
    shell.clear();
    delegate.notes.clear();
    Appear();
    EXPECT_EQ(delegate.notes, std::vector<std::string>{"pattern plain.04"});
    EXPECT_TRUE(shell.empty());
}

TEST_F(FillPatternPickerTest, AClickClosesMovesTheMarkerAndAppliesThePattern)
{
    // Gets the first appearance, with its own pattern and help, out of the way before the click is
    // recorded.
    Appear();
    delegate.notes.clear();
    wrapper->setFillingScale(1.7);
    PenolithFillPatternButton* button = picker->patternButtonNamed("hatch.h.04");
    ASSERT_NE(button, nullptr);
    picker->patternButtonClicked(button);
    // The close request comes before the pattern. The delegate hears the texture, "hatch.h", and
    // not the name of the button, "hatch.h.04".
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"close", "pattern hatch.h"}));
    EXPECT_EQ(PenolithFillPatternPickerViewController::currentPatternName(), std::string("hatch.h.04"));
    // The marker is the 60 point button inset by 5 on each side, which leaves 50 by 50.
    EXPECT_TRUE(kit::RectEqual(picker->patternSelectedView()->Frame(),
              kit::RectMake(button->Frame().origin.x + 5, button->Frame().origin.y + 5, 50, 50)));
    EXPECT_EQ(wrapper->fillingAngle(), double(1.5707963267948966f));
    EXPECT_EQ(wrapper->fillingScale(), 1.0);
    // Area mode: no reload.
    EXPECT_TRUE(std::find(shell.begin(), shell.end(), "reloadTool") == shell.end());

    // A gradient reports no texture.
    delegate.notes.clear();
    picker->patternButtonClicked(picker->patternButtonNamed("gradient.02"));
    // The texture is missing but the delegate is still told, so a gradient counts as a choice like
    // any other.
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"close", "pattern <none>"}));
    EXPECT_TRUE(wrapper->isGradientActive());
    EXPECT_EQ(wrapper->gradientIndex(), 1);
}

TEST_F(FillPatternPickerTest, ModeButtonsSetTheModeReloadTheToolAndOfferTheirHelpOnce)
{
    // The current mode has a highlighted box and light ink, the others a clear box and dark ink.
    // Both the box and the picture must change when the mode does.
    auto isCurrent = [&](kit::Button* button, kit::View* box) {
        std::optional<kit::Color> color = BoxColor(box);
        return color && kit::Color_Equal(*color, PenolithFillPatternPickerViewController::highlightColor()) &&
               InkOf(button->GetImage()).lightness() > 200;
    };
    // Alpha is checked along with lightness, because a missing picture gives transparent black,
    // which would otherwise pass as dark ink.
    auto isOther = [&](kit::Button* button, kit::View* box) {
        std::optional<kit::Color> color = BoxColor(box);
        return color && kit::Color_Equal(*color, kit::Color_Clear()) && InkOf(button->GetImage()).alpha() > 200 && InkOf(button->GetImage()).lightness() < 60;
    };
    // The picker starts in mode 2, area. Mode 1 is draw, the mode in which a pattern choice
    // reloads the tool.
    EXPECT_EQ(picker->patternMode(), 2);
    EXPECT_TRUE(isCurrent(picker->areaButton(), picker->areaButtonBackgroundBox()));
    EXPECT_TRUE(isOther(picker->fillButton(), picker->fillButtonBackgroundBox()));
    EXPECT_TRUE(isOther(picker->drawButton(), picker->drawButtonBackgroundBox()));

    picker->didTapButton(picker->drawButton());
    EXPECT_EQ(picker->patternMode(), 1);
    // The help is requested before the tool reloads.
    EXPECT_EQ(shell, (std::vector<std::string>{"help help.draw page 0 contextual", "reloadTool"}));
    EXPECT_TRUE(isCurrent(picker->drawButton(), picker->drawButtonBackgroundBox()));
    EXPECT_TRUE(isOther(picker->areaButton(), picker->areaButtonBackgroundBox()));

    // In draw mode a pattern choice reloads the tool too.
    shell.clear();
    picker->patternButtonClicked(picker->patternButtonNamed("S03"));
    EXPECT_EQ(shell, std::vector<std::string>{"reloadTool"});

    // The help is offered once ever; the mode still changes.
    shell.clear();
    picker->didTapButton(picker->fillButton());
    picker->didTapButton(picker->drawButton());
    EXPECT_EQ(picker->patternMode(), 1);
    // Fill is tapped for the first time and brings its help. Draw had its help above, so it adds
    // only a reload.
    EXPECT_EQ(shell, (std::vector<std::string>{"help help.fill page 0 contextual", "reloadTool", "reloadTool"}));

    // Another sender leaves the mode, still reloads and repaints.
    shell.clear();
    // The tab button matches none of the three mode buttons, so draw mode stays.
    picker->didTapButton(picker->patternTabButton());
    EXPECT_EQ(picker->patternMode(), 1);
    EXPECT_EQ(shell, std::vector<std::string>{"reloadTool"});
}

TEST_F(FillPatternPickerTest, DotsFollowTheScrollAndScrollTheList)
{
    PenolithScrollView* list = picker->patternScrollView();
    // Scrolling to the right gives negative offsets: -430 is one full page, hence index 1.
    list->setContentOffset(kit::PointMake(-430, 0));
    EXPECT_EQ(picker->patternDotsView()->currentIndex(), 1);
    // 200 is less than half a page of 430, so the first dot is current again.
    list->setContentOffset(kit::PointMake(-200, 0));
    EXPECT_EQ(picker->patternDotsView()->currentIndex(), 0);

    // A chosen dot scrolls the list by animation, and the offset has to be checked after the
    // animation has ended.
    picker->dotsViewSuggestsToSetCurrentIndex(picker->patternDotsView(), 2);
    // At most 240 frames of 1/60 second, or 4 seconds of virtual time, so an animation that never
    // ends fails the checks below instead of hanging the test.
    for (int frame = 0; frame < 240 && list->isAnimating(); ++frame)
        kit::RunLoop_RunFor(1.0 / 60.0);
    // Page 2 is at -2 * 430, and the animation has to end exactly there.
    EXPECT_EQ(list->contentOffset().x, -860.0);
    EXPECT_EQ(picker->patternDotsView()->currentIndex(), 2);
}

TEST_F(FillPatternPickerTest, TabsSwitchTheToolTheTitleAndTheModeButtons)
{
    picker->toggleTab(picker->fontTabButton());
    EXPECT_EQ(delegate.notes, std::vector<std::string>{"tool text"});
    EXPECT_EQ(picker->titleLabel()->StringValue(), "Text");
    EXPECT_TRUE(picker->patternTabView()->IsHidden());
    EXPECT_FALSE(picker->fontTabView()->IsHidden());
    // One view from each mode is sampled, two buttons and one box. The casts give the list a
    // single element type.
    for (kit::View* view : {static_cast<kit::View*>(picker->fillButton()), picker->drawButtonBackgroundBox(),
                            static_cast<kit::View*>(picker->areaButton())})
        EXPECT_TRUE(view->IsHidden());

    delegate.notes.clear();
    picker->toggleTab(picker->patternTabButton());
    EXPECT_EQ(delegate.notes, std::vector<std::string>{"tool fill"});
    EXPECT_EQ(picker->titleLabel()->StringValue(), "Patterns");
    EXPECT_FALSE(picker->patternTabView()->IsHidden());
    EXPECT_TRUE(picker->fontTabView()->IsHidden());
    EXPECT_FALSE(picker->areaButton()->IsHidden());

    // Only the two tools exist.
    delegate.notes.clear();
    // An unknown tool is ignored completely: no delegate call, and the title from the last valid
    // switch stays.
    picker->changeTool("pencil");
    EXPECT_TRUE(delegate.notes.empty());
    EXPECT_EQ(picker->titleLabel()->StringValue(), "Patterns");
}

TEST_F(FillPatternPickerTest, AColourChangeRebuildsThePreviewsWhenNextShownOrAtOnceOnScreen)
{
    // Assigning the colour does not tell the picker anything. The refresh flag set next does.
    brush = kit::Color_MakeSRGB(1, 0, 0);
    picker->setNeedsRefresh(true);
    EXPECT_TRUE(picker->needsRefresh());
    // The old brush had no red, so 0 here means that the old picture is still in place.
    EXPECT_EQ(CentreOf(picker->patternButtonNamed("plain.05")->GetImage()).red(), 0) << "not rebuilt off screen";
    Appear();
    EXPECT_FALSE(picker->needsRefresh());
    EXPECT_GT(CentreOf(picker->patternButtonNamed("plain.05")->GetImage()).red(), 240);
    // The marker stays where it was, on top.
    EXPECT_TRUE(kit::RectEqual(picker->patternSelectedView()->Frame(), kit::RectMake(40, 115, 50, 50)));
    EXPECT_EQ(picker->patternStrip()->Subviews().back().Get(), picker->patternSelectedView());
    // 65 buttons and the marker. A rebuild that added new buttons without removing the old ones
    // would give more.
    EXPECT_EQ(picker->patternStrip()->Subviews().size(), 66u);

    // In a window the rebuild happens at once.
    Ref<kit::Window> window = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 600, 500), kit::WindowStyleBorderless);
    window->ContentView()->AddSubview(picker->GetView());
    brush = kit::Color_MakeSRGB(0, 0, 1);
    picker->setNeedsRefresh(true);
    EXPECT_FALSE(picker->needsRefresh());
    EXPECT_GT(CentreOf(picker->patternButtonNamed("plain.05")->GetImage()).blue(), 240);
    // The window ends with this test while the picker lives on until TearDown, so the view is
    // taken out first.
    picker->GetView()->RemoveFromSuperview();
}

TEST_F(FillPatternPickerTest, WithoutADelegateAPatternStillReachesTheWrapper)
{
    picker->setDelegate(nullptr);
    picker->patternButtonClicked(picker->patternButtonNamed("RA02"));
    // The fixture's delegate was detached, so it must hear neither the close nor the pattern.
    EXPECT_TRUE(delegate.notes.empty());
    // The picker writes the settings itself and does not depend on a delegate to pass them on.
    ASSERT_NE(wrapper->fillingImageNames(), nullptr);
    EXPECT_EQ(wrapper->fillingEdgePreset(), std::optional<std::string>("fill.pastel"));
}
