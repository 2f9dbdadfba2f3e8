// Edit > Undo and Redo, through the menu and through their keys, bring back
// the canvas exactly as it was before and after each stroke.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"

#include <QKeySequence>

using namespace acceptance;

namespace {

struct UndoWay {
    const char* name;
    bool keys;
};

void PrintTo(const UndoWay& way, std::ostream* out) { *out << way.name; }

class UndoAndRedo : public AcceptanceTest, public ::testing::WithParamInterface<UndoWay> {};

const UndoWay undoWays[] = {{"Menu", false}, {"Keys", true}};

} // namespace

INSTANTIATE_TEST_SUITE_P(Through, UndoAndRedo, ::testing::ValuesIn(undoWays),
                         [](const ::testing::TestParamInfo<UndoWay>& info) { return std::string(info.param.name); });

TEST_P(UndoAndRedo, RestoreTheExactPixelsOfEachStroke)
{
    const bool keys = GetParam().keys;
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        // (Redo may be enabled here: the brush's warm-up stroke, drawn off the
        // canvas and undone when the tool's preset has loaded, can be redone.)
        EXPECT_FALSE(user.MenuItemEnabled("Edit/Undo")) << "nothing to undo in a new document";
        QImage paper = user.SettledCanvasImage();
        QImage one = Acceptance_DrawStroke(user, paper, Acceptance_Line(0.2, 0.3, 0.8, 0.35), "the first stroke");
        ASSERT_FALSE(one.isNull());
        QImage two = Acceptance_DrawStroke(user, one, Acceptance_Line(0.2, 0.7, 0.8, 0.6), "the second stroke");
        ASSERT_FALSE(two.isNull());

        auto undo = [&] {
            if (keys)
                user.PressKeys(QKeySequence("Ctrl+Z"));
            else
                ASSERT_TRUE(user.ChooseMenuItem("Edit/Undo"));
        };
        auto redo = [&] {
            if (keys)
                user.PressKeys(QKeySequence("Ctrl+Shift+Z"));
            else
                ASSERT_TRUE(user.ChooseMenuItem("Edit/Redo"));
        };
        EXPECT_TRUE(user.MenuItemEnabled("Edit/Undo"));
        EXPECT_FALSE(user.MenuItemEnabled("Edit/Redo"));
        undo();
        ASSERT_TRUE(user.WaitForCanvasEqual(one, "the canvas after undoing the second stroke"));
        EXPECT_TRUE(user.MenuItemEnabled("Edit/Redo"));
        undo();
        ASSERT_TRUE(user.WaitForCanvasEqual(paper, "the blank paper after undoing both strokes"));
        EXPECT_FALSE(user.MenuItemEnabled("Edit/Undo"));
        redo();
        ASSERT_TRUE(user.WaitForCanvasEqual(one, "the first stroke redone"));
        redo();
        ASSERT_TRUE(user.WaitForCanvasEqual(two, "both strokes redone"));
        EXPECT_FALSE(user.MenuItemEnabled("Edit/Redo"));

        // A new stroke after an undo leaves nothing to redo.
        undo();
        ASSERT_TRUE(user.WaitForCanvasEqual(one, "the second stroke undone again"));
        ASSERT_FALSE(Acceptance_DrawStroke(user, one, Acceptance_Line(0.5, 0.1, 0.5, 0.9), "a third stroke").isNull());
        EXPECT_FALSE(user.MenuItemEnabled("Edit/Redo"));
    });
}
