// The Window menu's group commands in the running program: Hide palettes
// takes every palette window off the screen and turns into Show palettes,
// which brings each back where it was; Reset Palettes puts palettes the
// person moved back at their places.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PaletteWindows.h"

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
