// Where Brush > Stylus Preferences... opens its panel in the running
// program: on the document window's screen, inside its available area, clear
// of the tool palette's buttons and of the floating palettes, and on top at
// its middle, so the person can use it at once.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PaletteWindows.h"
#include "acceptance/ToolPaletteSteps.h"

#include "panels/tools/PenolithPaletteToolButton.h"

#include "kit/View.h"
#include "kit/ViewPeer.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include <string>
#include <vector>

using namespace acceptance;

namespace {

// The panel: a shown window of its own size (on the program's thread).
QWidget* StylusPanelNow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isWindow() && top->geometry().size() == QSize(220, 280))
            return top;
    return nullptr;
}

struct Seen {
    QRect panel;
    QRect available;              // the document window's screen, less what the desktop keeps
    std::vector<QRect> tools;     // the tool palette's buttons on screen
    std::vector<QRect> palettes;  // the other floating palettes
    bool onTop = false;           // the panel is what lies under its own middle
};

Seen Look()
{
    Seen seen;
    QWidget* panel = StylusPanelNow();
    if (!panel)
        return seen;
    seen.panel = panel->frameGeometry();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->findChild<QMenuBar*>() && top->screen())
            seen.available = top->screen()->availableGeometry();
    for (PenolithPaletteToolButton* button : Acceptance_ToolButtons()) {
        QWidget* widget = button && button->Peer() ? button->Peer()->Widget() : nullptr;
        if (widget && widget->isVisible())
            seen.tools.push_back(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }
    for (QWidget* top : palettes::PaletteWindowsNow())
        if (top != panel)
            seen.palettes.push_back(top->frameGeometry());
    QWidget* under = QApplication::widgetAt(seen.panel.center());
    seen.onTop = under && under->window() == panel;
    return seen;
}

} // namespace

using StylusPreferencesPlacement = AcceptanceTest;

TEST_F(StylusPreferencesPlacement, ThePanelOpensOnTheScreenClearOfTheToolPaletteAndTheOtherPalettes)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return palettes::PaletteWindowsNow().size() >= 4; }, "the palettes"));
        ASSERT_TRUE(user.WaitUntil([] { return Acceptance_ToolButtons().size() >= 10; }, "the tool palette"));

        ASSERT_TRUE(user.ChooseMenuItem("Brush/Stylus Preferences..."));
        ASSERT_TRUE(user.WaitUntil([] { return StylusPanelNow() != nullptr; }, "the stylus preferences panel"));
        Seen seen;
        ASSERT_TRUE(user.WaitUntil(
            [&] {
                seen = Look();
                return seen.onTop;
            },
            "the panel on top at its middle"));

        ASSERT_FALSE(seen.available.isEmpty());
        EXPECT_TRUE(seen.available.contains(seen.panel))
            << "panel at " << seen.panel.x() << "," << seen.panel.y() << " outside the screen's area";
        ASSERT_FALSE(seen.tools.empty());
        for (const QRect& tool : seen.tools)
            EXPECT_FALSE(seen.panel.intersects(tool))
                << "the panel at " << seen.panel.x() << "," << seen.panel.y() << " covers the tool button at "
                << tool.x() << "," << tool.y();
        for (const QRect& palette : seen.palettes)
            EXPECT_FALSE(seen.panel.intersects(palette))
                << "the panel at " << seen.panel.x() << "," << seen.panel.y() << " covers the palette at "
                << palette.x() << "," << palette.y();

        // Opened again after closing, it comes back to the same place.
        ASSERT_TRUE(user.ClickButton("Close"));
        ASSERT_TRUE(user.WaitUntil([] { return StylusPanelNow() == nullptr; }, "the panel to close"));
        ASSERT_TRUE(user.ChooseMenuItem("Brush/Stylus Preferences..."));
        ASSERT_TRUE(user.WaitUntil([] { return StylusPanelNow() != nullptr; }, "the panel again"));
        EXPECT_EQ(user.Observe<QRect>([] { return StylusPanelNow()->frameGeometry(); }), seen.panel);
    });
}
