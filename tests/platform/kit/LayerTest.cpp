// Layer-backed views: the background filled under the view's drawing, the
// border over it, and a layer that is not wanted drawing nothing.
#include "kit/BitmapContext.h"
#include "kit/GraphicsContext.h"
#include "kit/Layer.h"
#include "kit/View.h"

#include <gtest/gtest.h>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// Draws a 4 x 4 blue square at (8, 8).
class SquareView : public View {
public:
    using View::View;
    // The square covers 8 up to 12 on both axes, so pixel (10, 10) lies inside it while (5, 5)
    // shows only what the layer puts underneath.
    void DrawRect(Rect) override
    {
        GraphicsContext_Current()->SetFillColor(Color_MakeSRGB(0, 0, 1));
        GraphicsContext_Current()->FillRect(RectMake(8, 8, 4, 4));
    }
};

std::unique_ptr<BitmapContext> Displayed(View* view)
{
    std::unique_ptr<BitmapContext> bitmap = BitmapContext::Make(20, 20);
    // DrawRect draws through GraphicsContext_Current(), so the bitmap's context has to be pushed
    // before Display() and popped again before the bitmap goes to the caller. A missing pop would
    // leave the stack pointing at a context whose bitmap the test soon frees.
    GraphicsContext_Push(bitmap->Context());
    view->Display();
    GraphicsContext_Pop();
    return bitmap;
}

TEST(Layer, TheBackgroundGoesUnderTheDrawingAndTheBorderOverIt)
{
    Ref<SquareView> view = MakeRef<SquareView>(RectMake(0, 0, 20, 20));
    view->SetWantsLayer(true);
    Layer* layer = view->GetLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->OwningView(), view.Get());
    layer->SetBackgroundColor(Color_MakeSRGB(1, 0, 0));
    layer->SetBorderWidth(2);
    layer->SetBorderColor(Color_MakeSRGB(0, 1, 0));
    std::unique_ptr<BitmapContext> bitmap = Displayed(view.Get());
    EXPECT_EQ(bitmap->PixelAt(10, 10).blue, 1.0);
    EXPECT_EQ(bitmap->PixelAt(5, 5).red, 1.0);
    // A border 2 wide takes columns 0 and 1, so x = 0 is inside it. Red must be exactly 0 there:
    // the border replaces the background instead of mixing with it.
    EXPECT_EQ(bitmap->PixelAt(0, 10).green, 1.0);
    EXPECT_EQ(bitmap->PixelAt(0, 10).red, 0.0);
}

TEST(Layer, ALayerThatIsNoLongerWantedIsNotDrawn)
{
    Ref<SquareView> view = MakeRef<SquareView>(RectMake(0, 0, 20, 20));
    view->SetWantsLayer(true);
    view->GetLayer()->SetBackgroundColor(Color_MakeSRGB(1, 0, 0));
    // The flag is cleared first, so that finding it set below proves that dropping the layer
    // raised it.
    view->SetNeedsDisplay(false);
    view->SetWantsLayer(false);
    EXPECT_EQ(view->GetLayer(), nullptr);
    EXPECT_TRUE(view->NeedsDisplay());
    std::unique_ptr<BitmapContext> bitmap = Displayed(view.Get());
    EXPECT_EQ(bitmap->PixelAt(5, 5).alpha, 0.0);
    EXPECT_EQ(bitmap->PixelAt(10, 10).blue, 1.0);
}

TEST(Layer, ChangingAPropertyAsksTheViewForDisplay)
{
    Ref<View> view = MakeRef<View>(RectMake(0, 0, 20, 20));
    view->SetWantsLayer(true);
    view->SetNeedsDisplay(false);
    view->GetLayer()->SetCornerRadius(4);
    EXPECT_TRUE(view->NeedsDisplay());
    // The extra reference lets the layer outlive its view. Its pointer back to the view must then
    // read null, not dangle.
    Ref<Layer> kept = foundation::RetainRef(view->GetLayer());
    view = nullptr;
    EXPECT_EQ(kept->OwningView(), nullptr);
}

} // namespace
