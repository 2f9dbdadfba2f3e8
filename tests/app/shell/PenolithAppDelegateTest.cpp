/*
 * Drives one application delegate against a menu built for it, an engine wrapper with three layers
 * and a fake document that stands behind the shell services. A test installs those services, or a
 * copy with some entries replaced, then calls a delegate action or validates a menu item. The
 * effects are read back from the fake's log, the menu items' titles and check marks, the wrapper,
 * the user defaults and the pasteboard. Delayed work runs while the test spins the run loop, so
 * waits are part of the expected result. The services, the pasteboard and the open-URL handler are
 * shared by the process, so each test installs what it needs and the fixture clears the last two.
 */
#include "shell/PenolithAppDelegate.h"
#include "shell/PenolithApplication.h"
#include "shell/PenolithMainMenu.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithView.h"

#include "ShellTestSupport.h"
#include "support/ConsoleLogCapture.h"

#include "foundation/Bundle.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "kit/Image.h"
#include "kit/Pasteboard.h"
#include "kit/TextView.h"
#include "kit/Workspace.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using foundation::Ref;
using kit::ControlState;
using kit::MenuItem;

namespace {

constexpr uint32_t Cmd = kit::EventModifierFlagCommand;

// A document with palettes, a layer panel and a colour mixer, as far as the
// shell reaches them, noting what it is told.
struct FakeDocument {
    bool palettesVisible = true;
    // Read with operator[], which inserts false for a palette not yet named, so a palette counts
    // as shown until a test or the delegate hides it.
    std::map<PenolithPalette, bool> hidden;
    std::map<PenolithDeveloperPanel, bool> developerHidden;
    long mixerPosition = 0;
    // One list for all callbacks, so comparing it whole checks the order and the number of calls
    // as well as their arguments.
    std::vector<std::string> log;
    // Holds a reference to each image, so a test can still ask for its size after the paste or
    // import has returned.
    std::vector<Ref<kit::Image>> imported;
    // Keyed by the question's text; a question no test has set answers false.
    std::map<std::string, bool> answers;
    bool viewController = true;

    // The callbacks capture this, so the fake must stay in place while they are installed. The
    // table is returned by value, which lets a test replace single entries, such as
    // hasCurrentDocument, before installing it.
    PenolithShellServices Services()
    {
        PenolithShellServices s;
        s.hasCurrentDocument = [] { return true; };
        s.arePalettesVisible = [this] { return palettesVisible; };
        s.isPaletteHidden = [this](PenolithPalette p) { return hidden[p]; };
        s.setPaletteHidden = [this](PenolithPalette p, bool h) {
            hidden[p] = h;
            log.push_back(std::string("palette ") + std::to_string(static_cast<int>(p)) + (h ? " hidden" : " shown"));
        };
        s.isDeveloperPanelHidden = [this](PenolithDeveloperPanel p) { return developerHidden[p]; };
        s.setDeveloperPanelHidden = [this](PenolithDeveloperPanel p, bool h) {
            developerHidden[p] = h;
            log.push_back(std::string("developer ") + (h ? "hidden" : "shown"));
        };
        s.refreshLayerPaletteThumbnails = [this] { log.push_back("refresh layer palette"); };
        s.layerPanelRefreshThumbnails = [this] { log.push_back("panel refresh"); };
        s.layerPanelDeletedLayerAtIndex = [this](unsigned i) { log.push_back("panel deleted " + std::to_string(i)); };
        // std::to_string turns the bool into 0 or 1, so "panel hidden 1 2" reads as hidden is true
        // for layer 2.
        s.layerPanelSetLayerHidden = [this](bool h, unsigned i) {
            log.push_back("panel hidden " + std::to_string(h) + " " + std::to_string(i));
        };
        s.layerPanelEraseThumbnailLayerAtIndex = [this](unsigned i) { log.push_back("panel erased " + std::to_string(i)); };
        // Logged as "merged" to tell it apart from the plain deletion above; mergeDownLayer is
        // expected to arrive here.
        s.layerPanelAnimateDeletionAtIndex = [this](unsigned i) { log.push_back("panel merged " + std::to_string(i)); };
        s.layerPanelSetLayerAlphaLock = [this](bool a, unsigned i) {
            log.push_back("panel lock " + std::to_string(a) + " " + std::to_string(i));
        };
        s.mixColorViewPosition = [this] { return mixerPosition; };
        // The log gets the position after clamping: a request for 130 is stored and logged as 120.
        s.setMixColorViewPosition = [this](long p) {
            // The strip clamps, as it does.
            mixerPosition = std::clamp(p, 0L, 120L);
            log.push_back("position " + std::to_string(mixerPosition));
        };
        s.colorMixerDidBeginSettingPosition = [this] { log.push_back("begin"); };
        // The clock time goes into the entry, so a test can check when the run ended and not just
        // that it did. std::to_string writes six decimals, and the expected text must be made the
        // same way.
        s.colorMixerDidFinishSettingPosition = [this] { log.push_back("finish at " + std::to_string(kit::Clock_Now())); };
        s.hasCurrentViewController = [this] { return viewController; };
        s.viewControllerPerform = [this](std::string_view m) { log.push_back("vc " + std::string(m)); };
        s.viewControllerAnswer = [this](std::string_view q) { return answers[std::string(q)]; };
        s.viewControllerSetBrushColorBlending = [this](bool b) { log.push_back("vc blending " + std::to_string(b)); };
        s.viewControllerStartImportWithImage = [this](kit::Image* image) { imported.push_back(foundation::RetainRef(image)); };
        return s;
    }
};

class PenolithAppDelegateTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        wrapper = PenolithEngineWrapper::make();
        // Layer 0 is the paper, on which the layer commands are disabled; 1 and 2 are the layers
        // the tests work on.
        wrapper->configureNumberOfLayers(3);
        delegate = PenolithAppDelegate::make();
        delegate->setWrapper(wrapper.Get());
        // Needs the delegate first. From here on the tests find the delegate's menu item outlets
        // filled, even before applicationDidFinishLaunching has run.
        menu = PenolithMainMenu_Make(delegate.Get());
        // The general pasteboard is shared, so whatever was on it before would change what
        // canPaste answers.
        kit::Pasteboard::General()->ClearContents();
    }
    void TearDown() override
    {
        kit::Pasteboard::General()->ClearContents();
        // The handlers installed by tests capture locals by reference, and those are gone once the
        // test body returns.
        kit::Workspace_SetOpenURLHandler(nullptr);
        ShellTest::TearDown();
    }

    // Left out of SetUp on purpose, so that a test can first try an action with no document and
    // install one later.
    void UseDocument() { PenolithShellServices_Set(document.Services()); }

    // Searches depth first in menu order and returns the first item with this action, or null if
    // there is none. Several items may share an action: for setLayerBlendingMode: this gives the
    // first mode, whose menu then leads to the others.
    MenuItem* Item(const std::string& action)
    {
        // A std::function, because a lambda held in an auto variable cannot call itself by name.
        std::function<MenuItem*(kit::Menu*)> find = [&](kit::Menu* m) -> MenuItem* {
            for (const Ref<MenuItem>& item : m->Items()) {
                if (item->Action() == action)
                    return item.Get();
                if (item->Submenu())
                    if (MenuItem* found = find(item->Submenu()))
                        return found;
            }
            return nullptr;
        };
        return find(menu.Get());
    }

    // Validation does more than answer: it also brings the item's title up to date, so tests call
    // this before reading a title. An action missing from the menu passes null on to the delegate.
    bool Validate(const std::string& action) { return delegate->ValidateMenuItem(Item(action)); }

    std::string WritePNG(const std::string& name)
    {
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(Qt::red);
        std::string path = folder + "/" + name;
        image.save(QString::fromStdString(path), "PNG");
        return path;
    }

    // The fixture keeps these references for the whole test, so the raw pointers passed on in
    // SetUp stay valid whatever the receivers keep themselves.
    Ref<PenolithEngineWrapper> wrapper;
    Ref<PenolithAppDelegate> delegate;
    Ref<kit::Menu> menu;
    FakeDocument document;
};

// Builds a menu from action names, with "-" for a separator. The title equals the action, which is
// why a logged item shows the same text twice.
Ref<kit::Menu> MenuOf(std::initializer_list<const char*> actions)
{
    Ref<kit::Menu> menu = kit::Menu::Make("Edit");
    for (const char* action : actions) {
        if (std::string(action) == "-")
            menu->AddItem(MenuItem::SeparatorItem().Get());
        else
            menu->AddItemWithTitle(action, action);
    }
    return menu;
}

// The reverse of MenuOf, in the same notation, so the expected menus can be written like the ones
// they came from.
std::vector<std::string> ActionsOf(kit::Menu* menu)
{
    std::vector<std::string> actions;
    for (const Ref<MenuItem>& item : menu->Items())
        actions.push_back(item->IsSeparatorItem() ? "-" : item->Action());
    return actions;
}

} // namespace

// --- Start-up ---------------------------------------------------------------

TEST_F(PenolithAppDelegateTest, StartUpTrimsTheEditMenuEndOneTestAfterTheOther)
{
    struct Case {
        Ref<kit::Menu> edit;
        std::vector<std::string> left;
    };
    // The end of the menu is tested for the character palette, then dictation, then a separator,
    // once each. The first case loses all three. In the second, dictation is last when the palette
    // test is made, so that test fails and the palette stays. In the third, just the separator
    // goes, since dictation's turn has passed. The empty menu must come through unharmed.
    Case cases[] = {
        {MenuOf({"copy:", "-", "startDictation:", "orderFrontCharacterPalette:"}), {"copy:"}},
        {MenuOf({"copy:", "orderFrontCharacterPalette:", "startDictation:"}), {"copy:", "orderFrontCharacterPalette:"}},
        {MenuOf({"copy:", "startDictation:", "-"}), {"copy:", "startDictation:"}},
        {MenuOf({"copy:", "paste:"}), {"copy:", "paste:"}},
        {MenuOf({}), {}},
    };
    // The same delegate is launched again for each case; the fresh Edit menu in its outlet is what
    // differs.
    for (Case& c : cases) {
        delegate->outlets().editMenu = c.edit;
        delegate->applicationDidFinishLaunching(nullptr);
        EXPECT_EQ(ActionsOf(c.edit.Get()), c.left);
    }
}

TEST_F(PenolithAppDelegateTest, StartUpWalksTheFileMenuUpToTheDuplicateItem)
{
    // Both names occur twice to show where the walk ends. It passes newDocument:, changes the
    // first saveDocumentAs:, removes the first duplicateDocument: and stops, so the second pair is
    // left as it was.
    Ref<kit::Menu> file = MenuOf({"newDocument:", "saveDocumentAs:", "duplicateDocument:", "saveDocumentAs:", "duplicateDocument:"});
    delegate->outlets().fileMenu = file;
    // Must exist before the launch, as the walk logs its items while it runs.
    ConsoleLogCapture log;
    delegate->applicationDidFinishLaunching(nullptr);

    EXPECT_EQ(ActionsOf(file.Get()),
              (std::vector<std::string>{"newDocument:", "saveDocumentAs:", "saveDocumentAs:", "duplicateDocument:"}));
    // Index 1 is the first Save As item, which gains Shift. With the first duplicate gone, index 2
    // is the second Save As item, still with the plain Command mask.
    EXPECT_EQ(file->ItemAtIndex(1)->KeyEquivalentModifierMask(), kit::EventModifierFlagShift | Cmd);
    EXPECT_EQ(file->ItemAtIndex(2)->KeyEquivalentModifierMask(), Cmd); // after the walk stopped
    int walked = 0;
    // A message counts when it holds both the method's name and " : ", the form used for a visited
    // item. Three are expected: new, save as and the duplicate that ends the walk.
    for (const std::string& message : log.Messages())
        walked += message.find("applicationDidFinishLaunching") != std::string::npos &&
                  message.find(" : ") != std::string::npos;
    EXPECT_EQ(walked, 3);
    EXPECT_TRUE(log.Contains(" : saveDocumentAs: - saveDocumentAs:"));
}

TEST_F(PenolithAppDelegateTest, StartUpRegistersItsDefaultAndRemovesTheItemsNotOffered)
{
    Ref<MenuItem> editor = MenuItem::Make("Editor");
    menu->AddItem(editor.Get());
    delegate->outlets().editorMenuItem = editor;
    MenuItem* orientation = delegate->outlets().toggleBrushOrientationMenuItem.Get();
    // Must be read before the launch, because a removed item no longer knows its menu.
    kit::Menu* windowMenu = orientation->GetMenu();

    delegate->applicationDidFinishLaunching(nullptr);

    EXPECT_TRUE(foundation::UserDefaults::Standard()->BoolForKey("NSApplicationCrashOnExceptions"));
    // The local reference keeps the item alive after its removal, so its null menu can be checked
    // even though the outlet has been emptied.
    EXPECT_EQ(editor->GetMenu(), nullptr);
    EXPECT_EQ(delegate->outlets().editorMenuItem.Get(), nullptr);
    EXPECT_EQ(orientation->GetMenu(), nullptr);
    EXPECT_EQ(Item("brushDebugSettings:"), nullptr);
    EXPECT_EQ(Item("textureDebug:"), nullptr);
    EXPECT_EQ(windowMenu->IndexOfItem(orientation), -1);
    EXPECT_EQ(delegate->outlets().togglePalettesMenuItem->KeyEquivalent(), "\t");
    // The list is ready after the launch. Tags count from 1 while the vector counts from 0, so
    // entry 2 carries tag 3.
    ASSERT_EQ(delegate->toolSizeMenuItems().size(), 5u);
    EXPECT_EQ(delegate->toolSizeMenuItems()[2]->Tag(), 3);
}

TEST_F(PenolithAppDelegateTest, PaletteItemsFollowTheDocumentOnceItExists)
{
    bool exists = false;
    PenolithShellServices services = document.Services();
    // Captures the local flag by reference, so the document can appear in the middle of the test
    // without the services being installed again.
    services.hasCurrentDocument = [&] { return exists; };
    PenolithShellServices_Set(services);
    // Both settings differ from the fake's defaults; otherwise the titles and states checked at
    // the end could not show that they came from the document.
    document.palettesVisible = false;
    document.hidden[PenolithPalette::ColorMixer] = true;
    MenuItem* palettes = delegate->outlets().togglePalettesMenuItem.Get();

    delegate->applicationDidFinishLaunching(nullptr);
    kit::RunLoop_RunFor(1.0); // the new-document sheet is still open
    EXPECT_TRUE(delegate->isWaitingForFirstDocument());
    EXPECT_EQ(palettes->Title(), "Hide palettes");
    EXPECT_EQ(delegate->outlets().toggleLayerPanelMenuItem->State(), ControlState::Off);

    exists = true;
    // A short wait is enough: the delegate looks again for the document within 0.05 seconds, then
    // copies its state to the items and stops waiting.
    kit::RunLoop_RunFor(0.05);
    EXPECT_FALSE(delegate->isWaitingForFirstDocument());
    EXPECT_EQ(palettes->Title(), "Show palettes");
    EXPECT_EQ(palettes->State(), ControlState::Off);
    EXPECT_EQ(delegate->outlets().toggleColorMixerMenuItem->State(), ControlState::Off);
    // Nothing was set for the layer panel, so the fake reports it as not hidden and the item gets
    // its check mark.
    EXPECT_EQ(delegate->outlets().toggleLayerPanelMenuItem->State(), ControlState::On);
    EXPECT_EQ(delegate->outlets().toggleTouchBarMenuItem->State(), ControlState::On);
}

// --- Palette toggles ---------------------------------------------------------

TEST_F(PenolithAppDelegateTest, APaletteToggleFlipsTheItemAndTellsTheDocument)
{
    MenuItem* layers = delegate->outlets().toggleLayerPanelMenuItem.Get();
    delegate->layers(layers); // no document: nothing
    EXPECT_EQ(layers->State(), ControlState::Off);

    UseDocument();
    // The item is still off, so it is switched on by hand to match an open panel. The action then
    // flips it to off, and the document is told the new state.
    layers->SetState(ControlState::On);
    delegate->layers(layers); // the panel's close button
    EXPECT_EQ(layers->State(), ControlState::Off);
    delegate->colorMixer(delegate->outlets().toggleColorMixerMenuItem.Get());
    EXPECT_EQ(delegate->outlets().toggleColorMixerMenuItem->State(), ControlState::On);
    delegate->hsl(nullptr); // no sender: hidden
    // The numbers are the enum values of the palettes. The new state of the item decides the word:
    // off gives "hidden", on gives "shown". The first call, made without a document, left no
    // entry.
    EXPECT_EQ(document.log, (std::vector<std::string>{"palette 4 hidden", "palette 3 shown", "palette 0 hidden"}));

    // Starts hidden and is called without a sender, yet ends shown. So a null sender does not mean
    // hide here, as it does for the palette above.
    document.developerHidden[PenolithDeveloperPanel::TextureDebug] = true;
    delegate->textureDebug(nullptr);
    EXPECT_FALSE(document.developerHidden[PenolithDeveloperPanel::TextureDebug]);
}

// --- Layers ---------------------------------------------------------------------

TEST_F(PenolithAppDelegateTest, LayerItemsAreDisabledOnThePaperYetShowItsState)
{
    // Hidden and blend mode 2 are both unlike a fresh layer as the later checks on layer 1 see it,
    // so the title and the mark below must come from layer 0.
    wrapper->setLayerHidden(true, 0);
    wrapper->setLayerBlendMode(2, 0);
    ASSERT_EQ(wrapper->currentLayerIndex(), 0u);
    for (const char* action : {"duplicateLayer:", "deleteLayer:", "hideLayer:", "eraseLayer:", "transformLayer:",
                               "mergeDownLayer:", "toggleLayerAlphaLocked:", "flipLayerHorizontal:",
                               "flipLayerVertical:", "setLayerBlendingMode:"})
        EXPECT_FALSE(Validate(action)) << action;
    // The title follows the layer although validation has just refused the item; refusing must not
    // skip the update.
    EXPECT_EQ(Item("hideLayer:")->Title(), "Show");

    kit::Menu* modes = Item("setLayerBlendingMode:")->GetMenu();
    // Validates the items of the menu, which sets their marks. Each mode's tag is its blend mode,
    // so the comparison in the loop demands a mark on tag 2 and none on the rest.
    modes->Update();
    for (const Ref<MenuItem>& mode : modes->Items())
        EXPECT_EQ(mode->State() == ControlState::On, mode->Tag() == 2) << mode->Title();

    wrapper->setCurrentLayerIndex(1);
    // Layer 1 can be merged although what lies below it is the paper.
    EXPECT_TRUE(Validate("mergeDownLayer:"));
    EXPECT_TRUE(Validate("hideLayer:"));
    EXPECT_EQ(Item("hideLayer:")->Title(), "Hide");
    wrapper->setLayerAlphaLocked(true, 1);
    EXPECT_TRUE(Validate("toggleLayerAlphaLocked:"));
    EXPECT_EQ(Item("toggleLayerAlphaLocked:")->Title(), "Unlock transparency");
    EXPECT_TRUE(Validate("resetPalettes:"));
}

TEST_F(PenolithAppDelegateTest, LayerActionsGoThroughTheWrapperAndThenThePanel)
{
    UseDocument();
    wrapper->setCurrentLayerIndex(2);
    // Throws away the engine calls made while setting up, so the search at the end sees those of
    // the actions alone.
    FakePE_TakeCalls();

    delegate->hideLayer(nullptr);
    EXPECT_TRUE(wrapper->isLayerHiddenAtIndex(2));
    delegate->toggleLayerAlphaLocked(nullptr);
    EXPECT_TRUE(wrapper->isLayerAlphaLockedAtIndex(2));
    Ref<MenuItem> screen = MenuItem::Make("Screen", "setLayerBlendingMode:");
    // The mode is taken from the sender's tag, not its title, so a loose item outside the menu
    // works as well.
    screen->SetTag(2);
    delegate->setLayerBlendingMode(screen.Get());
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(2), 2);
    delegate->eraseLayer(nullptr);
    delegate->duplicateLayer(nullptr);
    EXPECT_EQ(wrapper->numberOfLayers(), 4u);
    // Merging layer 2 down makes layer 1 current, and the panel hears the index that went away: 2.
    delegate->mergeDownLayer(nullptr);
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);

    // Changing the blend mode leaves no entry, since the panel is not told of it. Duplicating asks
    // for a refresh of the thumbnails, while the other actions name the layer they touched.
    EXPECT_EQ(document.log, (std::vector<std::string>{"panel hidden 1 2", "panel lock 1 2", "panel erased 2",
                                                      "panel refresh", "panel merged 2"}));
    std::string calls;
    for (const std::string& line : FakePE_TakeCalls())
        calls += line + "\n";
    EXPECT_NE(calls.find("PESetHidden(2, true)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("PESetCompositingMode(2, 2)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("PEMerge"), std::string::npos) << calls;
}

// --- Colour mixer --------------------------------------------------------------

TEST_F(PenolithAppDelegateTest, MixerStepsLandOnTheTwelfths)
{
    struct Case {
        long from;
        bool up;
        long to;
    };
    // The strip runs from 0 to 120, so a twelfth is 10. Up moves to the next lower multiple and
    // down to the next higher one: 37 gives 30 or 40. A position already on a multiple moves a
    // full step, 30 to 20. Down from 120 gives 130, because the step itself is not clamped.
    const Case cases[] = {{37, true, 30}, {37, false, 40}, {30, true, 20}, {0, false, 10}, {120, false, 130}, {5, true, 0}};
    for (const Case& c : cases) {
        long to = c.up ? PenolithAppDelegate_ColorMixerUpPosition(c.from, 0, 120)
                       : PenolithAppDelegate_ColorMixerDownPosition(c.from, 0, 120);
        EXPECT_EQ(to, c.to) << c.from << (c.up ? " up" : " down");
    }
}

TEST_F(PenolithAppDelegateTest, AtTheEndOfTheStripTheStepIsClampedAndItsItemDisabled)
{
    UseDocument();
    document.mixerPosition = 120;
    EXPECT_FALSE(Validate("colorMixerDown:"));
    EXPECT_TRUE(Validate("colorMixerUp:"));
    // Calls the action directly, past the disabled item. The step asks for 130 and the strip holds
    // it at 120.
    delegate->colorMixerDown(nullptr);
    EXPECT_EQ(document.mixerPosition, 120);
    document.mixerPosition = 0;
    EXPECT_FALSE(Validate("colorMixerUp:"));
    // An empty table has no document to ask, so the item is disabled whatever the last position
    // was.
    PenolithShellServices_Set({});
    EXPECT_FALSE(Validate("colorMixerDown:")); // no document
}

TEST_F(PenolithAppDelegateTest, QuickPressesMakeOneEditingRunEndingHalfASecondAfterTheLast)
{
    UseDocument();
    document.mixerPosition = 37;
    double start = kit::Clock_Now();
    // Presses come at 0, 0.2 and 0.4 seconds. Each puts off the pending finish, so one finish
    // follows, 0.5 seconds after the last press: 0.4 + 0.5 = 0.9.
    delegate->colorMixerDown(nullptr);
    kit::RunLoop_RunFor(0.2);
    delegate->colorMixerDown(nullptr);
    kit::RunLoop_RunFor(0.2);
    delegate->colorMixerDown(nullptr);
    kit::RunLoop_RunFor(1.0);
    // The begin call is repeated for each press, while the finish comes once. From 37 the first
    // step lands on 40, and the next ones add 10 each.
    EXPECT_EQ(document.log, (std::vector<std::string>{"begin", "position 40", "begin", "position 50", "begin",
                                                      "position 60", "finish at " + std::to_string(start + 0.9)}));
}

// --- Check marks -------------------------------------------------------------------

TEST_F(PenolithAppDelegateTest, TheToolCheckMarkFollowsTheToolWithTextOnTheFillItem)
{
    // Collects the data of all marked items rather than the first, so a mark left behind on the
    // previous tool would show. The cast is unchecked and needs marked items to be
    // PenolithDataMenuItem objects.
    auto checked = [&] {
        std::vector<std::string> names;
        for (const Ref<MenuItem>& item : delegate->outlets().paletteToolsMenu->Items())
            if (item->State() == ControlState::On)
                names.push_back(static_cast<PenolithDataMenuItem*>(item.Get())->data());
        return names;
    };
    delegate->markMenuItemAsSelectedForToolName(std::string("pencil"));
    EXPECT_EQ(checked(), std::vector<std::string>{"pencil"});
    // The name may also come as a string object. "text" has its mark on the fill item.
    delegate->markMenuItemAsSelectedForToolName(foundation::String::Make("text").Get());
    EXPECT_EQ(checked(), std::vector<std::string>{"fill"});
    PenolithDataMenuItem* fill = delegate->currentSelectedToolItem();
    delegate->markMenuItemAsSelectedForToolName(std::string("fill"));
    // Going from text to fill keeps the same item, as both names lead to it.
    EXPECT_EQ(delegate->currentSelectedToolItem(), fill);
    EXPECT_EQ(checked(), std::vector<std::string>{"fill"});
    delegate->markMenuItemAsSelectedForToolName(std::string("no such tool"));
    EXPECT_TRUE(checked().empty());
    // An unknown name clears the mark but leaves the remembered item alone, so the two may
    // disagree: no item is checked, yet fill is still the current one.
    EXPECT_EQ(delegate->currentSelectedToolItem(), fill);
}

TEST_F(PenolithAppDelegateTest, TheSizeCheckMarkIsOnItemKOrNowhere)
{
    // The size items are gathered during the launch; without it the list checked below would have
    // nothing to mark.
    delegate->applicationDidFinishLaunching(nullptr);
    auto checked = [&] {
        std::vector<long> tags;
        for (const Ref<MenuItem>& item : delegate->toolSizeMenuItems())
            if (item->State() == ControlState::On)
                tags.push_back(item->Tag());
        return tags;
    };
    delegate->markMenuItemAsSelectedForBrushSizeIndex(3ul);
    EXPECT_EQ(checked(), std::vector<long>{3});
    // A number object works like the plain integer before it: 5 marks the item with tag 5, the
    // last one.
    delegate->markMenuItemAsSelectedForBrushSizeIndex(foundation::Number::MakeInt(5).Get());
    EXPECT_EQ(checked(), std::vector<long>{5});
    delegate->markMenuItemAsSelectedForBrushSizeIndex(6ul);
    EXPECT_TRUE(checked().empty());
    // Marks an item first, so that index 0 has something to clear. Valid sizes are 1 to 5; 6 is
    // just past the end and 0 just before the start.
    delegate->markMenuItemAsSelectedForBrushSizeIndex(1ul);
    delegate->markMenuItemAsSelectedForBrushSizeIndex(0ul);
    EXPECT_TRUE(checked().empty());
}

// --- Pasteboard -------------------------------------------------------------------

TEST_F(PenolithAppDelegateTest, PasteIsOfferedForTheFirstLinkOrImageOnly)
{
    std::string png = WritePNG("picture.png");
    // Takes the type first so the cases read well; SetStringForType wants the value first.
    auto item = [](const char* type, const std::string& value) {
        Ref<kit::PasteboardItem> made = kit::PasteboardItem::Make();
        made->SetStringForType(value, type);
        return made;
    };
    struct Case {
        const char* name;
        std::vector<Ref<kit::PasteboardItem>> items;
        bool canPaste;
    };
    Ref<kit::PasteboardItem> pngData = kit::PasteboardItem::Make();
    foundation::Ref<foundation::Data> bytes = foundation::Data::MakeWithContentsOfFile(png.c_str());
    pngData->SetDataForType(bytes.Get(), kit::PasteboardTypePNG);
    // The first item that is a file link or image data decides. A link to a text file therefore
    // refuses the paste even with an image behind it, while plain text is passed over and the
    // image after it is found. A web address does not count as a file link, even if it ends in
    // .png.
    Case cases[] = {
        {"a PNG file link", {item(kit::PasteboardTypeFileURL, "file://" + png)}, true},
        {"a text file link, then an image", {item(kit::PasteboardTypeFileURL, "file:///tmp/notes.txt"), pngData}, false},
        {"text, then image data", {item(kit::PasteboardTypeString, "hello"), pngData}, true},
        {"a web link to a picture", {item(kit::PasteboardTypeURL, "https://example.org/a.png")}, false},
        {"text only", {item(kit::PasteboardTypeString, "hello")}, false},
        {"nothing", {}, false},
    };
    for (Case& c : cases) {
        kit::Pasteboard::General()->WriteItems(c.items);
        EXPECT_EQ(delegate->canPaste(), c.canPaste) << c.name;
    }
}

TEST_F(PenolithAppDelegateTest, PasteHandsTheImageToTheViewControllerOrTextToAFocusedTextView)
{
    UseDocument();
    std::string png = WritePNG("picture.png");
    Ref<kit::PasteboardItem> link = kit::PasteboardItem::Make();
    link->SetStringForType("file://" + png, kit::PasteboardTypeFileURL);
    kit::Pasteboard::General()->WriteItems({link});
    delegate->paste(nullptr);
    ASSERT_EQ(document.imported.size(), 1u);
    EXPECT_EQ(document.imported[0]->GetSize().width, 4);

    Ref<kit::TextView> field = foundation::MakeRef<kit::TextView>(kit::RectMake(0, 0, 100, 20));
    field->SetEditable(true);
    view->AddSubview(field.Get());
    // With a text view focused, paste and canPaste turn from pictures to text. The link still on
    // the pasteboard was good a moment ago and now is not.
    ASSERT_TRUE(window->MakeFirstResponder(field.Get()));
    EXPECT_FALSE(delegate->canPaste()); // a link is no string
    Ref<kit::PasteboardItem> text = kit::PasteboardItem::Make();
    text->SetStringForType("Layer name", kit::PasteboardTypeString);
    // The text lies behind the link and is still found, so for a text view a leading link does not
    // decide as it does for pictures.
    kit::Pasteboard::General()->WriteItems({link, text});
    EXPECT_TRUE(delegate->canPaste());
    EXPECT_TRUE(delegate->canCopy());
    delegate->paste(nullptr);
    EXPECT_EQ(field->StringValue(), "Layer name");
    // The count stays at 1: the text view took the paste, and the link was not imported a second
    // time.
    EXPECT_EQ(document.imported.size(), 1u);
}

TEST_F(PenolithAppDelegateTest, PasteRefusesPicturesThatAreTooLargeOrBrokenBeforeDecodingThem)
{
    UseDocument();
    // Encodes in memory through a QBuffer, so a picture of a chosen size needs no file.
    auto encoded = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGBA8888);
        image.fill(QColor(1, 2, 3));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return foundation::Data::Make(bytes.constData(), static_cast<size_t>(bytes.size()));
    };
    // One pixel over the limit in width and a single pixel high, so the limit on the side is what
    // refuses it, not the amount of data.
    Ref<foundation::Data> wide = encoded(PenolithView::ImportMaximumSide + 1, 1);
    // The eight-byte PNG signature followed by 17 characters of text, 25 bytes in all. It passes
    // for a PNG by its start but has no header to read a size from.
    Ref<foundation::Data> broken = foundation::Data::Make("\x89PNG\r\n\x1a\n and then nothing", 25);
    for (foundation::Data* data : {wide.Get(), broken.Get()}) {
        Ref<kit::PasteboardItem> item = kit::PasteboardItem::Make();
        item->SetDataForType(data, kit::PasteboardTypePNG);
        kit::Pasteboard::General()->WriteItems({item});
        // Offered (it says it is a picture), but not taken.
        EXPECT_TRUE(delegate->canPaste());
        delegate->paste(nullptr);
        EXPECT_TRUE(document.imported.empty());
    }
    // A good picture after the two refusals shows that a refused paste does not stand in the way
    // of the next.
    Ref<foundation::Data> small = encoded(6, 5);
    Ref<kit::PasteboardItem> item = kit::PasteboardItem::Make();
    item->SetDataForType(small.Get(), kit::PasteboardTypePNG);
    kit::Pasteboard::General()->WriteItems({item});
    delegate->paste(nullptr);
    ASSERT_EQ(document.imported.size(), 1u);
    EXPECT_EQ(document.imported[0]->GetSize().width, 6);
}

// --- Others ---------------------------------------------------------------------------

TEST_F(PenolithAppDelegateTest, ThePressureItemFlipsTheDefaultAndRetitlesItself)
{
    MenuItem* pressure = Item("enablePressure:");
    // Validation sets the title read below. The default stores "disabled", so while it is off,
    // pressure is on and the item offers to disable it.
    EXPECT_TRUE(Validate("enablePressure:"));
    EXPECT_EQ(pressure->Title(), "Disable Stroke Pressure");
    delegate->enablePressure(pressure);
    EXPECT_TRUE(foundation::UserDefaults::Standard()->BoolForKey(PenolithPressureDisabledKey));
    // The action changes the title itself; no validation runs in between.
    EXPECT_EQ(pressure->Title(), "Enable Stroke Pressure");
    delegate->enablePressure(pressure);
    EXPECT_FALSE(foundation::UserDefaults::Standard()->BoolForKey(PenolithPressureDisabledKey));
    EXPECT_EQ(pressure->Title(), "Disable Stroke Pressure");
}

TEST_F(PenolithAppDelegateTest, ForwardingActionsReachTheViewControllerOnlyWhenThereIsOne)
{
    UseDocument();
    // The answer is negated and sent back, so true becomes "vc blending 0", and the tool
    // parameters are stored after it.
    document.answers["brushColorBlending"] = true;
    delegate->zoomIn(nullptr);
    delegate->resetZoomPosition(nullptr);
    delegate->togglePalettes(nullptr);
    delegate->enableColorMix(nullptr);
    // The text sent need not match the action's name: resetZoomPosition arrives as
    // "resetDrawFrame:" and togglePalettes as "togglePalette:".
    EXPECT_EQ(document.log, (std::vector<std::string>{"vc zoomIn", "vc resetDrawFrame:", "vc togglePalette:",
                                                      "vc blending 0", "vc storeCurrentToolParameters"}));
    document.viewController = false;
    // Emptied so that an entry made by the next two actions could not hide among the earlier ones.
    document.log.clear();
    delegate->zoomOut(nullptr);
    delegate->cut(nullptr);
    EXPECT_TRUE(document.log.empty());
    EXPECT_FALSE(delegate->hasPreviousToolSelected());
}

TEST_F(PenolithAppDelegateTest, TheContactLinkCarriesTheVersionAndRecordingNeedsNoCanvasMethod)
{
    // Spaces in the subject are written as %20, as a URL cannot hold them, and the version follows
    // the product text.
    EXPECT_EQ(PenolithAppDelegate_ContactMailURL("help@example.org", "0.1"),
              "mailto:help@example.org?subject=Penolith%20for%20Mac%200.1");
    std::vector<std::string> opened;
    kit::Workspace_SetOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ConsoleLogCapture log;
    delegate->helpOnline(nullptr); // no address set: logged, nothing opened
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains("PenolithHelpURL"));
    PenolithView::currentViewAfterCreate(true, false);
    delegate->record(nullptr);
    delegate->replay(nullptr);
}

TEST_F(PenolithAppDelegateTest, AHeldBackSaveShortcutReachesTheDocumentOnceAfterTheStroke)
{
    // The document answers the save action from the responder chain.
    struct Saver : foundation::Object {
        void Save(foundation::Object*) { ++saves; }
        int saves = 0;
    };
    Ref<PenolithApplication> application = PenolithApplication::make();
    application->install();
    kit::Application_SetDelegate(delegate.Get());
    kit::Application_SetMainMenu(menu.Get());
    // Static, because the member function of the local class below may use a static local but not
    // an automatic one. The method table ties the action name to Saver::Save.
    static const foundation::Class saverClass("Saver", foundation::Object::StaticClass(),
                                              {foundation::Method("saveDocument:", &Saver::Save)});
    // A second step is needed: the class description refers to Saver::Save, and GetClass refers to
    // the class description, so one struct could not hold both.
    struct ClassedSaver : Saver {
        const foundation::Class* GetClass() const override { return &saverClass; }
    };
    Ref<ClassedSaver> saver = foundation::MakeRef<ClassedSaver>();
    PenolithShellServices services;
    // Puts the saver ahead of the application among the responders, where the save action finds
    // it.
    services.respondersBeforeApplication = [&] {
        return std::vector<Ref<foundation::Object>>{foundation::RetainRef<foundation::Object>(saver.Get())};
    };
    PenolithShellServices_Set(services);

    // The button goes down and stays down, so a stroke is under way when the shortcut is pressed.
    // Half a second passes and the save is still held back.
    kit::Application_SendEvent(Mouse(kit::EventType::LeftMouseDown).Get());
    Press("s", Cmd);
    kit::RunLoop_RunFor(0.5);
    EXPECT_EQ(saver->saves, 0);
    kit::Application_SendEvent(Mouse(kit::EventType::LeftMouseUp).Get());
    // The save is delivered from the run loop after the button is up, and a count of exactly 1
    // rules out a second delivery.
    kit::RunLoop_RunFor(0.5);
    EXPECT_EQ(saver->saves, 1);
    // Undoes the install for the tests that follow. The checks above are EXPECT, not ASSERT, so a
    // failed one still gets here.
    application->uninstall();
}

TEST_F(PenolithAppDelegateTest, TheStylusPreferencesWindowOpensOnceAndClosesOnTheNextCall)
{
    int made = 0;
    PenolithShellServices services;
    // Counts the windows made. The third call raises the count to 2, so a closed window is not
    // kept for reuse.
    services.makeStylusPreferencesWindow = [&] {
        ++made;
        return foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 300, 200), kit::WindowStyleTitled, true);
    };
    PenolithShellServices_Set(services);
    delegate->stylusPreferences(nullptr);
    EXPECT_TRUE(delegate->isStylusPreferencesOpen());
    EXPECT_EQ(made, 1);
    delegate->stylusPreferences(nullptr); // the panel's close button
    EXPECT_FALSE(delegate->isStylusPreferencesOpen());
    delegate->stylusPreferences(nullptr);
    EXPECT_EQ(made, 2);
    // Closes the second window again, so none is left open when the test ends.
    delegate->stylusPreferences(nullptr);
}

TEST_F(PenolithAppDelegateTest, AnImportedPhotoGoesToTheViewControllerOnlyWhenThereIsOne)
{
    std::string png = WritePNG("photo.png");
    std::vector<kit::Window*> parents;
    Ref<kit::Window> documentWindow = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 300, 200), kit::WindowStyleTitled);
    PenolithShellServices services = document.Services();
    services.viewControllerWindow = [&] { return documentWindow.Get(); };
    std::string chosen = png;
    // Stands in for the open panel and answers at once, so the result can be checked right after
    // importPhoto. An empty path means cancelled, and then done is not called.
    services.runImageOpenPanel = [&](kit::Window* parent, std::function<void(const std::string&)> done) {
        parents.push_back(parent);
        if (!chosen.empty())
            done(chosen);
    };
    PenolithShellServices_Set(services);

    delegate->importPhoto(nullptr);
    ASSERT_EQ(document.imported.size(), 1u);
    EXPECT_EQ(parents.back(), documentWindow.Get());

    chosen = folder + "/not-an-image.png"; // a file that yields no image
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import reads it.
    std::ofstream(chosen) << "text";
    ConsoleLogCapture log;
    delegate->importPhoto(nullptr);
    EXPECT_EQ(document.imported.size(), 1u);

    chosen = png;
    // The window callback still returns a window, but without a view controller it is not used and
    // the panel gets a null parent.
    document.viewController = false; // the panel opens without a window; the image is not used
    delegate->importPhoto(nullptr);
    EXPECT_EQ(parents.back(), nullptr);
    EXPECT_EQ(document.imported.size(), 1u);
}

TEST_F(PenolithAppDelegateTest, BecomingActiveBringsAnOpenHelpPanelToTheFront)
{
    bool displayed = false;
    int fronted = 0;
    PenolithShellServices services;
    services.isHelpDisplayed = [&] { return displayed; };
    services.helpOrderFront = [&] { ++fronted; };
    PenolithShellServices_Set(services);
    delegate->applicationDidBecomeActive(nullptr);
    EXPECT_EQ(fronted, 0);
    displayed = true;
    delegate->applicationDidBecomeActive(nullptr);
    EXPECT_EQ(fronted, 1);
}

TEST_F(PenolithAppDelegateTest, TheOutsidePagesAreOfferedOnlyWhenTheBundleNamesTheirAddresses)
{
    // Kept to be put back at the end, since the resources directory is a setting of the whole
    // process.
    const std::string resources = foundation::Bundle_ResourcesDirectory();
    // Without addresses (the shipped bundle names none): disabled.
    foundation::Bundle_SetResourcesDirectory(folder);
    EXPECT_FALSE(Validate("helpOnline:"));
    EXPECT_FALSE(Validate("toolsInfo:"));
    EXPECT_FALSE(Validate("contactUs:"));

    // With them: enabled, and each opens its address on the desktop.
    {
        std::ofstream info(folder + "/Info.plist");
        info << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>PenolithHelpURL</key><string>https://example.org/help</string>"
                "<key>PenolithToolsURL</key><string>https://example.org/tools</string>"
                "<key>PenolithSupportMail</key><string>help@example.org</string>"
                "<key>CFBundleVersion</key><string>7</string></dict></plist>\n";
    }
    foundation::Bundle_SetResourcesDirectory(folder);
    EXPECT_TRUE(Validate("helpOnline:"));
    EXPECT_TRUE(Validate("toolsInfo:"));
    EXPECT_TRUE(Validate("contactUs:"));
    std::vector<std::string> opened;
    kit::Workspace_SetOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    delegate->helpOnline(nullptr);
    delegate->toolsInfo(nullptr);
    delegate->contactUs(nullptr);
    // Restored before the last comparison, and no ASSERT comes earlier, so a failed check cannot
    // leave the test folder in place.
    foundation::Bundle_SetResourcesDirectory(resources);
    // The order follows the three calls. The 7 at the end of the mail subject is the
    // CFBundleVersion from the property list.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/help", "https://example.org/tools",
                                                "mailto:help@example.org?subject=Penolith%20for%20Mac%207"}));
}
