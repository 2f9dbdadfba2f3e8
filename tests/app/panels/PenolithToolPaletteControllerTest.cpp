/*
 * Drives a tool palette controller through layout constraints and buttons that the test makes
 * itself, so no window is needed. The fixture hands over the palette constraint and one constraint
 * per row before it calls setup, and the tests then read results from those same objects. Sliding
 * shows up as the list of constants applied to the palette constraint. Selection shows up as a
 * row's constant, the button's selected state and the image it displays.
 */
#include "panels/tools/PenolithToolPaletteController.h"

#include "ConsoleLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using foundation::Ref;

namespace {

class ToolPaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        palette = PenolithToolPaletteController::make();
        // The constraint starts at the visible constant, and its callback records later changes,
        // so an empty list means that the palette has not moved.
        paletteConstraint = PenolithLayoutConstraint::make(PenolithToolPaletteController::VisibleConstant,
                                                           [this](double constant) { applied.push_back(constant); });
        palette->setPaletteHConstraint(paletteConstraint.Get());
        for (size_t row = 0; row < PenolithToolPaletteController::RowCount; ++row) {
            rows.push_back(PenolithLayoutConstraint::make());
            palette->setRowConstraint(row, rows.back().Get());
        }
        palette->setup();
    }
    // The tag is what ties a button to a row; the button itself is never handed to the fixture's
    // setup.
    Ref<PenolithPaletteToolButton> ButtonWithTag(long tag)
    {
        PenolithPaletteToolButtonSettings settings;
        settings.toolName = "tool" + std::to_string(tag);
        settings.tag = tag;
        return PenolithPaletteToolButton::make(settings);
    }

    Ref<PenolithToolPaletteController> palette;
    Ref<PenolithLayoutConstraint> paletteConstraint;
    std::vector<Ref<PenolithLayoutConstraint>> rows;
    std::vector<double> applied;
};

TEST(PaletteToolButton, SettingsDefaultAsTheInterfaceFileLeavesThem)
{
    Ref<PenolithPaletteToolButton> button = PenolithPaletteToolButton::make({});
    EXPECT_EQ(3u, button->nbOfBrushTips());
    EXPECT_EQ(2u, button->defaultBrushSize());
    EXPECT_FALSE(button->alphaMapping());
    EXPECT_FALSE(button->canErase());
}

TEST_F(ToolPaletteTest, SetupOrdersTheRowsByTag)
{
    ASSERT_EQ(14u, palette->toolsHConstraintsTagToIndexTable().size());
    // A tag's position here is the index of its row constraint: 43 stands at 1 and -1 at 8, which
    // the selection test relies on. The value -1 is an ordinary tag, not a marker for a missing
    // one.
    EXPECT_EQ((std::vector<long>{7, 43, 35, 37, 4, 27, 24, 1, -1, 14, 51, 23, 25, 26}),
              palette->toolsHConstraintsTagToIndexTable());
    for (size_t row = 0; row < rows.size(); ++row)
        EXPECT_EQ(rows[row].Get(), palette->toolsHConstraints()[row].Get());
}

TEST_F(ToolPaletteTest, SlidingInAndOut)
{
    EXPECT_TRUE(palette->isVisible());
    // Asking for the state the palette is already in must not touch the constraint.
    palette->setVisible(true);
    EXPECT_TRUE(applied.empty());
    palette->setVisible(false);
    EXPECT_EQ((std::vector<double>{-185}), applied);
    palette->togglePalette();
    palette->togglePalette();
    EXPECT_EQ((std::vector<double>{-185, -31, -185}), applied);
    EXPECT_FALSE(palette->isVisible());
}

TEST_F(ToolPaletteTest, SelectingMovesOneRowOut)
{
    Ref<PenolithPaletteToolButton> a = ButtonWithTag(43);
    Ref<PenolithPaletteToolButton> b = ButtonWithTag(-1);
    palette->toggleTool(a.Get());
    // Toggling the selected button again keeps it selected, and its row stays out at 20.
    palette->toggleTool(a.Get());
    EXPECT_DOUBLE_EQ(20, rows[1]->constant());
    EXPECT_TRUE(a->isSelected());
    palette->toggleTool(b.Get());
    EXPECT_DOUBLE_EQ(0, rows[1]->constant());
    EXPECT_DOUBLE_EQ(20, rows[8]->constant());
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(b.Get(), palette->lastSelectedPaletteToolButton());
}

TEST_F(ToolPaletteTest, ButtonOutsideTheRowsWarnsAndStillChangesState)
{
    Ref<PenolithPaletteToolButton> stray = ButtonWithTag(0);
    // The capture has to exist before the call that logs the warning.
    ConsoleLogCapture log;
    palette->togglePaletteButton(stray.Get(), true);
    EXPECT_TRUE(stray->isSelected());
    EXPECT_TRUE(log.Contains("-[PenolithToolPaletteController togglePaletteButton:selected:] : WARNING : button tag "
                             "out of bounds : 0 (max : 14)"));
    for (const Ref<PenolithLayoutConstraint>& row : rows)
        EXPECT_DOUBLE_EQ(0, row->constant());
}

TEST_F(ToolPaletteTest, SelectedButtonShowsItsAlternateImage)
{
    Ref<PenolithPaletteToolButton> button = ButtonWithTag(7);
    QImage pixels(2, 2, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::white);
    Ref<kit::Image> off = kit::Image::Make(pixels);
    // Both images have the same pixels, so only the identity of the object tells which one the
    // button shows.
    Ref<kit::Image> on = kit::Image::Make(pixels);
    button->setOffImage(off.Get());
    button->setAlternateImage(on.Get());
    EXPECT_EQ(off.Get(), button->GetImage());
    palette->toggleTool(button.Get());
    EXPECT_EQ(on.Get(), button->GetImage());
    palette->togglePaletteButton(button.Get(), false);
    EXPECT_EQ(off.Get(), button->GetImage());
}

} // namespace
