// The colour mixer's end colours held down in the running program: a long
// press on an end brings up the colour picker for that end even while the
// mix stands at the other end (a click there only moves the mix), and the
// picker starts from the colour of the end that was held.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PanelControlInput.h"
#include "acceptance/ShownPanels.h"

#include "panels/color-layers/PenolithColorMixerViewController.h"
#include "panels/color-layers/PenolithColorPickerViewController.h"

#include "kit/View.h"

#include <QColor>

#include <string>

using namespace acceptance;

namespace {

PenolithColorMixerViewController* Mixer() { return Acceptance_ShownPanel<PenolithColorMixerViewController>(); }

kit::View* End(int end)
{
    PenolithColorMixerViewController* mixer = Mixer();
    return mixer ? (end == 0 ? static_cast<kit::View*>(mixer->color0Button())
                             : static_cast<kit::View*>(mixer->color1Button()))
                 : nullptr;
}

PenolithColorPickerViewController* ShownPicker() { return Acceptance_ShownPanel<PenolithColorPickerViewController>(); }

kit::View* PickerBefore() { return ShownPicker() ? ShownPicker()->beforeView() : nullptr; }

struct HeldEnd {
    const char* what;
    int end;  // 0: the top end, 1: the bottom end
};

} // namespace

using ColorMixerLongPress = AcceptanceTest;

TEST_F(ColorMixerLongPress, HoldingAnEndOpensItsPickerWhereverTheMixStands)
{
    // A new document's mix stands at the bottom end; the top end is black.
    // Each held end's picker moves the mix there, so the next row's end is
    // again the one the mix does not stand at.
    const HeldEnd rows[] = {
        {"the top end, the mix at the bottom", 0},
        {"the bottom end, the mix at the top", 1},
        {"the top end once more", 0},
    };
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return End(0) && End(1); }, "the colour mixer"));
        const QColor ends[2] = {PanelInput_ColourAt(user, [] { return End(0); }, 0.5, 0.5),
                                PanelInput_ColourAt(user, [] { return End(1); }, 0.5, 0.5)};
        ASSERT_LT(PanelInput_Distance(ends[0], QColor(0, 0, 0)), 30) << ends[0].name().toStdString();
        ASSERT_GT(PanelInput_Distance(ends[0], ends[1]), 100) << "the ends must tell apart";
        for (const HeldEnd& row : rows) {
            SCOPED_TRACE(row.what);
            const int end = row.end;
            ASSERT_TRUE(PanelInput_Drag(user, [end] { return End(end); }, 0.5, 0.5, {}, 0.6));
            ASSERT_TRUE(user.WaitUntil([] { return ShownPicker() != nullptr; }, "the colour picker", 20));
            QColor before;
            EXPECT_TRUE(user.WaitUntil(
                [&] { return PanelInput_Distance(before = PanelInput_ColourAtNow(PickerBefore, 0.5, 0.5), ends[end]) < 30; },
                "the picker to start from the held end's colour", 10))
                << "shown " << before.name().toStdString() << ", the end " << ends[end].name().toStdString();
            ASSERT_TRUE(user.ClickView([] { return ShownPicker() ? ShownPicker()->okButton() : nullptr; }, "OK"));
            ASSERT_TRUE(user.WaitUntil([] { return ShownPicker() == nullptr; }, "the picker to close", 20));
        }
    });
}
