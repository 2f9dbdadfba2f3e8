// The layer panel's row views: the rows' layout and pictures, the small
// buttons that ignore the mouse while transparent, the thumbnail button's
// click and long press (virtual time), the drag container and the current
// layer's marker.
#include "PanelTestSupport.h"

#include "panels/color-layers/PenolithLayerPanelSelectedView.h"
#include "panels/color-layers/PenolithLayerPanelThumbnailContainerView.h"
#include "panels/color-layers/PenolithLayerPanelThumbnailView.h"
#include "panels/tools/PenolithPanelImages.h"

#include "kit/BitmapContext.h"

using foundation::Ref;

namespace {

// Compares the whole frame in one check and streams the actual origin and size, since a failed
// EXPECT_TRUE on its own would print nothing but false. The failure is not fatal, so a test goes
// on to its next frame.
void ExpectFrame(kit::View* view, kit::Rect expected)
{
    kit::Rect frame = view->Frame();
    EXPECT_TRUE(kit::RectEqual(frame, expected))
        << frame.origin.x << ", " << frame.origin.y << ", " << frame.size.width << " x " << frame.size.height;
}

// The row is resized from its initial size to 240 x 160, so the expected frames prove how the
// parts follow: the thumbnail and the fill view stretch to the full bounds while the 27-point
// buttons keep their size and their distance to the edges.
TEST(PenolithLayerPanelThumbnailView, ADrawingLayersRowKeepsItsButtonsAtTheEdgesWhenResized)
{
    Ref<PenolithLayerPanelThumbnailView> row = PenolithLayerPanelThumbnailView::topThumbnailView();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isTop());
    row->SetFrame(kit::RectMake(0, 300, 240, 160));
    ExpectFrame(row->thumbnailButton(), kit::RectMake(0, 0, 240, 160));
    ExpectFrame(row->fillView(), kit::RectMake(0, 0, 240, 160));
    ExpectFrame(row->hideButton(), kit::RectMake(208, 0, 27, 27));
    // A margin of 5 points is kept to the right and upper edges: 240 - 27 - 5 = 208 and 160 - 27 -
    // 5 = 128. The hide button shares the x but sits at y 0, without a margin.
    ExpectFrame(row->blendModeButton(), kit::RectMake(208, 128, 27, 27));
    ExpectFrame(row->alphaLockedButton(), kit::RectMake(5, 128, 27, 27));
    // The small buttons lie above the thumbnail.
    EXPECT_EQ(row->HitTest(kit::PointMake(10, 430)), row->alphaLockedButton());
    // HitTest takes points in the coordinates the row's frame is given in. With the row at y 300,
    // (100, 380) is (100, 80) inside it, clear of the small buttons, while (10, 430) above is (10,
    // 130), within the lock button's 5..32 by 128..155.
    EXPECT_EQ(row->HitTest(kit::PointMake(100, 380)), row->thumbnailButton());
    EXPECT_EQ(row->blendModeButton()->GetImage(), PenolithPanelImages_Named("pn20.blending.normal"));
}

// The bottom row stands for the paper, which has no visibility, blend mode or lock to set. Its
// three button getters return null, so code that walks over the rows has to check them before use.
TEST(PenolithLayerPanelThumbnailView, ThePapersRowHasOnlyTheThumbnailAndAWhiteBackgroundInAWindow)
{
    Ref<PenolithLayerPanelThumbnailView> row = PenolithLayerPanelThumbnailView::bottomThumbnailView();
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isTop());
    EXPECT_EQ(row->hideButton(), nullptr);
    EXPECT_EQ(row->blendModeButton(), nullptr);
    EXPECT_EQ(row->alphaLockedButton(), nullptr);
    EXPECT_EQ(row->Subviews().size(), 1u);
    // The white background depends on being in a window: it is absent on a row just made and
    // present once the row has been added to a window's content view.
    EXPECT_FALSE(row->hasWhiteBackground());
    Ref<kit::Window> window = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 200, 200), 0);
    window->ContentView()->AddSubview(row.Get());
    EXPECT_TRUE(row->hasWhiteBackground());
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(192, 144);
    // Pushing the bitmap's context makes it the current one, so DrawRect can be called directly
    // without a window's display pass. The pop must follow before the bitmap goes away, or later
    // drawing would still be aimed at it.
    kit::GraphicsContext_Push(bitmap->Context());
    row->DrawRect(row->Bounds());
    kit::GraphicsContext_Pop();
    EXPECT_EQ(bitmap->PixelAt(100, 70).red, 1.0);
    EXPECT_EQ(bitmap->PixelAt(100, 70).alpha, 1.0);
}

// The setters change no layer, they just choose pictures. Each value is checked on the button
// itself against the named picture, and pictures compare by pointer because the same name gives
// the same shared object.
TEST(PenolithLayerPanelThumbnailView, TheSettersPickTheButtonsPictures)
{
    Ref<PenolithLayerPanelThumbnailView> row = PenolithLayerPanelThumbnailView::topThumbnailView();
    row->setLayerHidden(true);
    EXPECT_EQ(row->hideButton()->GetImage(), PenolithPanelImages_Named("pn20.eye.closed"));
    row->setLayerHidden(false);
    EXPECT_EQ(row->hideButton()->GetImage(), PenolithPanelImages_Named("pn20.eye.open"));
    row->setAlphaLocked(true);
    EXPECT_EQ(row->alphaLockedButton()->GetImage(), PenolithPanelImages_Named("bt.lock.transparence.on"));
    row->setLayerBlendMode(1);
    EXPECT_EQ(row->blendModeButton()->GetImage(), PenolithPanelImages_Named("pn20.blending.brighten"));
    row->setLayerBlendMode(2);
    EXPECT_EQ(row->blendModeButton()->GetImage(), PenolithPanelImages_Named("pn20.blending.darken"));
    // A mode with no picture of its own, here 11, falls back to the normal one. Coming from mode 2
    // makes this a real change, as the normal picture is also what a new row starts with.
    row->setLayerBlendMode(11);
    EXPECT_EQ(row->blendModeButton()->GetImage(), PenolithPanelImages_Named("pn20.blending.normal"));
    row->setBlendModeButtonHidden(true, true);
    // Hiding works through the alpha value and not by removing the button, so its frame stays
    // valid: in the initial 192 x 144 row that is 192 - 27 - 5 = 160 and 144 - 27 - 5 = 112. The
    // alpha already reads 0 without a turn of the run loop.
    EXPECT_EQ(row->blendModeButton()->AlphaValue(), 0.0);
    ExpectFrame(row->blendModeButton(), kit::RectMake(160, 112, 27, 27)); // stays in place
    row->setAlphaLockedButtonHidden(false, false);
    EXPECT_EQ(row->alphaLockedButton()->AlphaValue(), 1.0);
}

// A row in a window, its buttons' actions noted.
class PenolithLayerPanelRowTest : public PanelWindowTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, because the row is put into the window that it
        // provides.
        PanelWindowTest::SetUp();
        row = PenolithLayerPanelThumbnailView::topThumbnailView();
        window->ContentView()->AddSubview(row.Get());
        PenolithLayerPanelThumbnailButton* thumb = row->thumbnailButton();
        thumb->SetAction([this](kit::Button*) { notes.push_back("click"); });
        thumb->setLongPressDownAction([this](PenolithLayerPanelThumbnailButton*) { notes.push_back("long down"); });
        thumb->setLongPressDraggedAction(
            [this](PenolithLayerPanelThumbnailButton*) { notes.push_back("long dragged"); });
        thumb->setLongPressUpAction([this](PenolithLayerPanelThumbnailButton*) { notes.push_back("long up"); });
        row->blendModeButton()->SetAction([this](kit::Button*) { notes.push_back("blend"); });
    }
    void TearDown() override
    {
        // The fixture lets go of its row before the base class takes down the window. The actions
        // capture this fixture, so the row should not be kept beyond it.
        row = nullptr;
        PanelWindowTest::TearDown();
    }
    Ref<PenolithLayerPanelThumbnailView> row;
    std::vector<std::string> notes;
};

// Once the long press has fired, the button follows the mouse wherever it goes. The drags and the
// release lie outside the 192 x 144 row and still arrive, and the release ends the long press
// instead of sending a click.
TEST_F(PenolithLayerPanelRowTest, AHeldPressFiresTheLongPressAfterASixtiethAndNoClick)
{
    Press(kit::PointMake(100, 70));
    // Virtual time moves by exactly the delay, so the timer is due at the end of this run and the
    // test needs no real waiting.
    kit::RunLoop_RunFor(1.0 / 60.0);
    EXPECT_EQ(notes, (std::vector<std::string>{"long down"}));
    Drag(kit::PointMake(300, 250)); // anywhere
    Drag(kit::PointMake(310, 260));
    Release(kit::PointMake(310, 260));
    EXPECT_EQ(notes, (std::vector<std::string>{"long down", "long dragged", "long dragged", "long up"}));
}

TEST_F(PenolithLayerPanelRowTest, AQuickReleaseInsideIsAClick)
{
    Press(kit::PointMake(100, 70));
    Release(kit::PointMake(101, 71));
    // The run covers six times the long press delay. A timer that the release had left running
    // would fire here and add "long down" behind the click.
    kit::RunLoop_RunFor(0.1);
    EXPECT_EQ(notes, (std::vector<std::string>{"click"}));
}

// Two ends of the same gesture: a press that moved too far for a long press is still a click if
// let go inside the row, and nothing at all if let go outside.
TEST_F(PenolithLayerPanelRowTest, MovingSixPointsCancelsTheLongPressAndTheReleaseClicksOnlyInside)
{
    Press(kit::PointMake(100, 70));
    Drag(kit::PointMake(103, 70));
    // Two steps of 3 points bring the mouse 6 points from the press. The pending flag is read
    // before any time passes, so it is the movement and not the timer that cleared it.
    Drag(kit::PointMake(106, 70));
    EXPECT_FALSE(row->thumbnailButton()->isLongPressPending());
    kit::RunLoop_RunFor(0.1);
    EXPECT_TRUE(notes.empty());
    Release(kit::PointMake(106, 70));
    EXPECT_EQ(notes, (std::vector<std::string>{"click"}));

    // The first half ended in a click, so the state is put back to Off. Otherwise the final check,
    // that a release outside leaves the button Off, would start from an unknown state.
    row->thumbnailButton()->SetState(kit::ControlState::Off);
    notes.clear();
    Press(kit::PointMake(100, 70));
    Drag(kit::PointMake(100, 80));
    Release(kit::PointMake(100, 200)); // outside the row
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(row->thumbnailButton()->State(), kit::ControlState::Off);
}

// The blend button covers 160..187 by 112..139 in this row, so (170, 120) and (175, 125) are
// inside it and (100, 50) is not.
TEST_F(PenolithLayerPanelRowTest, AScrollViewButtonSendsOnlyWhenReleasedInside)
{
    Press(kit::PointMake(170, 120));
    Release(kit::PointMake(175, 125));
    EXPECT_EQ(notes, (std::vector<std::string>{"blend"}));
    // The button must be off before the second press, because one that is on when pressed sends
    // its action wherever the mouse is released, as the next test pins down.
    row->blendModeButton()->SetState(kit::ControlState::Off);
    notes.clear();
    Press(kit::PointMake(170, 120));
    Drag(kit::PointMake(100, 50));
    Release(kit::PointMake(100, 50));
    EXPECT_TRUE(notes.empty());
}

TEST_F(PenolithLayerPanelRowTest, AButtonThatWasOnAtThePressStaysOnAndSendsWherever)
{
    row->blendModeButton()->SetState(kit::ControlState::On);
    Press(kit::PointMake(170, 120));
    Release(kit::PointMake(10, 10));
    EXPECT_EQ(notes, (std::vector<std::string>{"blend"}));
}

// An alpha of 0 does not take the button out of hit testing. It swallows the press, so the
// thumbnail beneath gets neither a click nor a long press, and it stays Off without sending its
// own action.
TEST_F(PenolithLayerPanelRowTest, ATransparentButtonTakesTheClickButActsOnNeitherItselfNorTheThumbnail)
{
    row->setBlendModeButtonHidden(true, false);
    Press(kit::PointMake(170, 120));
    // Long enough for the thumbnail's long press to fire, had the press reached it.
    kit::RunLoop_RunFor(0.1);
    Release(kit::PointMake(170, 120));
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(row->blendModeButton()->State(), kit::ControlState::Off);
}

// Wrapping a row moves it out of its old superview into the container. The container is 10 points
// wider on the left and right and 20 longer below, with nothing added above: 30 - 10 = 20, 200 -
// 20 = 180, 192 + 20 = 212 and 144 + 20 = 164.
TEST(PenolithLayerPanelThumbnailContainerView, TheShadowReachesBeyondTheRowAndIsClearedUnderIt)
{
    Ref<PenolithLayerPanelThumbnailView> row = PenolithLayerPanelThumbnailView::topThumbnailView();
    row->SetFrame(kit::RectMake(30, 200, 192, 144));
    Ref<kit::View> panel = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, 300, 600));
    panel->AddSubview(row.Get());
    Ref<PenolithLayerPanelThumbnailContainerView> container =
        PenolithLayerPanelThumbnailContainerView::containerViewWithThumbnailView(row.Get());
    ASSERT_TRUE(container);
    ExpectFrame(container.Get(), kit::RectMake(20, 180, 212, 164));
    // Container origin plus row origin gives 20 + 10 = 30 and 180 + 20 = 200, the row's former
    // place, so the row does not jump when the drag starts.
    ExpectFrame(row.Get(), kit::RectMake(10, 20, 192, 144));
    EXPECT_EQ(row->Superview(), container.Get());
    EXPECT_EQ(container->thumbnailView(), row.Get());
    ASSERT_EQ(container->Subviews().size(), 2u);
    // Earlier subviews are drawn first, so the shadow has to be at index 0 to lie behind the row.
    EXPECT_EQ(container->Subviews()[0].Get(), container->shadowView());
    ExpectFrame(container->shadowView(), kit::RectMake(0, 0, 212, 164));

    kit::Image* shadow = container->shadowView()->GetImage();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow, PenolithPanelImages_Named("Shadow")); // the shared picture changed
    // The bitmap has the container's size, so its pixels can be read as container points: the row
    // covers 10..202 by 20..164, and the samples lie within that area, under it and to its left.
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(212, 164);
    kit::GraphicsContext_Push(bitmap->Context());
    bitmap->Context()->DrawImage(shadow, kit::RectMake(0, 0, 212, 164));
    kit::GraphicsContext_Pop();
    EXPECT_EQ(bitmap->PixelAt(100, 100).alpha, 0.0); // under the row
    EXPECT_GT(bitmap->PixelAt(100, 5).alpha, 0.0);   // below it
    EXPECT_GT(bitmap->PixelAt(5, 100).alpha, 0.0);   // beside it
    // Without a row there is nothing to wrap, and the factory returns null instead of an empty
    // container.
    EXPECT_EQ(PenolithLayerPanelThumbnailContainerView::containerViewWithThumbnailView(nullptr), nullptr);
}

TEST(PenolithLayerPanelSelectedView, FillsWithTheMarkerRed)
{
    Ref<PenolithLayerPanelSelectedView> marker = PenolithLayerPanelSelectedView::make(kit::RectMake(0, 0, 10, 10));
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(10, 10);
    kit::GraphicsContext_Push(bitmap->Context());
    marker->DrawRect(marker->Bounds());
    kit::GraphicsContext_Pop();
    kit::Color pixel = bitmap->PixelAt(5, 5);
    EXPECT_EQ(pixel.red, 1.0);
    EXPECT_EQ(pixel.green, 0.0);
    // 62 / 255 has no exact binary form, hence the tolerance. The other components are 0 or 1 and
    // can be compared exactly.
    EXPECT_NEAR(pixel.blue, 62.0 / 255.0, 1e-9);
    EXPECT_EQ(pixel.alpha, 1.0);
}

} // namespace
