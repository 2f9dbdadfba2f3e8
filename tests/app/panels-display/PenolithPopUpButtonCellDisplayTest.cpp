// The light pop-up field's text (which needs a display): the selected
// item's title in black 8 points in, inside the field; the state image, key
// equivalent and separator are not drawn.
#include "platform/kit-display/DisplayTest.h"

#include "panels/tools/PenolithPopUpButtonCell.h"

#include "kit/BitmapContext.h"
#include "kit/PopUpButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using foundation::Ref;

namespace {

std::unique_ptr<kit::BitmapContext> Draw(PenolithPopUpButtonCell* cell, kit::PopUpButton* button)
{
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(200, 24);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext_Push(bitmap->Context());
    cell->DrawWithFrame(kit::RectMake(0, 0, 200, 24), button);
    kit::GraphicsContext_Pop();
    return bitmap;
}

// Opaque pixels darker than the field in columns [x0, x1) and rows [y0, y1).
int DarkPixels(kit::BitmapContext* bitmap, int x0, int x1, int y0, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            kit::Color pixel = bitmap->PixelAt(x, y);
            if (pixel.alpha > 0.5 && pixel.red < 0.35)
                ++count;
        }
    return count;
}

bool SamePicture(kit::BitmapContext* a, kit::BitmapContext* b)
{
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x) {
            kit::Color p = a->PixelAt(x, y), q = b->PixelAt(x, y);
            if (p.red != q.red || p.green != q.green || p.blue != q.blue || p.alpha != q.alpha)
                return false;
        }
    return true;
}

TEST(PenolithPopUpButtonCellDisplay, TheSelectedTitleIsBlack8PointsInAndNothingElseOfTheItemIsDrawn)
{
    REQUIRE_DISPLAY();
    Ref<kit::PopUpButton> button = kit::PopUpButton::Make(kit::RectMake(0, 0, 200, 24));
    kit::MenuItem* item = button->AddItemWithTitle("Firm touch");
    button->AddItem(kit::MenuItem::SeparatorItem().Get());
    Ref<PenolithPopUpButtonCell> cell = PenolithPopUpButtonCell::make();

    std::unique_ptr<kit::BitmapContext> plain = Draw(cell.Get(), button.Get());
    ASSERT_TRUE(plain);
    // The field spans y 2 to 24; the title starts 8 points in.
    EXPECT_GT(DarkPixels(plain.get(), 8, 90, 2, 24), 15);
    // Its glyphs stand inside the field, clear of the field's top edge.
    EXPECT_EQ(DarkPixels(plain.get(), 8, 90, 22, 24), 0);
    EXPECT_EQ(DarkPixels(plain.get(), 0, 8, 0, 24), 0);
    EXPECT_EQ(DarkPixels(plain.get(), 100, 180, 0, 24), 0);

    // An item that is on and has a key equivalent looks the same.
    item->SetState(kit::ControlState::On);
    item->SetKeyEquivalent("k");
    std::unique_ptr<kit::BitmapContext> marked = Draw(cell.Get(), button.Get());
    ASSERT_TRUE(marked);
    EXPECT_TRUE(SamePicture(plain.get(), marked.get()));

    // A separator shown leaves the empty field.
    button->SelectItemAtIndex(1);
    std::unique_ptr<kit::BitmapContext> separator = Draw(cell.Get(), button.Get());
    ASSERT_TRUE(separator);
    EXPECT_EQ(DarkPixels(separator.get(), 0, 180, 0, 24), 0);
    EXPECT_NEAR(separator->PixelAt(100, 12).red, 230.0 / 255.0, 0.01);
}

} // namespace
