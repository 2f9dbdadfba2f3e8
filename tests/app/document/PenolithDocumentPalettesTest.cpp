/*
 * Checks how a document keeps, stores and applies the visibility of its palettes. A flag for the
 * whole group and hidden flags for single palettes are restored from one dictionary in the user
 * defaults. The setters and togglePalettes write that dictionary, while showPalettes changes the
 * group for the moment without storing it. The tests put a state in place before making the
 * document, drive it, then compare the stored dictionary, the visible windows and the calls the
 * palettes logged. Documents made without windows serve where flags and storage alone matter.
 */
#include "PenolithDocumentTestSupport.h"

#include "foundation/Number.h"
#include "foundation/String.h"

using foundation::Ref;
using P = PenolithDocumentPalette;

namespace {

// Reads the defaults anew on each call and gives a null reference when no dictionary is stored,
// which is how the tests tell that nothing was written.
Ref<foundation::Dictionary> StoredState()
{
    return foundation::UserDefaults::Standard()->DictionaryForKey(PenolithPalettesStateKey);
}

// The stored entry, or -1 when missing.
long long StoredEntry(const char* key)
{
    // The local reference keeps the dictionary, and so the number in it, alive until the value has
    // been read.
    Ref<foundation::Dictionary> state = StoredState();
    // A missing dictionary, a missing key and a value that is no number all end as -1, so a stored
    // 0 can be told from no entry.
    const auto* number = state ? foundation::As<foundation::Number>(state->ObjectForKey(std::string_view(key))) : nullptr;
    return number ? number->LongLongValue() : -1;
}

// Replaces the whole stored state with exactly these entries. An empty list still stores a
// dictionary, which a restore treats differently from having none.
void Store(std::vector<std::pair<const char*, Ref<foundation::Object>>> entries)
{
    Ref<foundation::Dictionary> state = foundation::Dictionary::Make();
    for (auto& [key, value] : entries)
        state->SetObjectForKey(value.Get(), key);
    foundation::UserDefaults::Standard()->SetObjectForKey(state.Get(), PenolithPalettesStateKey);
}

// Flags of single palettes are given as boolean numbers, while the group flag is given as an
// integer.
Ref<foundation::Object> Yes() { return foundation::Number::MakeBool(true); }
Ref<foundation::Object> No() { return foundation::Number::MakeBool(false); }

} // namespace

// One state of the defaults before the document is made, and the flags the document must then
// report.
struct RestoreCase {
    const char* name;
    // False leaves the defaults without a dictionary, which an empty list of entries alone could
    // not express.
    bool stored;
    std::vector<std::pair<const char*, Ref<foundation::Object>>> entries;
    // The inverse of the stored group flag: palettesHidden 1 restores as false here.
    bool visible;
    // brush tips, color mixer, color palette, layer panel, touch bar
    std::array<bool, 5> hidden;
};

class PenolithDocumentRestoreTest : public PenolithDocumentTest, public ::testing::WithParamInterface<RestoreCase> {};

// The state has to be in the defaults before MakeDocument, because the flags are checked right
// after it with no further call that could load them.
TEST_P(PenolithDocumentRestoreTest, FlagsComeFromTheStoredStateOrTheDefaults)
{
    const RestoreCase& c = GetParam();
    if (c.stored)
        Store(c.entries);
    Ref<PenolithDocument> document = MakeDocument();
    EXPECT_EQ(document->arePalettesVisible(), c.visible);
    EXPECT_EQ(document->areBrushTipsHidden(), c.hidden[0]);
    EXPECT_EQ(document->isColorMixerHidden(), c.hidden[1]);
    EXPECT_EQ(document->isColorPaletteHidden(), c.hidden[2]);
    EXPECT_EQ(document->isLayerPanelHidden(), c.hidden[3]);
    EXPECT_EQ(document->isTouchBarHidden(), c.hidden[4]);
    // Never shown after a restore, whatever was stored.
    EXPECT_TRUE(document->isSymmetryPaletteHidden());
    // The AllHidden case stores No for this palette and still expects true, so the stored entry
    // must not be taken over.
    EXPECT_TRUE(document->isBrushOrientationEditorHidden());
}

// Absent and EmptyDictionary differ in the touch bar alone: it is hidden when there is no
// dictionary, but a dictionary without its entry reads as not hidden, like a missing entry for the
// other palettes. In the last case "YES" and "1" count as true and "no" as false, so the group is
// hidden, the mixer is hidden and the layer panel is not.
INSTANTIATE_TEST_SUITE_P(
    States, PenolithDocumentRestoreTest,
    ::testing::Values(
        RestoreCase{"Absent", false, {}, true, {false, false, false, false, true}},
        RestoreCase{"EmptyDictionary", true, {}, true, {false, false, false, false, false}},
        RestoreCase{"AllHidden",
                    true,
                    {{"palettesHidden", foundation::Number::MakeLongLong(1)},
                     {"brushTipsHidden", Yes()},
                     {"colorMixerHidden", Yes()},
                     {"colorPaletteHidden", Yes()},
                     {"layerPanelHidden", Yes()},
                     {"touchBarHidden", Yes()},
                     {"brushOrientationEditorHidden", No()}},
                    false,
                    {true, true, true, true, true}},
        RestoreCase{"NoLayerPanelEntry",
                    true,
                    {{"palettesHidden", foundation::Number::MakeLongLong(0)}, {"touchBarHidden", No()}},
                    true,
                    {false, false, false, false, false}},
        RestoreCase{"StringsAsTheDefaultsReadThem",
                    true,
                    {{"palettesHidden", foundation::String::Make("YES")},
                     {"colorMixerHidden", foundation::String::Make("1")},
                     {"layerPanelHidden", foundation::String::Make("no")}},
                    false,
                    {false, true, false, false, false}}),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

// Starts from an empty store, so the toggle turns the visible group hidden and the dictionary
// holds what one write puts there.
TEST_F(PenolithDocumentTest, WritingStoresTheSevenEntriesWithTheGroupFlagAsAnInteger)
{
    Ref<PenolithDocument> document = MakeDocument();
    document->togglePalettes();
    Ref<foundation::Dictionary> state = StoredState();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->Count(), 7u);
    const auto* hidden = foundation::As<foundation::Number>(state->ObjectForKey(std::string_view("palettesHidden")));
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->LongLongValue(), 1);
    // Never set in this test: the 1 is the touch bar's default without a stored state, written
    // along with the rest.
    EXPECT_EQ(StoredEntry("touchBarHidden"), 1);
    EXPECT_EQ(StoredEntry("brushOrientationEditorHidden"), 1);
    EXPECT_EQ(StoredEntry("layerPanelHidden"), 0);
    // The symmetry flag is not one of the seven entries, so it cannot come back with the next
    // document.
    EXPECT_EQ(state->ObjectForKey(std::string_view("symmetryPaletteHidden")), nullptr);
    // Flushed to the file.
    auto reread = foundation::UserDefaults::Open(foundation::UserDefaults::Standard()->Path());
    // A second defaults object opened on the same path sees what reached the disk, not what the
    // shared one still holds in memory.
    EXPECT_TRUE(reread->DictionaryForKey(PenolithPalettesStateKey));
}

// The three values passed are the ones the flags already have by default, so each setter must stop
// before it writes or touches a window.
TEST_F(PenolithDocumentTest, SettingAFlagToItsValueWritesNothingAndMovesNoWindow)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->ShowWindows();
    std::string before = VisiblePalettes(document.Get());
    // Drops whatever showing the windows logged, leaving the last check to the three setters.
    log.clear();
    document->setLayerPanelHidden(false);
    document->setColorPaletteHidden(false);
    document->setSymmetryPaletteHidden(true);
    EXPECT_FALSE(StoredState());
    EXPECT_EQ(VisiblePalettes(document.Get()), before);
    EXPECT_TRUE(log.empty());
}

// While the group is visible a changed flag acts at once on the window as well as on the store.
TEST_F(PenolithDocumentTest, WhileVisibleASetterShowsOrHidesItsPaletteAndWrites)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->ShowWindows();
    log.clear();
    document->setColorPaletteHidden(true);
    EXPECT_FALSE(Visible(document.Get(), P::ColorPalette));
    EXPECT_EQ(StoredEntry("colorPaletteHidden"), 1);
    document->setColorPaletteHidden(false);
    EXPECT_TRUE(Visible(document.Get(), P::ColorPalette));
    EXPECT_EQ(log, (std::vector<std::string>{"colorPalette hideWindow", "colorPalette showWindow"}));

    log.clear();
    // Hiding the layer panel logs nothing, so the single line expected below comes from showing it
    // again.
    document->setLayerPanelHidden(true);
    document->setLayerPanelHidden(false); // shown, without rows: loaded
    EXPECT_EQ(log, (std::vector<std::string>{"layerPanel populateScrollView"}));
    // The touch bar is hidden by default, so this is a real change and has to bring up its window.
    document->setTouchBarHidden(false);
    EXPECT_TRUE(Visible(document.Get(), P::TouchBar));
}

// With the group hidden a setter records the flag for later. The window is left alone, and the
// next showPalettes applies the flag.
TEST_F(PenolithDocumentTest, HidingTheMixerWhileThePalettesAreHiddenOnlyWritesTheState)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->ShowWindows();
    document->showPalettes(false);
    document->paletteWindowController(P::ColorMixer)->GetWindow()->OrderFront(); // to see that nothing moves it
    document->setColorMixerHidden(true);
    EXPECT_TRUE(Visible(document.Get(), P::ColorMixer));
    EXPECT_EQ(StoredEntry("colorMixerHidden"), 1);
    // Puts the window back out of sight, so that the list below shows what showPalettes brings up
    // by itself.
    document->paletteWindowController(P::ColorMixer)->GetWindow()->OrderOut();
    document->showPalettes(true);
    // The mixer is missing from the usual four because its flag was set while the group was
    // hidden.
    EXPECT_EQ(VisiblePalettes(document.Get()), "colorPalette brushTips layerPanel");
}

TEST_F(PenolithDocumentTest, TemporaryHidingLeavesTheStoredStateAndToggleChangesIt)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->ShowWindows();
    document->showPalettes(false);
    EXPECT_FALSE(document->arePalettesVisible());
    document->showPalettes(true);
    // Neither the hiding nor the showing may have created a dictionary; the first toggle below
    // does.
    EXPECT_FALSE(StoredState());

    document->togglePalettes();
    EXPECT_EQ(StoredEntry("palettesHidden"), 1);
    EXPECT_EQ(VisiblePalettes(document.Get()), "");
    document->togglePalettes();
    EXPECT_EQ(StoredEntry("palettesHidden"), 0);
    EXPECT_EQ(VisiblePalettes(document.Get()), "colorPalette colorMixer brushTips layerPanel");
}

TEST_F(PenolithDocumentTest, HidingTheGroupHidesEveryPaletteAndShowingBringsBackOnlyThoseShown)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    // Opens each listed window directly, past the hidden flags, so that hiding the group is tested
    // on windows the flags would have kept closed.
    for (const PaletteStoryboardEntry& entry : PaletteStoryboardEntries())
        document->paletteWindowController(entry.palette)->ShowWindow();
    auto editor = foundation::MakeRef<kit::WindowController>(
        foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 10, 10), 0, true).Get());
    // An editor window hung on the brush tips palette has to leave and return together with that
    // palette.
    Palette(document.Get(), P::BrushTips)->editor = editor;
    editor->ShowWindow();
    log.clear();

    document->showPalettes(false);
    EXPECT_EQ(VisiblePalettes(document.Get()), "");
    EXPECT_FALSE(editor->GetWindow()->IsVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"colorPalette hideWindow"}));

    log.clear();
    document->showPalettes(true);
    // Fewer windows return than were opened above: showing goes by the flags, not by what was open
    // before the hiding.
    EXPECT_EQ(VisiblePalettes(document.Get()), "colorPalette colorMixer brushTips layerPanel");
    EXPECT_TRUE(editor->GetWindow()->IsVisible());
    // Shown, with the layer panel: its rows are loaded.
    EXPECT_EQ(log, (std::vector<std::string>{"colorPalette showWindow", "layerPanel populateScrollView"}));
}

TEST_F(PenolithDocumentTest, ShowingThePalettesRefreshesALoadedLayerPanelAndKeepsTheHelpAndModalWindowsOnTop)
{
    int helpFronts = 0;
    PenolithDocumentServices_Shared().isHelpDisplayed = []() { return true; };
    // Counts how often the help window is brought forward. The counter is a local captured by
    // reference, so the hook is valid during this test alone.
    PenolithDocumentServices_Shared().orderHelpFront = [&helpFronts]() { ++helpFronts; };
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    // A panel that has rows counts as loaded, so showing it refreshes the thumbnails instead of
    // filling the scroll view.
    Palette(document.Get(), P::LayerPanel)->rows = 2;
    document->showPalettes(true);
    EXPECT_EQ(helpFronts, 1);
    EXPECT_EQ(log.back(), "layerPanel refreshThumbnails");

    // Hidden window: nothing to refresh.
    log.clear();
    // Hides the window without touching the flag, which shows that the refresh goes by what is on
    // screen.
    document->paletteWindowController(P::LayerPanel)->GetWindow()->OrderOut();
    document->refreshLayerPaletteThumbnails();
    EXPECT_TRUE(log.empty());
}

TEST_F(PenolithDocumentTest, TheOrientationEditorIsNeverShown)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    // Starts with the window out of sight, so if it were visible at the end, one of the three
    // calls below would have put it there.
    document->paletteWindowController(P::BrushOrientationEditor)->GetWindow()->OrderOut();
    document->setBrushOrientationEditorHidden(false);
    document->showPalettes(true);
    document->ShowWindows();
    EXPECT_TRUE(document->isBrushOrientationEditorHidden());
    EXPECT_FALSE(Visible(document.Get(), P::BrushOrientationEditor));
}

// Comparing the whole log fixes the order and also that each palette is told once. The windows
// were not shown first, and the touch bar and symmetry palettes are included although hidden by
// default.
TEST_F(PenolithDocumentTest, PlacementCommandsGoToEveryPaletteInTheirOrder)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->addPalettesInCurrentScreen();
    EXPECT_EQ(log, (std::vector<std::string>{"brushTips addPaletteInCurrentScreen", "colorMixer addPaletteInCurrentScreen",
                                             "colorPalette addPaletteInCurrentScreen",
                                             "layerPanel addPaletteInCurrentScreen", "touchBar addPaletteInCurrentScreen",
                                             "orientation addPaletteInCurrentScreen",
                                             "symmetry addPaletteInCurrentScreen"}));
    log.clear();
    document->resetPalettes();
    EXPECT_EQ(log, (std::vector<std::string>{"brushTips resetPalettePosition", "colorMixer resetPalettePosition",
                                             "colorPalette resetPalettePosition", "layerPanel resetPalettePosition",
                                             "touchBar resetPalettePosition", "orientation resetPalettePosition",
                                             "symmetry resetPalettePosition"}));
}

TEST_F(PenolithDocumentTest, TheSymmetryPaletteShowsAndHidesWithItsFlagUnstored)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->paletteWindowController(P::SymmetryPicker)->GetWindow()->OrderOut();
    document->showSymmetryPalette(true);
    EXPECT_TRUE(Visible(document.Get(), P::SymmetryPicker));
    EXPECT_FALSE(document->isSymmetryPaletteHidden());
    document->showSymmetryPalette(false);
    EXPECT_FALSE(Visible(document.Get(), P::SymmetryPicker));
    EXPECT_TRUE(document->isSymmetryPaletteHidden());
    // Reading through the result needs a stored dictionary, so showing or hiding this palette does
    // write the state, just without an entry for its own flag.
    EXPECT_EQ(StoredState()->ObjectForKey(std::string_view("symmetryPaletteHidden")), nullptr);
}

TEST_F(PenolithDocumentTest, DeveloperPanelsAreAbsentAndReadAsHidden)
{
    Ref<PenolithDocument> document = MakeDocument();
    EXPECT_TRUE(document->isBrushDebugSettingsEditorHidden());
    // Without a panel there is nothing to show, so the flag still reads as hidden after this call.
    document->setBrushDebugSettingsEditorHidden(false);
    EXPECT_TRUE(document->isBrushDebugSettingsEditorHidden());
    EXPECT_TRUE(StoredState()); // written all the same

    // Once a controller is set, the same kind of flag follows the setter in both directions.
    auto panel = foundation::MakeRef<kit::WindowController>(
        foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 10, 10), 0, true).Get());
    document->setTextureDebugViewController(panel.Get());
    document->setTextureDebugViewControllerHidden(false);
    EXPECT_FALSE(document->isTextureDebugViewControllerHidden());
    document->setTextureDebugViewControllerHidden(true);
    EXPECT_TRUE(document->isTextureDebugViewControllerHidden());
}

TEST_F(PenolithDocumentTest, TheCurrentLayersThumbnailIsRefreshedThroughThePanel)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    wrapper->configureNumberOfLayers(3);
    // The index of the current layer doubles as the row asked for: with 3 layers and index 2, the
    // panel needs at least 3 rows.
    wrapper->setCurrentLayerIndex(2);
    EXPECT_FALSE(document->refreshThumbnailForCurrentLayer()); // no row 2 yet
    Palette(document.Get(), P::LayerPanel)->rows = 3;
    EXPECT_TRUE(document->refreshThumbnailForCurrentLayer());
    // Two equal lines: the refused request reached the panel too, and the panel's answer became
    // the document's.
    EXPECT_EQ(log, (std::vector<std::string>{"layerPanel refreshThumbnailAtIndex 2", "layerPanel refreshThumbnailAtIndex 2"}));

    // Without a panel the document answers as for a missing row.
    Ref<PenolithDocument> bare = MakeDocument();
    EXPECT_FALSE(bare->refreshThumbnailForCurrentLayer());
}
