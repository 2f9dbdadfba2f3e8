// The brush tips palette in the running program: a tip picked there gives
// the next stroke its size, the help button opens the tool's help, and the
// close button hides the palette until the Window menu shows it again.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"
#include "acceptance/PanelControlInput.h"
#include "acceptance/ShownPanels.h"
#include "acceptance/ToolPaletteSteps.h"

#include "panels/tools/PenolithBrushPickerViewController.h"

#include "kit/Application.h"
#include "kit/Button.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace acceptance;

namespace {

// Null while the palette is off screen, which the last scenario uses as its sign of hiding. The
// finders call it afresh at each look instead of keeping the pointer.
PenolithBrushPickerViewController* Picker()
{
    return Acceptance_ShownPanel<PenolithBrushPickerViewController>();
}

// The shown tip buttons, left to right.
std::vector<kit::View*> Tips()
{
    // Stays empty when there is no palette or no stack of tips, so callers test the list before
    // taking its front or back.
    std::vector<kit::View*> tips;
    PenolithBrushPickerViewController* picker = Picker();
    if (picker && picker->brushesStackView())
        for (const foundation::Ref<kit::View>& view : picker->brushesStackView()->Subviews())
            if (!view->IsHidden())
                tips.push_back(view.Get());
    // Subviews need not be listed by position, so the frames' x decides which tip counts as first
    // and which as last.
    std::sort(tips.begin(), tips.end(), [](kit::View* a, kit::View* b) { return a->Frame().origin.x < b->Frame().origin.x; });
    return tips;
}

// Answers a finder, not a view: the tips are gathered again whenever it runs, and `last` is
// captured by value because the finder outlives this call.
ViewFinder Tip(bool last)
{
    return [last]() -> kit::View* {
        std::vector<kit::View*> tips = Tips();
        return tips.empty() ? nullptr : last ? tips.back() : tips.front();
    };
}

// A shown extra button of the palette titled `title`.
kit::View* ExtraButton(const std::string& title)
{
    // Depth-first search; a std::function, since the lambda has to call itself. A hidden view ends
    // its branch, so a visible button inside a hidden parent is not found.
    std::function<kit::View*(kit::View*)> find = [&](kit::View* view) -> kit::View* {
        if (!view || view->IsHidden())
            return nullptr;
        // The close button is passed over even if its title matches. Picker() can be used
        // unchecked here because the search starts only when it is not null.
        if (auto* button = foundation::As<kit::Button>(view))
            if (button->Title() == title && button != Picker()->closeButton())
                return button;
        for (const foundation::Ref<kit::View>& sub : view->Subviews())
            if (kit::View* found = find(sub.Get()))
                return found;
        return nullptr;
    };
    return Picker() ? find(Picker()->GetView()) : nullptr;
}

// Counts the pixels that changed by more than 60. `before` is read at the coordinates of `after`,
// so both images must have the same size.
int Ink(const QImage& before, const QImage& after)
{
    int ink = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            ink += PanelInput_Distance(before.pixelColor(x, y), after.pixelColor(x, y)) > 60;
    return ink;
}

// Every line has the same length, so a larger count of changed pixels means a wider line.
int LineInk(User& user, double y)
{
    const QImage before = user.SettledCanvasImage();
    return Ink(before, Acceptance_DrawStroke(user, before, Acceptance_Line(0.2, y, 0.8, y), "the line"));
}

} // namespace

using BrushPickerControls = AcceptanceTest;

TEST_F(BrushPickerControls, TheLastTipGivesTheNextStrokeAWiderLineThanTheFirst)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        // With a single tip, first and last would be the same button and the comparison would mean
        // nothing.
        ASSERT_TRUE(user.WaitUntil([] { return Tips().size() >= 2; }, "the brush tips"));
        PanelInput_Click(user, Tip(false), 0.5, 0.5);
        const int thin = LineInk(user, 0.3);
        PanelInput_Click(user, Tip(true), 0.5, 0.5);
        const int wide = LineInk(user, 0.6);
        EXPECT_GT(wide, thin * 2) << "first tip " << thin << " pixels, last tip " << wide;
        // Back to the first tip, on a row of its own: if the wide line counted 900 pixels, this
        // one must stay below 450.
        PanelInput_Click(user, Tip(false), 0.5, 0.5);
        EXPECT_LT(LineInk(user, 0.8), wide / 2);
    });
}

TEST_F(BrushPickerControls, ItsHelpButtonOpensTheToolsHelpAndItsCloseButtonHidesIt)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        // The fill tool offers help: its first help comes by itself, then
        // the palette's button brings it again.
        ASSERT_TRUE(user.ClickView([] { return Acceptance_ShownToolButton("fill"); }, "the fill button"));
        // Runs its full time instead of stopping at the first click, as the help may come late.
        // Help left open here could be taken below for the one the palette's button brings.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < until) {
            user.ClickButtonIfShown("Close");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(user.ClickView([] { return ExtraButton("?"); }, "the palette's help button"));
        EXPECT_TRUE(user.ClickButton("Close", 20)) << "the help pages came";

        // The finder answers null rather than calling closeButton() on a palette that is gone.
        ASSERT_TRUE(user.ClickView([] { return Picker() ? static_cast<kit::View*>(Picker()->closeButton()) : nullptr; },
                                   "the palette's close button"));
        EXPECT_TRUE(user.WaitUntil([] { return Picker() == nullptr; }, "the palette hidden", 10));
        ASSERT_TRUE(user.ChooseMenuItem("Window/Brush Tips"));
        EXPECT_TRUE(user.WaitUntil([] { return Picker() != nullptr; }, "the palette shown again", 10));
    });
}
