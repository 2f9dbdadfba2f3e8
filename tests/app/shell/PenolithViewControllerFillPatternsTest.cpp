// The document window's controller and its own fill pattern picker (the
// picker hooks left empty): sliding it in beside the fill and text button,
// out again at another tool, a stroke or a pattern choice, and the brush
// values a pattern choice sets.
#include "ViewControllerTestSupport.h"

#include "panels/tools/PenolithFillPatternPickerViewController.h"

#include <algorithm>
#include <cmath>

namespace {

using foundation::Ref;

class FillPatternHostingTest : public ViewControllerTest {
protected:
    void SetUp() override
    {
        ViewControllerTest::SetUp();
        PenolithFillPatternPickerViewController::setCurrentPatternName(std::nullopt);
        PenolithViewControllerHooks hooks = RecordingHooks();
        hooks.isFillPatternPickerOnScreen = nullptr;
        hooks.showFillPatternPicker = nullptr;
        hooks.closeFillPatternPicker = nullptr;
        hooks.fillPatternMode = nullptr;
        PenolithViewControllerParts parts;
        parts.canvas = canvas.Get();
        parts.wrapper = wrapper.Get();
        parts.store = store.Get();
        controller = PenolithViewController::make(hooks, parts);
        ASSERT_TRUE(controller);
        LoadView();
        controller->ViewWillAppear();
        controller->ViewDidAppear();
        kit::RunLoop_RunFor(0.6);
        log.Take();
    }
    void TearDown() override
    {
        PenolithFillPatternPickerViewController::setCurrentPatternName(std::nullopt);
        ViewControllerTest::TearDown();
    }

    void Select(const std::string& tool)
    {
        PenolithPaletteToolButton* button = Button(tool);
        ASSERT_TRUE(button) << tool;
        controller->selectToolFromPalette(button);
    }
    // Long enough for any slide to end.
    void Settle() { kit::RunLoop_RunFor(0.5); }

    PenolithFillPatternPickerViewController* Picker() { return controller->existingFillPatternViewController(); }
    kit::View* PickerView() { return Picker() && Picker()->IsViewLoaded() ? Picker()->GetView() : nullptr; }

    // Where the picker stands next to a button: centred on it, not below 10.
    double ExpectedY(PenolithPaletteToolButton* button)
    {
        kit::Point origin = controller->view()->ConvertPointFromView(button->Frame().origin, button->Superview());
        return std::max(origin.y - (462.0 - button->Bounds().size.height) / 2.0, 10.0);
    }
    long IndexInView(kit::View* view)
    {
        const auto& subviews = controller->view()->Subviews();
        for (size_t index = 0; index < subviews.size(); ++index)
            if (subviews[index].Get() == view)
                return static_cast<long>(index);
        return -1;
    }
};

} // namespace

TEST_F(FillPatternHostingTest, FillSlidesThePickerInUnderThePaletteAndTextKeepsIt)
{
    EXPECT_EQ(Picker(), nullptr) << "made on first use";
    EXPECT_EQ(controller->hooks().fillPatternMode(), 0) << "no picker answers 0";
    Select("fill");
    ASSERT_NE(PickerView(), nullptr);
    EXPECT_EQ(Picker()->delegate(), controller.Get());
    const double width = PickerView()->Bounds().size.width;
    const double y = ExpectedY(Button("fill"));
    EXPECT_TRUE(kit::RectEqual(PickerView()->Frame(), kit::RectMake(-width, y, width, 462))) << "starts hidden at the left";
    EXPECT_GE(IndexInView(PickerView()), 0);
    EXPECT_EQ(IndexInView(PickerView()) + 1, IndexInView(controller->toolPalette()))
        << "just below the tool palette, over the canvas";
    EXPECT_TRUE(controller->isFillPatternPickerOnScreen());
    // Its first appearance applied the default pattern.
    EXPECT_EQ(wrapper->fillingOpacity(), double(0.8f));

    Settle();
    EXPECT_TRUE(kit::RectEqual(PickerView()->Frame(), kit::RectMake(128, y, width, 462)));
    // The picker's mode is the one the wrapper and the canvas read.
    EXPECT_EQ(controller->hooks().fillPatternMode(), 2);

    // Text shares the button: the picker stays where it is.
    controller->fillPatternPickerDidSelectTool(Picker(), "text");
    EXPECT_EQ("text", controller->currentSelectedToolName());
    Settle();
    EXPECT_TRUE(kit::RectEqual(PickerView()->Frame(), kit::RectMake(128, y, width, 462)));
    Select("text");
    Settle();
    EXPECT_TRUE(kit::RectEqual(PickerView()->Frame(), kit::RectMake(128, y, width, 462)));
}

TEST_F(FillPatternHostingTest, AnotherToolOrAStrokeSlidesThePickerOutOnce)
{
    Select("fill");
    Settle();
    kit::View* view = PickerView();
    ASSERT_NE(view, nullptr);
    const double y = view->Frame().origin.y;

    Select("pencil");
    EXPECT_TRUE(controller->isFillPatternPickerVanishing());
    EXPECT_TRUE(controller->isFillPatternPickerOnScreen()) << "still sliding";
    kit::RunLoop_RunFor(0.15);
    // A second request while it slides changes nothing: the first slide
    // still ends on time.
    controller->fillPatternPickerRequestsToClose(Picker());
    kit::RunLoop_RunFor(0.15);
    EXPECT_EQ(view->Superview(), nullptr);
    EXPECT_FALSE(controller->isFillPatternPickerVanishing());
    EXPECT_TRUE(kit::RectEqual(view->Frame(), kit::RectMake(-view->Bounds().size.width, y, view->Bounds().size.width, 462)));

    // Shown again, a stroke's start closes it.
    Select("fill");
    Settle();
    ASSERT_TRUE(controller->isFillPatternPickerOnScreen());
    controller->drawingDidBeginAt(kit::PointMake(50, 50));
    Settle();
    EXPECT_FALSE(controller->isFillPatternPickerOnScreen());
}

TEST_F(FillPatternHostingTest, APickerForALowButtonStopsTenPointsAboveTheBottom)
{
    PenolithPaletteToolButton* fill = Button("fill");
    ASSERT_TRUE(fill);
    fill->SetFrameOrigin(kit::PointMake(fill->Frame().origin.x, 0));
    ASSERT_LT(ExpectedY(fill) + 0.0, 10.0 + 1e-9);
    Select("fill");
    Settle();
    ASSERT_NE(PickerView(), nullptr);
    EXPECT_EQ(PickerView()->Frame().origin.y, 10.0);
    EXPECT_EQ(PickerView()->Frame().origin.x, 128.0);
}

TEST_F(FillPatternHostingTest, APatternChoiceClosesThePickerAndSetsTheBrushFromTheFill)
{
    Select("fill");
    Settle();
    ASSERT_NE(Picker(), nullptr);
    wrapper->setFillingScale(1.9);

    struct Case {
        const char* pattern;
        double opacity;
    } cases[] = {{"plain.02", double(0.4f)}, {"T03", 1.0}, {"hatch.g.02", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        if (!controller->isFillPatternPickerOnScreen()) {
            controller->showFillPatternPicker(Button("fill"));
            Settle();
        }
        PenolithFillPatternButton* button = Picker()->patternButtonNamed(c.pattern);
        ASSERT_NE(button, nullptr);
        Picker()->patternButtonClicked(button);
        EXPECT_TRUE(controller->isFillPatternPickerVanishing());
        EXPECT_NEAR(controller->brushOpacity(), c.opacity, 1e-9);
        // The brush size shows the pattern's own scale, 1.0.
        EXPECT_NEAR(controller->brushSize(), 0.8 / 1.3, 1e-9);
        EXPECT_NEAR(wrapper->fillingScale(), 1.0, 1e-9);
        Settle();
        EXPECT_FALSE(controller->isFillPatternPickerOnScreen());
    }
}

TEST_F(FillPatternHostingTest, TheControllerMayGoWhileThePickerSlides)
{
    Select("fill");
    Ref<PenolithFillPatternPickerViewController> picker = foundation::RetainRef(Picker());
    ASSERT_TRUE(picker);
    controller->fillPatternPickerRequestsToClose(picker.Get());
    controller = nullptr;
    EXPECT_EQ(picker->delegate(), nullptr);
    Settle();
    // The picker still resolves patterns without anyone to tell.
    picker->patternButtonClicked(picker->patternButtonNamed("S01"));
    ASSERT_NE(wrapper->fillingImageNames(), nullptr);
}
