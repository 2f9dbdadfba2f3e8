/*
 * Checks what alerts, save panels and open panels answer when a function stands in for the user.
 * Such a responder is installed by a free function for all panels of its kind, before the panel
 * runs; without one, alerts return their first button and panels cancel. The panels then apply
 * their own rules to the answer, such as adding an extension or cutting a list to one path.
 */
#include "DocumentTestSupport.h"

#include "kit/Alert.h"
#include "kit/OpenPanel.h"
#include "kit/SavePanel.h"

using foundation::Ref;
using namespace kit;

class PanelTest : public DocumentTestBase {};

TEST_F(PanelTest, WithoutDisplayOrResponderAlertsTakeTheFirstButtonAndPanelsCancel)
{
    Ref<Alert> alert = Alert::Make();
    alert->SetMessageText("The destination layer is hidden.");
    EXPECT_EQ(alert->RunModal(), AlertFirstButtonReturn);
    // No button was added, yet the alert has one: "OK" is supplied so that there is a first button
    // to return.
    EXPECT_EQ(alert->ButtonTitles(), (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(Logged("The destination layer is hidden."));

    Ref<SavePanel> save = SavePanel::Make();
    EXPECT_EQ(save->RunModal(), ModalResponseCancel);
    EXPECT_TRUE(save->Path().empty());
    Ref<OpenPanel> open = OpenPanel::Make();
    EXPECT_EQ(open->RunModal(), ModalResponseCancel);
    EXPECT_TRUE(open->Paths().empty());
}

TEST_F(PanelTest, AlertSheetsAnswerLaterThroughTheirCompletion)
{
    // The second button is chosen only if the alert shows two, so the expected answer also proves
    // that both were added.
    Alert_SetResponder([](Alert* alert) { return alert->ButtonTitles().size() == 2 ? AlertSecondButtonReturn : 0; });
    Ref<Alert> alert = Alert::Make();
    alert->AddButtonWithTitle("Save");
    EXPECT_EQ(alert->AddButtonWithTitle("Cancel"), AlertSecondButtonReturn);
    long answer = 0;
    alert->BeginSheetModalForWindow(nullptr, [&](long response) { answer = response; });
    // The completion must not run inside the call that opens the sheet; it waits for RunPending().
    // It writes to a local variable, so it has to run before the test returns.
    EXPECT_EQ(answer, 0);
    RunPending();
    EXPECT_EQ(answer, AlertSecondButtonReturn);
}

struct ExtensionCase {
    std::string chosen;
    std::string saved;
};

class SavePanelExtensionTest : public PanelTest, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(SavePanelExtensionTest, AChosenNameWithoutAnAllowedExtensionGetsTheFirst)
{
    std::string chosen = GetParam().chosen;
    SavePanel_SetResponder([&](SavePanel*) { return chosen; });
    Ref<SavePanel> panel = SavePanel::Make();
    panel->SetAllowedFileTypes({"ase", "ASE"});
    EXPECT_EQ(panel->RunModal(), ModalResponseOK);
    EXPECT_EQ(panel->Path(), GetParam().saved);
}

// A foreign extension is kept and the first allowed one is added after it, while ".ASE" stays
// because the list holds that spelling too. In the last row neither the dot in the folder name nor
// the leading dot of ".hidden" counts as the start of an extension.
INSTANTIATE_TEST_SUITE_P(Names, SavePanelExtensionTest,
                         ::testing::Values(ExtensionCase{"/d/Harbour view", "/d/Harbour view.ase"},
                                           ExtensionCase{"/d/Harbour view.ase", "/d/Harbour view.ase"},
                                           ExtensionCase{"/d/Harbour.ASE", "/d/Harbour.ASE"},
                                           ExtensionCase{"/d/Harbour.pnt", "/d/Harbour.pnt.ase"},
                                           ExtensionCase{"/d.ase/.hidden", "/d.ase/.hidden.ase"}));

TEST_F(PanelTest, OpenPanelKeepsOneChoiceUnlessSeveralAreAllowed)
{
    OpenPanel_SetResponder([](OpenPanel*) { return std::vector<std::string>{"/a.pnt", "", "/b.pnt"}; });
    Ref<OpenPanel> panel = OpenPanel::Make();
    EXPECT_EQ(panel->RunModal(), ModalResponseOK);
    EXPECT_EQ(panel->Paths(), (std::vector<std::string>{"/a.pnt"}));
    EXPECT_EQ(panel->Path(), "/a.pnt");
    // The same panel runs again with the same answer. The new paths replace the earlier ones, so
    // "/a.pnt" appears once.
    panel->SetAllowsMultipleSelection(true);
    EXPECT_EQ(panel->RunModal(), ModalResponseOK);
    EXPECT_EQ(panel->Paths(), (std::vector<std::string>{"/a.pnt", "/b.pnt"}));

    // An answer without any path counts as cancelling, and it also clears the paths left from the
    // run before.
    OpenPanel_SetResponder([](OpenPanel*) { return std::vector<std::string>{}; });
    EXPECT_EQ(panel->RunModal(), ModalResponseCancel);
    EXPECT_TRUE(panel->Paths().empty());
}
