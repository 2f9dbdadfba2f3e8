// The colour palette strip and its swatches: the column's layout and tags,
// remove mode, the swatches' pictures and light colours, and the press,
// long press and remove-mode click (virtual time).
#include "PanelTestSupport.h"

#include "panels/color-layers/PenolithColorPalette.h"
#include "panels/tools/PenolithPanelImages.h"

#include "kit/BitmapContext.h"

#include <QColor>

using foundation::Ref;

namespace {

class RecordingPaletteDelegate : public PenolithColorPaletteDelegate {
public:
    void colorPaletteDidEnterRemoveMode(PenolithColorPalette* palette) override
    {
        // The palette is asked for its mode during the call. The plain "enter" that the tests
        // expect proves that the delegate is told before the mode is switched on.
        notes.push_back(palette->removeMode() ? "enter (already on)" : "enter");
    }
    void colorPaletteDidExitRemoveMode(PenolithColorPalette*) override { notes.push_back("exit"); }
    std::vector<std::string> notes;
};

// A strip of three colours in a window, its actions noted with the tags.
class PenolithColorPaletteTest : public PanelWindowTest {
protected:
    // The colours are set before setup, which builds the swatches from them, and the actions are
    // in place before the first press. The tags end up in the notes, so a test can tell which
    // swatch sent what.
    void SetUp() override
    {
        PanelWindowTest::SetUp();
        PenolithColorPaletteHooks hooks;
        hooks.writeBack = [this](const std::vector<PaletteColor>& colors) { written.push_back(colors); };
        palette = PenolithColorPalette::make(kit::RectMake(0, 0, 40, 300), hooks);
        palette->setPaletteDelegate(&delegate);
        palette->setAction([this](PenolithPaletteColorButton* b) { notes.push_back("pick " + std::to_string(b->Tag())); });
        palette->setEraserAction([this](PenolithPaletteColorButton*) { notes.push_back("eraser"); });
        palette->setLongPressAction(
            [this](PenolithPaletteColorButton* b) { notes.push_back("long " + std::to_string(b->Tag())); });
        palette->setColors({PaletteColorMake(255, 0, 0), PaletteColorMake(0, 255, 0), PaletteColorMake(240, 240, 240)});
        palette->setup();
        window->ContentView()->AddSubview(palette.Get());
        // Three colours and the eraser make 4 x 40 = 160 points of content in a view 300 high.
        // With y running upwards, an offset of 140 brings both top edges together.
        palette->setContentOffset(kit::PointMake(0, 300 - 160)); // content top on the view's top
    }
    void TearDown() override
    {
        // The window holds the strip as a subview and may keep it after this reference is dropped,
        // so the delegate, a member of the fixture, is taken off first. The base class takes down
        // the window last.
        palette->setPaletteDelegate(nullptr);
        palette = nullptr;
        PanelWindowTest::TearDown();
    }
    // The middle of swatch `tag` in window coordinates.
    kit::Point Centre(long tag)
    {
        // Looked up at every call, because a rebuild replaces the swatches. The tag has to exist,
        // since an unknown one gives null.
        kit::View* swatch = palette->buttonWithTag(tag);
        return swatch->ConvertPointToView(kit::PointMake(20, 20), nullptr);
    }
    // A swatch pressed and released through the strip (a quick click).
    void Click(long tag, kit::Point release)
    {
        Press(Centre(tag));
        kit::RunLoop_RunFor(0.05);
        Release(release);
    }

    Ref<PenolithColorPalette> palette;
    RecordingPaletteDelegate delegate;
    std::vector<std::vector<PaletteColor>> written;
    std::vector<std::string> notes;
};

TEST_F(PenolithColorPaletteTest, NEntriesGiveNPlusOneSwatchesAt40PointsWithTheEraserLast)
{
    // Setting the colours and building the strip write the list back once between them, not once
    // each.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].size(), 3u);
    EXPECT_EQ(palette->contentSize().height, 160.0);
    EXPECT_EQ(palette->contentSize().width, 40.0);
    EXPECT_EQ(palette->subviews().size(), 4u);
    // Tops measured from the content's top: 0, 39, 79, 119 (eraser).
    const double tops[] = {0, 39, 79, 119};
    for (long tag = 0; tag <= 3; ++tag) {
        PenolithPaletteColorButton* swatch = palette->buttonWithTag(tag);
        ASSERT_NE(swatch, nullptr) << tag;
        kit::Rect frame = swatch->Frame();
        // Frames count upwards from the content's bottom, so the distance from the top is 160 less
        // the upper edge. Swatches are 41 points high at a spacing of 40 and overlap their
        // neighbours a little; the eraser ends at 119 + 41 = 160, exactly on the bottom.
        EXPECT_EQ(160 - kit::RectMaxY(frame), tops[tag]) << tag;
        EXPECT_EQ(frame.size.height, 41.0);
        EXPECT_EQ(frame.size.width, 40.0);
    }
    EXPECT_EQ(palette->buttonWithTag(-1), nullptr);
    EXPECT_EQ(palette->buttonWithTag(4), nullptr);
    // The eraser has the tag after the last colour, here 3, and it shows a pattern instead of a
    // plain colour.
    EXPECT_NE(palette->buttonWithTag(3)->patternImage(), nullptr);
}

TEST_F(PenolithColorPaletteTest, ARebuildReplacesTheSwatchesAndKeepsOtherSubviews)
{
    Ref<kit::View> label = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, 5, 5));
    // A subview that is no swatch. The rebuild may take out its own swatches but has to leave this
    // one in place.
    palette->AddSubview(label.Get());
    palette->setColors({PaletteColorMake(0, 0, 0)});
    palette->setup();
    EXPECT_EQ(palette->subviews().size(), 3u); // the label, one colour, the eraser
    EXPECT_EQ(palette->contentSize().height, 80.0);
    EXPECT_EQ(160 - 80 + 0.0, 80.0);
    // Without colours the eraser alone is left, and it moves up to tag 0.
    palette->setColors({});
    palette->setup();
    kit::Rect eraser = palette->buttonWithTag(0)->Frame();
    EXPECT_EQ(kit::RectMaxY(eraser), 40.0); // on the top of a 40-point content
}

TEST_F(PenolithColorPaletteTest, RemoveModeIsToldOnceAndSparesTheEraser)
{
    // Kept from before the mode changes, so that the later comparison shows the eraser still has
    // the very same image object.
    kit::Image* eraserImage = palette->buttonWithTag(3)->GetImage();
    palette->setRemoveMode(true);
    // Setting the mode it already has is no change, so the delegate must not hear of it a second
    // time.
    palette->setRemoveMode(true);
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"enter"}));
    EXPECT_TRUE(palette->buttonWithTag(0)->removeMode());
    EXPECT_EQ(palette->buttonWithTag(0)->GetImage(), palette->buttonWithTag(0)->removeImage());
    EXPECT_FALSE(palette->buttonWithTag(3)->removeMode());
    EXPECT_EQ(palette->buttonWithTag(3)->GetImage(), eraserImage);
    palette->setup(); // new swatches take the mode
    EXPECT_TRUE(palette->buttonWithTag(1)->removeMode());
    palette->setRemoveMode(false);
    // The rebuild in between passed the mode on to the new swatches without announcing it again.
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_FALSE(palette->buttonWithTag(1)->removeMode());
}

TEST_F(PenolithColorPaletteTest, AHeldPressSendsTheActionThenTheLongPressOnceBeforeTheRelease)
{
    // The strip hands the press over after 0.25 s; the swatch's long press
    // comes 0.1 s after that.
    Press(Centre(1));
    // The long press is due 0.25 + 0.1 = 0.35 s after the press. At 0.3 s the swatch has the press
    // but sends nothing yet; 0.06 s later the time has passed, and the pick is sent ahead of the
    // long press.
    kit::RunLoop_RunFor(0.3);
    EXPECT_TRUE(notes.empty());
    kit::RunLoop_RunFor(0.06);
    EXPECT_EQ(notes, (std::vector<std::string>{"pick 1", "long 1"}));
    // Going on to another swatch and letting go there must add nothing: no second pick for swatch
    // 1 and none for swatch 2.
    Drag(Centre(2));
    Release(Centre(2));
    EXPECT_EQ(notes, (std::vector<std::string>{"pick 1", "long 1"}));
}

TEST_F(PenolithColorPaletteTest, MovingSixPointsCancelsTheLongPress)
{
    // Held until the strip hands the press over, then moved.
    Press(Centre(0));
    kit::RunLoop_RunFor(0.25);
    Drag(kit::PointMake(Centre(0).x + 3, Centre(0).y));
    Drag(kit::PointMake(Centre(0).x + 6, Centre(0).y));
    // This reaches 0.55 s after the press, well beyond the 0.35 s at which an unmoved press would
    // have become a long one.
    kit::RunLoop_RunFor(0.3);
    EXPECT_TRUE(notes.empty());
    // Six points from the middle is still inside a swatch 40 points wide, so the release counts as
    // an ordinary click although the long press is gone.
    Release(kit::PointMake(Centre(0).x + 6, Centre(0).y));
    EXPECT_EQ(notes, (std::vector<std::string>{"pick 0"}));
}

TEST_F(PenolithColorPaletteTest, TheSwatchItselfTellsClicksInsideFromOutside)
{
    // The events go to the swatch directly, past the strip and its delay, so what is tested is the
    // swatch's own tracking.
    PenolithPaletteColorButton* swatch = palette->buttonWithTag(0);
    kit::Point inside = Centre(0);
    kit::Point outside = kit::PointMake(inside.x + 100, inside.y);
    swatch->MouseDown(PanelTest_Event(kit::EventType::LeftMouseDown, inside).Get());
    swatch->MouseDragged(PanelTest_Event(kit::EventType::LeftMouseDragged, outside).Get());
    swatch->MouseUp(PanelTest_Event(kit::EventType::LeftMouseUp, outside).Get());
    EXPECT_TRUE(notes.empty());
    // Letting go outside has to leave the swatch unselected as well as silent.
    EXPECT_EQ(swatch->State(), kit::ControlState::Off);
    swatch->MouseDown(PanelTest_Event(kit::EventType::LeftMouseDown, inside).Get());
    swatch->MouseUp(PanelTest_Event(kit::EventType::LeftMouseUp, inside).Get());
    EXPECT_EQ(notes, (std::vector<std::string>{"pick 0"}));
    EXPECT_EQ(swatch->State(), kit::ControlState::On);
    // On already: a second click sends even when released outside.
    swatch->MouseDown(PanelTest_Event(kit::EventType::LeftMouseDown, inside).Get());
    swatch->MouseUp(PanelTest_Event(kit::EventType::LeftMouseUp, outside).Get());
    EXPECT_EQ(notes, (std::vector<std::string>{"pick 0", "pick 0"}));
    kit::RunLoop_RunFor(0.5); // the cancelled long presses stay cancelled
    EXPECT_EQ(notes.size(), 2u);
}

TEST_F(PenolithColorPaletteTest, HoldingTheEraserSendsTheEraserActionAtOnce)
{
    Press(Centre(3));
    // Just past the 0.35 s of the held press. The eraser's own action takes the place of both the
    // pick and the long press, and it comes without waiting for the release.
    kit::RunLoop_RunFor(0.36);
    EXPECT_EQ(notes, (std::vector<std::string>{"eraser"}));
}

TEST_F(PenolithColorPaletteTest, InRemoveModeAClickInsideSendsAndNoLongPressComes)
{
    palette->setRemoveMode(true);
    PenolithPaletteColorButton* swatch = palette->buttonWithTag(2);
    kit::Point inside = Centre(2);
    swatch->MouseDown(PanelTest_Event(kit::EventType::LeftMouseDown, inside).Get());
    EXPECT_TRUE(swatch->isHighlighted());
    // The swatch got the press directly, so its long press would be due after 0.1 s. In remove
    // mode none comes even after 0.3 s.
    kit::RunLoop_RunFor(0.3);
    EXPECT_TRUE(notes.empty());
    swatch->MouseUp(PanelTest_Event(kit::EventType::LeftMouseUp, inside).Get());
    EXPECT_EQ(notes, (std::vector<std::string>{"pick 2"}));
    EXPECT_FALSE(swatch->isHighlighted());
    // The action is sent, but a click that removes must not also turn the swatch on as a
    // selection.
    EXPECT_EQ(swatch->State(), kit::ControlState::Off);
}

struct LightCase {
    PaletteColor entry;
    bool light;
};

class PenolithPaletteColorButtonLightTest : public ::testing::TestWithParam<LightCase> {};

TEST_P(PenolithPaletteColorButtonLightTest, LightSwatchesGetBlackOverlays)
{
    const PaletteColor& c = GetParam().entry;
    kit::Color color = kit::Color_MakeSRGB(c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    EXPECT_EQ(PenolithPaletteColorButton::isLightColor(color), GetParam().light);
    Ref<PenolithPaletteColorButton> swatch = PenolithPaletteColorButton::make(kit::RectMake(0, 0, 40, 41));
    swatch->setColor(color);
    // The selection ring's bottom stroke covers y 3.5 to 5.5: the pixel row
    // from 4 to 5, which the picture keeps 36 rows down from its top.
    QColor ring = swatch->selectedImage()->Pixels().pixelColor(20, 36);
    // The same pixel in the picture without the ring. Comparing the two shows what the ring adds
    // to this very fill, and the red check confirms that the fill itself is unaltered.
    QColor fill = swatch->normalImage()->Pixels().pixelColor(20, 36);
    EXPECT_EQ(fill.red(), c.red);
    if (GetParam().light)
        EXPECT_LT(ring.red(), 100);
    else
        EXPECT_GT(ring.red() + ring.green() + ring.blue(), fill.red() + fill.green() + fill.blue());
}

// The second case differs from the first in blue alone, 200 instead of 240, and that is enough to
// make it not light. Its ring must still come out brighter than a fill whose channels add up to
// 680.
INSTANTIATE_TEST_SUITE_P(Colours, PenolithPaletteColorButtonLightTest,
                         ::testing::Values(LightCase{{240, 240, 240}, true}, LightCase{{240, 240, 200}, false},
                                           LightCase{{20, 40, 200}, false}));

TEST(PenolithPaletteColorButton, ThePatternIsLightAndTintingKeepsCoverage)
{
    // The second argument marks the pattern swatch, which counts as light whatever its colour;
    // even black does here.
    EXPECT_TRUE(PenolithPaletteColorButton::isLightColor(kit::Color_MakeSRGB(0, 0, 0), true));
    EXPECT_EQ(PenolithPaletteColorButton::tintedImage(nullptr), nullptr);
    kit::Image* overlay = PenolithPanelImages_Named("Color.Remove");
    Ref<kit::Image> tinted = PenolithPaletteColorButton::tintedImage(overlay);
    ASSERT_TRUE(tinted);
    const QImage& before = overlay->Pixels();
    const QImage& after = tinted->Pixels();
    int covered = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            QColor a = before.pixelColor(x, y);
            QColor b = after.pixelColor(x, y);
            // One step of tolerance allows for rounding in the redraw. Transparent pixels are left
            // out of the colour check below, since their colour means nothing.
            ASSERT_NEAR(a.alpha(), b.alpha(), 1) << x << "," << y;
            if (b.alpha() > 0) {
                ++covered;
                EXPECT_EQ(b.red(), 0);
            }
        }
    }
    // An overlay that was transparent throughout would pass the loop without checking a single
    // tint.
    EXPECT_GT(covered, 0);
}

} // namespace
