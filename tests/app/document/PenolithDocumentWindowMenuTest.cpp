// The Window menu's palette items and the Color menu over a document, as
// the program connects them (PenolithShellConnections_FillPanelServices):
// the check marks follow the document's palettes and each item shows or
// hides its palette's window.
#include "PenolithDocumentTestSupport.h"

#include "shell/PenolithAppDelegate.h"
#include "shell/PenolithMainMenu.h"
#include "shell/PenolithShellConnectionsPanels.h"

#include "kit/Application.h"
#include "kit/Menu.h"

using foundation::Ref;
using P = PenolithDocumentPalette;

namespace {

// Adds the real menu and application delegate to the document fixture, so a test can send a menu
// action and see what happens to the palette windows.
class PenolithDocumentWindowMenuTest : public PenolithDocumentTest {
protected:
    void SetUp() override
    {
        // Has to come first: it clears the registries and makes the wrapper that the delegate is
        // given below.
        PenolithDocumentTest::SetUp();
        PenolithShellServices services;
        // As the program's shell services answer it.
        services.hasCurrentDocument = [] { return kit::DocumentController::Shared()->CurrentDocument() != nullptr; };
        PenolithShellConnections_FillPanelServices(&services);
        PenolithShellServices_Set(services);
        delegate = PenolithAppDelegate::make();
        delegate->setWrapper(wrapper.Get());
        menu = PenolithMainMenu_Make(delegate.Get());
        document = MakeDocumentWithWindows();
        // The palettes come up as a new document shows them.
        document->showPalettes(true);
    }
    void TearDown() override
    {
        // Lets go of this fixture's reference first. The base fixture still holds the document and
        // closes it in its own TearDown, which therefore runs last.
        document = nullptr;
        PenolithShellServices_Set({});
        PenolithDocumentTest::TearDown();
    }
    kit::MenuItem* Item(const std::string& action)
    {
        // Searches depth first, testing an item before its submenu, and gives null when no item
        // has the action. It is a std::function because the search calls itself by name.
        std::function<kit::MenuItem*(kit::Menu*)> find = [&](kit::Menu* m) -> kit::MenuItem* {
            for (const Ref<kit::MenuItem>& item : m->Items()) {
                if (item->Action() == action)
                    return item.Get();
                if (item->Submenu())
                    if (kit::MenuItem* found = find(item->Submenu()))
                        return found;
            }
            return nullptr;
        };
        return find(menu.Get());
    }
    // Validation is what brings the check mark up to date, so it runs before the state is read;
    // the mark alone could be left from an earlier state. It also has to report the item as
    // enabled.
    bool Checked(const std::string& action)
    {
        kit::MenuItem* item = Item(action);
        EXPECT_TRUE(delegate->ValidateMenuItem(item)) << action;
        return item->State() == kit::ControlState::On;
    }

    Ref<PenolithAppDelegate> delegate;
    Ref<kit::Menu> menu;
    Ref<PenolithDocument> document;
};

struct ToggleCase {
    const char* action;
    PenolithDocumentPalette palette;
};

TEST_F(PenolithDocumentWindowMenuTest, EachPaletteItemIsCheckedWhileItsPaletteIsUpAndTogglesIt)
{
    const ToggleCase cases[] = {
        {"hsl:", P::TouchBar},          {"toolSizes:", P::BrushTips}, {"colorPalette:", P::ColorPalette},
        {"colorMixer:", P::ColorMixer}, {"layers:", P::LayerPanel},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.action);
        // The start is read and not assumed, because the HSL palette begins hidden and the others
        // shown. Two toggles bring each palette back to it, so the cases do not affect one another
        // or the check after the loop.
        bool shown = Visible(document.Get(), c.palette);
        EXPECT_EQ(Checked(c.action), shown);
        // Chosen from the menu bar: the other state, on screen and in the mark.
        delegate->ValidateMenuItem(Item(c.action));
        kit::Application_SendAction(c.action, delegate.Get(), Item(c.action));
        EXPECT_EQ(Visible(document.Get(), c.palette), !shown);
        EXPECT_EQ(Checked(c.action), !shown);
        kit::Application_SendAction(c.action, delegate.Get(), Item(c.action));
        EXPECT_EQ(Visible(document.Get(), c.palette), shown);
        EXPECT_EQ(Checked(c.action), shown);
    }
    // The HSL palette starts hidden; its item shows it.
    EXPECT_TRUE(document->isTouchBarHidden());
    kit::Application_SendAction("hsl:", delegate.Get(), Item("hsl:"));
    EXPECT_TRUE(Visible(document.Get(), P::TouchBar));
    EXPECT_TRUE(Checked("hsl:"));
}

TEST_F(PenolithDocumentWindowMenuTest, MixColorUpAndDownStepTheDocumentsMixer)
{
    RecordingPalette* mixer = Palette(document.Get(), P::ColorMixer);
    ASSERT_TRUE(mixer);
    // At 120 the mixer can go no further down, so that item is disabled while up is enabled. One
    // step is 10: up takes 120 to 110, and down brings it back to 120.
    mixer->position = 120;
    EXPECT_FALSE(delegate->ValidateMenuItem(Item("colorMixerDown:")));
    EXPECT_TRUE(delegate->ValidateMenuItem(Item("colorMixerUp:")));
    kit::Application_SendAction("colorMixerUp:", delegate.Get(), Item("colorMixerUp:"));
    EXPECT_EQ(mixer->position, 110);
    kit::Application_SendAction("colorMixerDown:", delegate.Get(), Item("colorMixerDown:"));
    EXPECT_EQ(mixer->position, 120);
}

TEST_F(PenolithDocumentWindowMenuTest, ThePaletteFileCommandsFindTheDocumentWhicheverWindowIsKey)
{
    const PenolithShellServices& services = PenolithShellServices_Get();
    // Stops the test here if the function is not set, as calling an empty one below would throw.
    ASSERT_TRUE(services.respondersBeforeApplication);
    for (const char* action : {"newPalette:", "loadPalette:", "savePalette:", "resetPalette:"}) {
        bool found = false;
        // Both conditions have to hold for the same responder: it is this document and it answers
        // the action. The test makes no window key itself, so the document has to be found without
        // help from the key window. The list is asked for again for each action.
        for (const Ref<foundation::Object>& responder : services.respondersBeforeApplication())
            found = found || (responder.Get() == document.Get() && responder->RespondsToSelector(action));
        EXPECT_TRUE(found) << action;
    }
}

} // namespace
