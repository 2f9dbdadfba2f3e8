// The Window menu in the running program: each palette's item takes that
// palette, and only it, off the screen and brings it back, its check mark
// telling which; Hide palettes takes every palette window off the screen
// and turns into Show palettes, which brings each back where it was; Reset
// Palettes puts palettes the person moved back at their places.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PaletteWindows.h"

#include <algorithm>

using namespace acceptance;
using namespace acceptance::palettes;

namespace {

using WindowMenu = AcceptanceTest;

bool StartWithPalettes(User& user)
{
    return user.StartWithNewDocument() &&
           user.WaitUntil([] { return PaletteWindowsNow().size() >= 4; }, "the palettes of a new document");
}

std::string Describe(const std::vector<QRect>& frames)
{
    std::string text;
    for (const QRect& r : frames)
        text += " (" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                std::to_string(r.height()) + ")";
    return text;
}

} // namespace

TEST_F(WindowMenu, EachPalettesItemTakesAwayThatPaletteOnlyAndBringsItBackWithItsCheckMark)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(StartWithPalettes(user));
        // Left to right at the start: the brush tips at the left, then the
        // layers, the colour mixer and the colour palette at the right.
        const std::vector<QRect> start = PaletteFrames(user);
        ASSERT_EQ(start.size(), 4u) << Describe(start);
        const std::pair<const char*, size_t> items[] = {
            {"Window/Brush Tips", 0}, {"Window/Layers", 1}, {"Window/Color Mixer", 2}, {"Window/Color Palette", 3}};
        for (const auto& [item, place] : items) {
            SCOPED_TRACE(item);
            EXPECT_TRUE(CheckMarkShown(user, item));
            ASSERT_TRUE(user.ChooseMenuItem(item));
            std::vector<QRect> expected = start;
            expected.erase(expected.begin() + static_cast<long>(place));
            EXPECT_TRUE(user.WaitUntil([&] { return PaletteWindowsNow().size() == expected.size(); }, "one palette away"));
            EXPECT_EQ(PaletteFrames(user), expected) << "left:" << Describe(PaletteFrames(user));
            EXPECT_FALSE(CheckMarkShown(user, item));
            ASSERT_TRUE(user.ChooseMenuItem(item));
            EXPECT_TRUE(user.WaitUntil([&] { return PaletteWindowsNow().size() == start.size(); }, "the palette back"));
            EXPECT_EQ(PaletteFrames(user), start) << "back:" << Describe(PaletteFrames(user));
            EXPECT_TRUE(CheckMarkShown(user, item));
        }
        // The HSL palette, hidden at first, comes and goes alone.
        EXPECT_FALSE(CheckMarkShown(user, "Window/HSL Palette"));
        ASSERT_TRUE(user.ChooseMenuItem("Window/HSL Palette"));
        EXPECT_TRUE(user.WaitUntil([&] { return PaletteWindowsNow().size() == start.size() + 1; }, "the HSL palette"));
        const std::vector<QRect> withHSL = PaletteFrames(user);
        int others = 0;
        for (const QRect& frame : start)
            others += std::count(withHSL.begin(), withHSL.end(), frame) ? 1 : 0;
        EXPECT_EQ(others, static_cast<int>(start.size())) << "the other palettes moved:" << Describe(withHSL);
        EXPECT_TRUE(CheckMarkShown(user, "Window/HSL Palette"));
        ASSERT_TRUE(user.ChooseMenuItem("Window/HSL Palette"));
        EXPECT_TRUE(user.WaitUntil([&] { return PaletteWindowsNow().size() == start.size(); }, "the HSL palette away"));
        EXPECT_EQ(PaletteFrames(user), start);
        EXPECT_FALSE(CheckMarkShown(user, "Window/HSL Palette"));
    });
}

TEST_F(WindowMenu, HidePalettesTakesEveryPaletteAwayAndShowPalettesBringsEachBack)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(StartWithPalettes(user));
        // Every palette of the menu on screen, the HSL palette too.
        const size_t before = PaletteFrames(user).size();
        ASSERT_TRUE(user.ChooseMenuItem("Window/HSL Palette"));
        ASSERT_TRUE(user.WaitUntil([before] { return PaletteWindowsNow().size() == before + 1; }, "the HSL palette"));
        const std::vector<QRect> shown = PaletteFrames(user);
        EXPECT_FALSE(user.MenuItemEnabled("Window/Show palettes")) << "the palettes are shown";

        ASSERT_TRUE(user.ChooseMenuItem("Window/Hide palettes"));
        EXPECT_TRUE(user.WaitUntil([] { return PaletteWindowsNow().empty(); }, "no palette on screen"));
        EXPECT_TRUE(user.MenuItemEnabled("Window/Show palettes"));
        // The document window stays, and a stroke still draws.
        EXPECT_EQ(user.DocumentWindowCount(), 1);
        EXPECT_TRUE(NextStrokeColour(user, 0.5).isValid());

        ASSERT_TRUE(user.ChooseMenuItem("Window/Show palettes"));
        EXPECT_TRUE(user.WaitUntil([&] { return PaletteWindowsNow().size() == shown.size(); }, "the palettes back"));
        const std::vector<QRect> back = PaletteFrames(user);
        EXPECT_EQ(back, shown) << "before:" << Describe(shown) << "\nafter:" << Describe(back);
        EXPECT_TRUE(user.MenuItemEnabled("Window/Hide palettes"));
        EXPECT_FALSE(user.MenuItemEnabled("Window/Show palettes"));
    });
}

TEST_F(WindowMenu, ResetPalettesPutsMovedPalettesBackAtTheirPlaces)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(StartWithPalettes(user));
        const std::vector<QRect> start = PaletteFrames(user);
        // The colour palette and the brush tips, each dragged by its
        // background (between swatches and buttons, where nothing else
        // takes the press) to another place.
        auto palette = [] { return ColorPaletteWindow(); };
        const QSize strip = user.Observe<QSize>([] { return ColorPaletteWindow()->size(); });
        DragInWindow(user, palette, QPoint(4, strip.height() / 2), QPoint(4 - 300, strip.height() / 2 + 40));
        auto leftmost = [] {
            QWidget* found = nullptr;
            for (QWidget* top : PaletteWindowsNow())
                if (!found || top->x() < found->x())
                    found = top;
            return found;
        };
        DragInWindow(user, leftmost, QPoint(2, 2), QPoint(2 + 200, 2 + 300));
        ASSERT_TRUE(user.WaitUntil(
            [&] {
                std::vector<QRect> now;
                for (QWidget* top : PaletteWindowsNow())
                    now.push_back(top->geometry());
                int moved = 0;
                for (const QRect& r : now)
                    moved += std::find(start.begin(), start.end(), r) == start.end() ? 1 : 0;
                return moved == 2;
            },
            "two palettes moved"));

        ASSERT_TRUE(user.ChooseMenuItem("Window/Reset Palettes"));
        std::vector<QRect> reset;
        EXPECT_TRUE(user.WaitUntil(
            [&] {
                reset.clear();
                for (QWidget* top : PaletteWindowsNow())
                    reset.push_back(top->geometry());
                std::sort(reset.begin(), reset.end(), [](const QRect& a, const QRect& b) {
                    return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
                });
                return reset == start;
            },
            "the palettes at their places"))
            << "start:" << Describe(start) << "\nreset:" << Describe(reset);
    });
}
