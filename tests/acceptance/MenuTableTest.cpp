// The menu bar the person sees and the table of scenarios agree: every item
// shown has its entry, every entry is shown, and every scenario an entry
// names is one of this program's.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/MenuTable.h"
#include "acceptance/ScenarioTables.h"

#include <QString>
#include <QStringList>

#include <set>
#include <string>

using namespace acceptance;

namespace {

// Whether a shown path is the table's path, any of whose last titles may
// stand for the item ("Window/Hide palettes|Show palettes").
bool Matches(const std::string& tablePath, const std::string& shown)
{
    QString table = QString::fromStdString(tablePath);
    int slash = table.lastIndexOf('/');
    QString prefix = table.left(slash + 1);
    QString path = QString::fromStdString(shown);
    if (!path.startsWith(prefix))
        return false;
    QString last = path.mid(prefix.size());
    return table.mid(slash + 1).split('|').contains(last);
}

} // namespace

using MenuBar = AcceptanceTest;

TEST_F(MenuBar, EveryItemOfTheMenuBarHasItsScenarioInTheTable)
{
    Acceptance_ExpectNamedScenariosExist(MenuTable(), &MenuTableEntry::path, MenuTable_IsPending);

    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        std::vector<std::string> shown = user.MenuItemPaths();
        ASSERT_FALSE(shown.empty()) << "the document window shows no menu bar";
        std::set<std::string> matched;
        for (const std::string& path : shown) {
            bool listed = false;
            for (const MenuTableEntry& entry : MenuTable())
                if (Matches(entry.path, path)) {
                    listed = true;
                    matched.insert(entry.path);
                }
            EXPECT_TRUE(listed) << "the menu bar shows " << path << ", which the table of scenarios lacks";
        }
        for (const MenuTableEntry& entry : MenuTable())
            EXPECT_TRUE(matched.count(entry.path)) << "the table lists " << entry.path << ", which the menu bar does not show";
    });
}
