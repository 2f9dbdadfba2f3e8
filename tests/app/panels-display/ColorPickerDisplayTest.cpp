// The colour picker on screen: its panel, hue strip, square and OK button
// drawn by the toolkit's peers, read back from the window.
#include "panels/color-layers/PenolithColorPickerImages.h"
#include "panels/color-layers/PenolithColorPickerViewController.h"

#include "platform/kit-display/DisplayTest.h"

#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cmath>

using foundation::Ref;

namespace {

// The pixel at a point of the window's content, y counted upwards.
QColor PixelAt(const QImage& image, double x, double y)
{
    return image.pixelColor(static_cast<int>(x), image.height() - 1 - static_cast<int>(y));
}

} // namespace

TEST(ColorPickerDisplayTest, ThePanelShowsTheHueStripTheSquareAndTheOKButton)
{
    REQUIRE_DISPLAY();
    Ref<kit::WindowController> controller = PenolithColorPickerViewController::instantiateControllerWithIdentifier(
        PenolithColorPickerViewController::PanelIdentifier());
    ASSERT_TRUE(controller);
    auto* picker = foundation::As<PenolithColorPickerViewController>(controller->ContentViewController());
    ASSERT_TRUE(picker);
    picker->setupWithColor(kit::Color_MakeSRGB(0, 1, 0)); // pure green
    controller->ShowWindow();
    kit::Window* window = controller->GetWindow();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return window->PeerWidget() && window->PeerWidget()->isVisible(); }));
    QImage shot;
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        shot = window->PeerWidget()->grab().toImage();
        // The hue strip's centre column beside the white line is green.
        QColor beside = PixelAt(shot, 10 + 115 + 2, 210);
        return beside.green() > 240 && beside.red() < 30;
    })) << "the hue strip did not show green beside its centre line";
    // The centre line itself is white.
    QColor line = PixelAt(shot, 10 + 115, 210);
    EXPECT_GT(line.red(), 240);
    EXPECT_GT(line.blue(), 240);
    // The square's top right corner is the pure hue; its bottom is black.
    QColor hue = PixelAt(shot, 10 + 228, 55 + 128);
    EXPECT_GT(hue.green(), 240);
    EXPECT_LT(hue.red(), 20);
    QColor dark = PixelAt(shot, 10 + 115, 56);
    EXPECT_LT(dark.green(), 20);
    // The OK button is orange around its white title.
    QColor orange = PixelAt(shot, 172, 14);
    kit::Color expected = PenolithColorPickerImages_OKColor();
    EXPECT_NEAR(orange.red(), std::lround(expected.red * 255), 2);
    EXPECT_NEAR(orange.green(), std::lround(expected.green * 255), 2);
    int whiteInside = 0;
    for (int x = 172; x < 238; x++)
        for (int y = 14; y < 40; y++)
            if (PixelAt(shot, x, y).red() > 240 && PixelAt(shot, x, y).green() > 240)
                whiteInside++;
    EXPECT_GT(whiteInside, 10) << "no title drawn in the OK button";
    picker->close();
    EXPECT_EQ(PenolithColorPickerViewController::currentColorPicker(), nullptr);
}
