// A pop-up button with a cell is painted by the cell's methods, in the
// platform's order and in the button's bounds, while its list and picks stay
// the combo box's; without a cell the combo box paints itself. The plain
// cell's field, title, check mark and separator.
#include "ShownWindowTest.h"

#include "kit/BitmapContext.h"
#include "kit/GraphicsContext.h"
#include "kit/PopUpButton.h"
#include "kit/PopUpButtonCell.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

void Key(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

class RecordingCell final : public PopUpButtonCell {
public:
    static Ref<RecordingCell> Make() { return Ref<RecordingCell>::Adopt(new RecordingCell()); }

    void DrawBorderAndBackgroundWithFrame(Rect frame, PopUpButton* view) override { Record("border", frame, view); }
    void DrawStateImageWithFrame(Rect frame, PopUpButton* view) override { Record("state", frame, view); }
    void DrawImageWithFrame(Rect frame, PopUpButton* view) override { Record("image", frame, view); }
    void DrawTitleWithFrame(Rect frame, PopUpButton* view) override { Record("title:" + TitleOf(view), frame, view); }
    void DrawKeyEquivalentWithFrame(Rect frame, PopUpButton* view) override { Record("key", frame, view); }
    void DrawSeparatorItemWithFrame(Rect frame, PopUpButton* view) override { Record("separator", frame, view); }

    std::vector<std::string> calls;
    std::vector<Rect> frames;
    bool drewWithAContext = true;

private:
    void Record(const std::string& call, Rect frame, PopUpButton*)
    {
        calls.push_back(call);
        frames.push_back(frame);
        drewWithAContext = drewWithAContext && GraphicsContext_Current();
    }
};

class PopUpButtonCellTest : public ShownWindowTest {
protected:
    // The calls of one paint of `box` (rendered, as a screen update does).
    std::vector<std::string> PaintOnce(RecordingCell* cell, QComboBox* box)
    {
        cell->calls.clear();
        cell->frames.clear();
        box->grab();
        return cell->calls;
    }

};

TEST_F(PopUpButtonCellTest, AButtonWithACellIsPaintedByItAndPicksAsBefore)
{
    REQUIRE_DISPLAY();
    Ref<PopUpButton> button = PopUpButton::Make(RectMake(20, 100, 160, 26));
    button->AddItemWithTitle("A4");
    button->AddItem(MenuItem::SeparatorItem().Get());
    button->AddItemWithTitle("custom");
    std::vector<long> picks;
    button->SetAction([&](PopUpButton* sender) { picks.push_back(sender->IndexOfSelectedItem()); });
    window->ContentView()->AddSubview(button.Get());
    ASSERT_TRUE(button->Peer());
    auto* box = static_cast<QComboBox*>(button->Peer()->Widget());
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return box->isVisible(); }));
    const QImage toolkit = box->grab().toImage();

    Ref<RecordingCell> cell = RecordingCell::Make();
    button->SetCell(cell.Get());
    EXPECT_EQ(PaintOnce(cell.Get(), box),
              (std::vector<std::string>{"border", "state", "image", "title:A4", "key"}));
    for (Rect frame : cell->frames) {
        EXPECT_DOUBLE_EQ(frame.origin.x, 0.0);
        EXPECT_DOUBLE_EQ(frame.origin.y, 0.0);
        EXPECT_DOUBLE_EQ(frame.size.width, 160.0);
        EXPECT_DOUBLE_EQ(frame.size.height, 26.0);
    }
    EXPECT_TRUE(cell->drewWithAContext);

    // A separator shown is the separator alone over the background.
    button->SelectItemAtIndex(1);
    EXPECT_EQ(PaintOnce(cell.Get(), box), (std::vector<std::string>{"border", "separator"}));

    // The list still opens with the items, and keys pick from it: Down
    // twice from the first and Return select the last and act.
    button->SelectItemAtIndex(0);
    box->showPopup();
    ASSERT_TRUE(box->view()->isVisible());
    EXPECT_EQ(box->count(), 3);
    Key(box->view(), Qt::Key_Down);
    Key(box->view(), Qt::Key_Down);
    Key(box->view(), Qt::Key_Return);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(button->IndexOfSelectedItem(), 2);
    EXPECT_EQ(picks, (std::vector<long>{2}));
    EXPECT_EQ(PaintOnce(cell.Get(), box).at(3), "title:custom");

    // Without the cell again: the toolkit's look, the cell not asked.
    button->SetCell(nullptr);
    button->SelectItemAtIndex(0);
    EXPECT_TRUE(PaintOnce(cell.Get(), box).empty());
    EXPECT_EQ(box->grab().toImage(), toolkit);
}

std::unique_ptr<BitmapContext> Draw(PopUpButtonCell* cell, PopUpButton* button)
{
    std::unique_ptr<BitmapContext> bitmap = BitmapContext::Make(120, 26);
    if (!bitmap)
        return nullptr;
    GraphicsContext_Push(bitmap->Context());
    cell->DrawWithFrame(RectMake(0, 0, 120, 26), button);
    GraphicsContext_Pop();
    return bitmap;
}

double Darkest(BitmapContext* bitmap, int x0, int x1)
{
    double darkest = 1.0;
    for (int y = 2; y < 24; ++y)
        for (int x = x0; x < x1; ++x)
            darkest = std::min(darkest, bitmap->PixelAt(x, y).red);
    return darkest;
}

TEST_F(PopUpButtonCellTest, ThePlainCellDrawsABorderedWhiteFieldTheTitleAndTheCheckOfAnOnItem)
{
    REQUIRE_DISPLAY();
    Ref<PopUpButton> button = PopUpButton::Make(RectMake(0, 0, 120, 26));
    MenuItem* item = button->AddItemWithTitle("Plain");
    button->AddItem(MenuItem::SeparatorItem().Get());
    Ref<PopUpButtonCell> cell = PopUpButtonCell::Make();

    std::unique_ptr<BitmapContext> off = Draw(cell.Get(), button.Get());
    ASSERT_TRUE(off);
    EXPECT_NEAR(off->PixelAt(0, 13).red, 0.5, 0.05);  // the border
    EXPECT_NEAR(off->PixelAt(100, 13).red, 1.0, 0.01); // the field
    EXPECT_LT(Darkest(off.get(), 18, 60), 0.3);        // the title, 18 points in
    EXPECT_GT(Darkest(off.get(), 2, 16), 0.95);        // no check mark

    item->SetState(ControlState::On);
    std::unique_ptr<BitmapContext> on = Draw(cell.Get(), button.Get());
    ASSERT_TRUE(on);
    EXPECT_LT(Darkest(on.get(), 2, 16), 0.3);
    EXPECT_GT(Darkest(on.get(), 95, 118), 0.95);

    // The key equivalent at the right edge.
    item->SetKeyEquivalent("k");
    std::unique_ptr<BitmapContext> key = Draw(cell.Get(), button.Get());
    ASSERT_TRUE(key);
    EXPECT_LT(Darkest(key.get(), 95, 118), 0.3);

    // A separator: a grey line across the middle, no title.
    button->SelectItemAtIndex(1);
    std::unique_ptr<BitmapContext> separator = Draw(cell.Get(), button.Get());
    ASSERT_TRUE(separator);
    EXPECT_LT(std::min(separator->PixelAt(60, 12).red, separator->PixelAt(60, 13).red), 0.8);
    EXPECT_NEAR(separator->PixelAt(60, 20).red, 1.0, 0.01);
    EXPECT_NEAR(separator->PixelAt(30, 7).red, 1.0, 0.01);
}

} // namespace
