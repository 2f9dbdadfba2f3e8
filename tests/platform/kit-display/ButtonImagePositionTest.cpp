// Where a button draws its image and title: centred (the start), or with the
// image at the left edge and the title after it.
#include "DisplayTest.h"

#include "kit/BitmapContext.h"
#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/GraphicsContext.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// Fills a small bitmap with red, shows it in a titled, borderless button, and finds the image
// again by scanning a picture of the button's widget for red columns. The test measures the
// default position first, then switches the same button to the left and measures again. Both
// measurements need the button's peer widget, so they come after the wait for it to be visible.
Ref<Image> RedSquare()
{
    std::unique_ptr<BitmapContext> bitmap = BitmapContext::Make(10, 10);
    if (!bitmap)
        return nullptr;
    bitmap->Context()->SetFillColor(Color_MakeSRGB(1, 0, 0, 1));
    bitmap->Context()->FillRect(RectMake(0, 0, 10, 10));
    return bitmap->MakeImage();
}

// The columns of the button's picture that hold red.
std::pair<int, int> RedColumns(Button* button)
{
    // The picture is in device pixels, so the columns returned are too, and callers scale what
    // they expect.
    const QImage shot = button->Peer()->Widget()->grab().toImage();
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                if (first < 0)
                    first = x;
                last = x;
                // One red pixel is enough for a column; this leaves only the inner loop.
                break;
            }
        }
    // Without any red this is {-1, -1}, which fails every expectation below.
    return {first, last};
}

TEST(ButtonImagePosition, LeftPlacesTheImageAtTheLeftEdge)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(100, 100, 300, 200), WindowStyleTitled);
    Ref<Button> button = Button::Make(RectMake(10, 20, 120, 40));
    button->SetBordered(false);
    Ref<Image> red = RedSquare();
    ASSERT_TRUE(red);
    button->SetImage(red.Get());
    button->SetTitle("Grid");
    window->ContentView()->AddSubview(button.Get());
    window->MakeKeyAndOrderFront();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return button->Peer() && button->Peer()->Widget()->isVisible(); }));
    EXPECT_EQ(button->GetImagePosition(), ImagePosition::Centered);
    const double scale = button->Peer()->Widget()->devicePixelRatioF();
    auto [centredFirst, centredLast] = RedColumns(button.Get());
    // (120 - 10) / 2 = 55, so the image covers columns 55 to 64 at scale 1.
    EXPECT_NEAR(centredFirst, 55 * scale, 1.5 * scale);
    EXPECT_NEAR(centredLast, 64 * scale, 1.5 * scale);

    button->SetImagePosition(ImagePosition::Left);
    // grab() renders the widget anew, so no wait for a repaint is needed.
    auto [leftFirst, leftLast] = RedColumns(button.Get());
    EXPECT_NEAR(leftFirst, 8 * scale, 1.5 * scale);
    EXPECT_NEAR(leftLast, 17 * scale, 1.5 * scale);
    window->OrderOut();
}

} // namespace
