// The palettes' rounded windows and translucent backgrounds: the rounded
// window controller's layers all the way down, the background view's tint
// picture and its corner radius rule.
#include "panels/tools/PenolithNoClippingView.h"
#include "panels/tools/PenolithPaletteBackgroundView.h"
#include "panels/tools/PenolithRoundedWindowController.h"

#include "kit/Layer.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <functional>

using foundation::MakeRef;
using foundation::Ref;

namespace {

// Builds small view trees and checks the layers, pictures and hit results the palette classes give
// them. This helper visits a view before its children and calls itself for each child, so a check
// can reach any depth. Order matters in these tests: the border goes on before WindowDidLoad, the
// call expected to remove it, and a corner radius is taken when a layer is set, so turning rounded
// corners on before or after that gives different results.
void ForEachView(kit::View* view, const std::function<void(kit::View*)>& visit)
{
    visit(view);
    for (const Ref<kit::View>& child : view->Subviews())
        ForEachView(child.Get(), visit);
}

TEST(PenolithRoundedWindowController, TheWindowIsClearAndEveryViewBelowItHasALayerWithoutBorder)
{
    Ref<kit::Window> window = MakeRef<kit::Window>(kit::RectMake(0, 0, 200, 300), kit::WindowStyleBorderless, true);
    Ref<kit::View> box = MakeRef<kit::View>(kit::RectMake(10, 10, 100, 100));
    Ref<kit::View> inner = MakeRef<kit::View>(kit::RectMake(5, 5, 20, 20));
    box->AddSubview(inner.Get());
    window->ContentView()->AddSubview(box.Get());
    // The layer must exist before a border can be put on it. The box gets none here, so the test
    // covers both a layer to be changed and one to be added.
    inner->SetWantsLayer(true);
    inner->GetLayer()->SetBorderWidth(3);
    inner->GetLayer()->SetBorderColor(kit::Color_MakeWhite(0));
    Ref<PenolithRoundedWindowController> controller = PenolithRoundedWindowController::make(window.Get());
    controller->WindowDidLoad();

    ASSERT_TRUE(window->BackgroundColor().has_value());
    EXPECT_EQ(window->BackgroundColor()->alpha, 0.0);
    kit::Layer* contentLayer = window->ContentView()->GetLayer();
    // Stops the test on null, since the next lines use the pointer.
    ASSERT_NE(contentLayer, nullptr);
    EXPECT_TRUE(contentLayer->MasksToBounds());
    EXPECT_EQ(contentLayer->CornerRadius(), 9.0);
    int views = 0;
    ForEachView(window->ContentView(), [&](kit::View* view) {
        ++views;
        // Inside the lambda a failed ASSERT leaves just this visit, not the test; the walk then
        // goes on with the next view.
        ASSERT_NE(view->GetLayer(), nullptr);
        EXPECT_EQ(view->GetLayer()->BorderWidth(), 0.0);
        EXPECT_EQ(view->GetLayer()->BorderColor().alpha, 0.0);
    });
    // The content view, the box and the inner view; without this count a walk that missed some
    // would still pass.
    EXPECT_EQ(views, 3);
}

TEST(PenolithPaletteBackgroundView, EveryImageViewGetsTheOneTintPicture)
{
    Ref<PenolithPaletteBackgroundView> background = PenolithPaletteBackgroundView::make(kit::RectMake(0, 0, 50, 50));
    Ref<kit::ImageView> first = MakeRef<kit::ImageView>(kit::RectMake(0, 0, 50, 50));
    Ref<kit::ImageView> second = MakeRef<kit::ImageView>(kit::RectMake(0, 0, 50, 50));
    background->setImageView(first.Get());
    background->setImageView(second.Get());
    EXPECT_EQ(background->imageView(), second.Get());
    ASSERT_NE(first->GetImage(), nullptr);
    // Compares pointers, so the two views must share one picture and not hold equal copies. The
    // first view keeps it after being replaced.
    EXPECT_EQ(first->GetImage(), second->GetImage());
    kit::Size size = first->GetImage()->GetSize();
    EXPECT_EQ(size.width, 16.0);
    EXPECT_EQ(size.height, 16.0);
    QColor pixel = first->GetImage()->Pixels().pixelColor(8, 8);
    EXPECT_NEAR(pixel.alphaF(), 0.4, 0.01);
}

TEST(PenolithPaletteBackgroundView, RoundedCornersAskForALayerWhoseRadiusIsSetWhenTheLayerIs)
{
    Ref<PenolithPaletteBackgroundView> background = PenolithPaletteBackgroundView::make(kit::RectMake(0, 0, 50, 50));
    background->setRoundedCorners(true);
    // Rounded corners alone must bring the layer; nothing here asks for one by hand.
    EXPECT_TRUE(background->WantsLayer());
    ASSERT_NE(background->GetLayer(), nullptr);
    EXPECT_EQ(background->GetLayer()->CornerRadius(), 20.0);
    background->setRoundedCorners(false);
    EXPECT_FALSE(background->WantsLayer());

    // An unchanged value leaves the wants-layer flag alone.
    Ref<PenolithPaletteBackgroundView> square = PenolithPaletteBackgroundView::make(kit::RectMake(0, 0, 50, 50));
    square->SetWantsLayer(true);
    // Rounded corners start off, so this is no change. Handled as a change it would clear the
    // flag, as turning them off did for the first view.
    square->setRoundedCorners(false);
    EXPECT_TRUE(square->WantsLayer());
    EXPECT_EQ(square->GetLayer()->CornerRadius(), 0.0);
    // Turned on after the layer exists: that layer keeps its radius.
    square->setRoundedCorners(true);
    EXPECT_EQ(square->GetLayer()->CornerRadius(), 0.0);
    // Setting a new layer while the corners are on is the moment the radius of 20 is applied.
    square->SetLayer(kit::Layer::Make().Get());
    EXPECT_EQ(square->GetLayer()->CornerRadius(), 20.0);
}

TEST(PenolithNoClippingView, AsksForNoClippingAndALayerThatDoesNotMask)
{
    Ref<PenolithNoClippingView> view = PenolithNoClippingView::make(kit::RectMake(0, 0, 50, 50));
    EXPECT_FALSE(view->WantsDefaultClipping());
    ASSERT_NE(view->GetLayer(), nullptr);
    EXPECT_FALSE(view->GetLayer()->MasksToBounds());
    EXPECT_TRUE(view->LetsSubviewsOut());
    // A plain view serves as the comparison: its default clipping is on.
    EXPECT_TRUE(MakeRef<kit::View>(kit::RectMake(0, 0, 5, 5))->WantsDefaultClipping());
    // Beyond its bounds a subview is still hit; the view itself is not.
    Ref<kit::View> badge = MakeRef<kit::View>(kit::RectMake(40, 10, 30, 20));
    view->AddSubview(badge.Get());
    // The badge covers x 40 to 70 and y 10 to 30, so (65, 20) is past the 50-point bounds but on
    // the badge. (65, 40) misses both, and (20, 40) meets just the view.
    EXPECT_EQ(view->HitTest(kit::PointMake(65, 20)), badge.Get());
    EXPECT_EQ(view->HitTest(kit::PointMake(65, 40)), nullptr);
    EXPECT_EQ(view->HitTest(kit::PointMake(20, 40)), view.Get());
}

} // namespace
