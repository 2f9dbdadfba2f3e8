// The panels the person sees and the table of scenarios agree: every
// control of every panel window the program shows (those at start-up, and
// those a person opens: the HSL palette, the fill pattern and ruler pickers,
// the colour picker, the brush editor) has its entry, every entry is a
// control that was shown, and every scenario an entry names is one of this
// program's.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PanelControlTable.h"
#include "acceptance/PanelControls.h"
#include "acceptance/ScenarioTables.h"
#include "acceptance/ToolPaletteSteps.h"

#include <QKeySequence>

#include <chrono>
#include <set>
#include <string>
#include <thread>

using namespace acceptance;

namespace {

// The names shown once what a step brought up has settled: the same twice
// in a row, a few tenths of a second apart.
std::set<std::string> SettledNames(User& user)
{
    std::set<std::string> last = user.Observe<std::set<std::string>>(PanelControl_Names);
    for (int round = 0; round < 40; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        std::set<std::string> now = user.Observe<std::set<std::string>>(PanelControl_Names);
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

} // namespace

using PanelControls = AcceptanceTest;

TEST_F(PanelControls, EveryControlOfEveryPanelHasItsScenarioInTheTable)
{
    Acceptance_ExpectNamedScenariosExist(PanelControlTable(), &PanelControlEntry::control, PanelControlTable_IsPending);

    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        std::set<std::string> shown = SettledNames(user);
        auto add = [&](const std::set<std::string>& names) { shown.insert(names.begin(), names.end()); };

        // The palettes a person opens: each brought up, read, and put away.
        ASSERT_TRUE(user.ChooseMenuItem("Window/HSL Palette"));
        add(SettledNames(user));
        ASSERT_TRUE(user.ChooseMenuItem("Window/HSL Palette"));
        for (const char* tool : {"fill", "ruler"}) {
            ASSERT_TRUE(user.ClickView([tool] { return Acceptance_ShownToolButton(tool); },
                                       std::string("the ") + tool + " button"));
            add(SettledNames(user));
            user.ClickButtonIfShown("Close");
        }
        ASSERT_TRUE(user.ClickView([] { return Acceptance_ShownToolButton("pencil"); }, "the pencil button"));
        ASSERT_TRUE(user.ChooseMenuItem("Color/Color Picker"));
        add(SettledNames(user));
        user.PressKeys(QKeySequence(Qt::Key_Escape));

        for (const std::string& name : shown) {
            bool listed = false;
            for (const PanelControlEntry& entry : PanelControlTable())
                listed = listed || name == entry.control;
            EXPECT_TRUE(listed) << "a panel shows the control " << name << ", which the table of scenarios lacks";
        }
        for (const PanelControlEntry& entry : PanelControlTable())
            EXPECT_TRUE(shown.count(entry.control)) << "the table lists " << entry.control << ", which no panel shows";
    });
}
