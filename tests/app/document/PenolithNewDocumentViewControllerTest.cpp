// The new-document sheet's content without a display: the presets and the
// custom size, what the user defaults remember between runs, the size
// fields and their formatter, the paper and the paper colour.
#include "NewDocumentSheetTestSupport.h"

#include "documents/document/PenolithNewDocumentSizes.h"
#include "shell/PenolithDataMenuItem.h"

#include "support/ConsoleLogCapture.h"

#include "foundation/UserDefaults.h"

namespace {

// The nib's items (see PenolithNewDocumentSheetNib.cpp).
constexpr long FullScreenItem = 0;
// These are positions in the presets menu, which are also what the user defaults store as the
// selected size.
constexpr long HDItem = 1;
constexpr long SquareItem = 2;
constexpr long A4Item = 3;
constexpr long A5Item = 4; // not in the test list
// The last of the sheet's seven items, so 7 is the first index that matches nothing.
constexpr long CustomItem = 6;

// Picks as a user does, so the button's action runs and the size follows.
void Pick(kit::PopUpButton* button, long index) { button->PickItemAtIndex(index); }

// Types and then commits, as leaving the field would. The assertions return from this helper only,
// which is why it has to return void and why the calling test carries on after a failure here.
void Type(kit::TextField* field, const std::string& text)
{
    ASSERT_TRUE(field->TypeText(text));
    ASSERT_TRUE(field->CommitEditing());
}

} // namespace

TEST_F(NewDocumentSheetTest, WithNoStoredDefaultsTheFirstPresetAndTheThirdPaperAreSelected)
{
    PenolithNewDocumentViewController* sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->presetsPopupButton->IndexOfSelectedItem(), FullScreenItem);
    // With nothing stored the paper starts at the third item, not the first; a stored index that
    // matches no paper gives the first one instead.
    EXPECT_EQ(sheet->papersPopupButton->IndexOfSelectedItem(), 2);
    EXPECT_EQ(sheet->documentPaperName(), "Paper 07");
    // Full Screen is the 1440 x 900 screen at scale 2, not the list's 640 x 480.
    EXPECT_SIZE(sheet->documentSize(), 2880, 1800);
    EXPECT_EQ(sheet->widthField->StringValue(), "2880");
    EXPECT_EQ(sheet->heightField->StringValue(), "1800");
    EXPECT_FALSE(sheet->isCustomSize());
    EXPECT_TRUE(kit::Color_Equal(sheet->documentColor(), kit::Color_MakeWhite(1.0)));
    // The controller is the sheet's content controller, and the sheet the
    // formatter's window.
    ASSERT_TRUE(Sheet());
    EXPECT_EQ(Sheet()->ContentViewController(), sheet);
    // The formatter needs to know this window to put its range alert on it.
    EXPECT_EQ(PenolithNumberFormatter_SheetWindow(), Sheet());
}

TEST_F(NewDocumentSheetTest, TheCustomSizeComesBackAfterVisitingAnotherPreset)
{
    PenolithNewDocumentViewController* sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    // Custom starts from the list's own 2000 x 1500, as no custom size has been stored yet.
    Pick(sheet->presetsPopupButton.Get(), CustomItem);
    EXPECT_TRUE(sheet->isCustomSize());
    EXPECT_SIZE(sheet->documentSize(), 2000, 1500);
    Type(sheet->widthField.Get(), "3000");
    Type(sheet->heightField.Get(), "2000");
    // Leaving Custom is the moment when the typed 3000 x 2000 is kept. A4 then overwrites both
    // fields, so the size that returns below cannot have been read from them.
    Pick(sheet->presetsPopupButton.Get(), A4Item);
    EXPECT_FALSE(sheet->isCustomSize());
    EXPECT_SIZE(sheet->documentSize(), 2480, 3508);
    Pick(sheet->presetsPopupButton.Get(), CustomItem);
    EXPECT_SIZE(sheet->documentSize(), 3000, 2000);
}

TEST_F(NewDocumentSheetTest, ClosingOnCustomRemembersTheTypedSizeForTheNextRun)
{
    PenolithNewDocumentViewController* sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    Pick(sheet->presetsPopupButton.Get(), CustomItem);
    Type(sheet->widthField.Get(), "1234");
    Type(sheet->heightField.Get(), "567");
    Pick(sheet->papersPopupButton.Get(), 1);
    // Closing the sheet writes the selection, the custom size and the paper to the user defaults.
    // The LoadSheet after it plays the next run and reads them back.
    ShowAndClose();

    sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->presetsPopupButton->IndexOfSelectedItem(), CustomItem);
    EXPECT_TRUE(sheet->isCustomSize());
    EXPECT_SIZE(sheet->documentSize(), 1234, 567);
    EXPECT_EQ(sheet->documentPaperName(), "finegrain");
}

TEST_F(NewDocumentSheetTest, TypingOnAFixedPresetSwitchesToCustomFromThePresetsSize)
{
    PenolithNewDocumentViewController* sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    Pick(sheet->presetsPopupButton.Get(), SquareItem);
    // Typed without a commit: the first keystroke already moves the selection to Custom, but the
    // size stays that of the square preset.
    ASSERT_TRUE(sheet->widthField->TypeText("1"));
    EXPECT_EQ(sheet->presetsPopupButton->IndexOfSelectedItem(), CustomItem);
    EXPECT_TRUE(sheet->isCustomSize());
    EXPECT_SIZE(sheet->documentSize(), 2048, 2048); // nothing committed yet
    // TypeText replaces the field's whole text. Added to the earlier "1" it would read 11000 and
    // be cut to the upper bound of 8192.
    ASSERT_TRUE(sheet->widthField->TypeText("1000"));
    ASSERT_TRUE(sheet->widthField->CommitEditing());
    // The height is still the square's 2048 and not the remembered 1500, because the switch to
    // Custom starts from the size shown.
    EXPECT_SIZE(sheet->documentSize(), 1000, 2048);
    // Leaving custom remembers what is shown, as custom.
    Pick(sheet->presetsPopupButton.Get(), HDItem);
    Pick(sheet->presetsPopupButton.Get(), CustomItem);
    EXPECT_SIZE(sheet->documentSize(), 1000, 2048);
}

TEST_F(NewDocumentSheetTest, SwapOnAFixedPresetIsUsedButNotRememberedAsCustom)
{
    PenolithNewDocumentViewController* sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    Pick(sheet->presetsPopupButton.Get(), A4Item);
    // Swapping turns 2480 x 3508 into 3508 x 2480 and updates the fields, yet A4 stays selected,
    // unlike after typing.
    sheet->swapButtonPressed();
    EXPECT_SIZE(sheet->documentSize(), 3508, 2480);
    EXPECT_EQ(sheet->presetsPopupButton->IndexOfSelectedItem(), A4Item);
    EXPECT_FALSE(sheet->isCustomSize());
    EXPECT_EQ(sheet->widthField->StringValue(), "3508");
    ShowAndClose();

    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    // The index of A4 is stored, but the custom size keeps the list's 2000 x 1500. The next run
    // therefore shows A4 upright again and the swap is lost.
    EXPECT_EQ(defaults->IntegerForKey("USER_DEFAULTS_SELECTED_SIZE_INDEX_KEY"), A4Item);
    EXPECT_EQ(defaults->IntegerForKey("USER_DEFAULTS_CUSTOM_WIDTH_INDEX_KEY"), 2000);
    EXPECT_EQ(defaults->IntegerForKey("USER_DEFAULTS_CUSTOM_HEIGHT_INDEX_KEY"), 1500);
    sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    EXPECT_SIZE(sheet->documentSize(), 2480, 3508);
}

TEST_F(NewDocumentSheetTest, StoredValuesThatMatchNothingLeaveNoSizeAndTheFirstPaper)
{
    struct Case {
        long long sizeIndex;
        long long paperIndex;
    };
    // The indexes just past the end (sizes run from 0 to 6, papers from 0 to 2), a negative pair,
    // and one far out of range.
    for (Case c : {Case{7, 3}, Case{-1, -1}, Case{1000000, 99}}) {
        SCOPED_TRACE(c.sizeIndex);
        // The sheet reads the defaults while it loads, so they must be set before LoadSheet.
        foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
        defaults->SetIntegerForKey(c.sizeIndex, "USER_DEFAULTS_SELECTED_SIZE_INDEX_KEY");
        defaults->SetIntegerForKey(c.paperIndex, "USER_DEFAULTS_SELECTED_PAPER_INDEX_KEY");
        PenolithNewDocumentViewController* sheet = LoadSheet();
        ASSERT_TRUE(sheet);
        // An unknown size index selects nothing and leaves 0 x 0 rather than falling back to a
        // preset, while the paper does fall back to its first item.
        EXPECT_SIZE(sheet->documentSize(), 0, 0);
        EXPECT_EQ(sheet->presetsPopupButton->IndexOfSelectedItem(), -1);
        EXPECT_EQ(sheet->documentPaperName(), "Plain");
    }
}

TEST_F(NewDocumentSheetTest, RememberedCustomDimensionsReplaceTheListsOnlyWhenNotZero)
{
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    defaults->SetIntegerForKey(CustomItem, "USER_DEFAULTS_SELECTED_SIZE_INDEX_KEY");
    // Width and height are judged separately: the zero width gives way to the list's 2000 while
    // the stored height of 777 is used.
    defaults->SetIntegerForKey(0, "USER_DEFAULTS_CUSTOM_WIDTH_INDEX_KEY");
    defaults->SetIntegerForKey(777, "USER_DEFAULTS_CUSTOM_HEIGHT_INDEX_KEY");
    PenolithNewDocumentViewController* sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    EXPECT_SIZE(sheet->documentSize(), 2000, 777);
    // A negative width is treated like zero. The height is still 777 because the sheet was not
    // closed in between and nothing was written back.
    defaults->SetIntegerForKey(-40, "USER_DEFAULTS_CUSTOM_WIDTH_INDEX_KEY");
    sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    EXPECT_SIZE(sheet->documentSize(), 2000, 777);
}

TEST_F(NewDocumentSheetTest, APresetMissingFromTheListKeepsTheSizeShown)
{
    PenolithNewDocumentViewController* sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    // HD is picked first so that there is a known size, 1920 x 1080, for the failed pick to keep.
    Pick(sheet->presetsPopupButton.Get(), HDItem);
    // Starts after the HD pick, so the lines found below belong to A5.
    ConsoleLogCapture log;
    Pick(sheet->presetsPopupButton.Get(), A5Item);
    EXPECT_SIZE(sheet->documentSize(), 1920, 1080);
    EXPECT_TRUE(log.Contains("-[PenolithNewDocumentViewController presetButtonClicked:] : selected item = A5"));
    EXPECT_TRUE(log.Contains("no size preset \"A5\""));
}

TEST_F(NewDocumentSheetTest, AnOutOfRangeSizeBecomesTheBoundAndTheSheetWaitsForTheAlert)
{
    struct Case {
        const char* typed;
        double width;
    };
    // The bounds are 16 and 8192. Text without a number counts as too small, a number too long for
    // an integer still ends at the upper bound, and "1200px" keeps its leading 1200 but raises the
    // alert all the same.
    for (Case c : {Case{"5", 16}, Case{"-300", 16}, Case{"99999", 8192}, Case{"abc", 16},
                   Case{"99999999999999999999999", 8192}, Case{"1200px", 1200}}) {
        SCOPED_TRACE(c.typed);
        alerts.clear();
        PenolithNewDocumentViewController* sheet = LoadSheet();
        ASSERT_TRUE(sheet);
        Pick(sheet->presetsPopupButton.Get(), CustomItem);
        ASSERT_TRUE(sheet->widthField->TypeText(c.typed));
        // Typing alone does not hold the sheet back; the check happens on commit.
        EXPECT_TRUE(PenolithNewDocumentViewController::canDismiss());
        sheet->commitEditing(); // as the sheet's buttons do before they act
        EXPECT_SIZE(sheet->documentSize(), c.width, 1500);
        EXPECT_EQ(sheet->widthField->StringValue(), std::to_string(static_cast<long long>(c.width)));
        // From the commit until the alert is dismissed the sheet may not close, so the user sees
        // the corrected size before a document is made with it. The field has already been
        // rewritten to the bound.
        EXPECT_FALSE(PenolithNewDocumentViewController::canDismiss());
        DismissAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_FALSE(alerts[0].empty());
        EXPECT_TRUE(PenolithNewDocumentViewController::canDismiss());
    }
}

TEST_F(NewDocumentSheetTest, AnAcceptedPickerColourPaintsTheButtonAndIsTheDocumentsColour)
{
    PenolithNewDocumentViewController* sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    sheet->colorPickerButtonClicked();
    ASSERT_TRUE(sheet->colorPickerWindowController());
    // The picker is reached through a static accessor, as just one can be open at a time; that is
    // also what makes the second click below do nothing.
    PenolithColorPickerViewController* picker = PenolithColorPickerViewController::currentColorPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->delegate(), sheet);
    EXPECT_TRUE(kit::Color_Equal(picker->baseColor(), kit::Color_MakeWhite(1.0)));

    // Another picker open: the button does nothing.
    foundation::Ref<kit::WindowController> first = foundation::RetainRef(sheet->colorPickerWindowController());
    sheet->colorPickerButtonClicked();
    EXPECT_EQ(sheet->colorPickerWindowController(), first.Get());

    // Live changes are not taken; OK is.
    kit::Color beige = kit::Color_MakeSRGB(0.96, 0.93, 0.85);
    // Calls the live update by hand with red; the document colour must remain white until the
    // picker is accepted.
    sheet->colorPickerUpdatedWithColor(picker, kit::Color_MakeSRGB(1, 0, 0));
    EXPECT_TRUE(kit::Color_Equal(sheet->documentColor(), kit::Color_MakeWhite(1.0)));
    picker->setupWithColor(beige);
    picker->accept();
    // One 8-bit step is allowed: 0.96 * 255 = 244.8, so a channel held as a byte comes back as 245
    // / 255.
    EXPECT_NEAR(sheet->documentColor().red, beige.red, 1.0 / 255);
    EXPECT_NEAR(sheet->documentColor().green, beige.green, 1.0 / 255);
    EXPECT_NEAR(sheet->documentColor().blue, beige.blue, 1.0 / 255);
    EXPECT_TRUE(kit::Color_Equal(sheet->colorPickerButton->BackgroundColor(), sheet->documentColor()));
    // Accepting also lets go of the window controller, so a later click can open a new picker.
    EXPECT_EQ(sheet->colorPickerWindowController(), nullptr);
}

TEST_F(NewDocumentSheetTest, APlainPaperItemGivesItsTitle)
{
    PenolithNewDocumentViewController* sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    // Lands at index 3, after the sheet's three papers. It carries no data, so the name has to
    // come from its title.
    sheet->papersPopupButton->AddItemWithTitle("Paper 07");
    sheet->papersPopupButton->SelectItemAtIndex(3);
    EXPECT_EQ(sheet->documentPaperName(), "Paper 07");
    // A data item whose data is empty gives its title too.
    sheet->papersPopupButton->AddItem(PenolithDataMenuItem::make("Fine Grain", {}, {}).Get());
    sheet->papersPopupButton->SelectItemAtIndex(4);
    EXPECT_EQ(sheet->documentPaperName(), "Fine Grain");
    // A plain item in the presets is no preset: picking it changes nothing.
    sheet->presetsPopupButton->AddItemWithTitle("Separator");
    // The added item follows the seven presets at index 7. Having no key to look up, it leaves the
    // Full Screen size in place.
    sheet->presetsPopupButton->PickItemAtIndex(7);
    EXPECT_SIZE(sheet->documentSize(), 2880, 1800);
}

TEST_F(NewDocumentSheetTest, EveryPresetItemOfTheSheetHasASizeInTheBundleList)
{
    // With no test list set, the sheet loads the list that is shipped, so a preset item without an
    // entry there makes this test fail.
    presetList.clear(); // the bundle's
    PenolithNewDocumentViewController* sheet = LoadSheet();
    ASSERT_TRUE(sheet);
    PenolithNewDocumentSizes bundled = PenolithNewDocumentSizes_Read(PenolithNewDocumentSizes_BundlePath());
    for (const foundation::Ref<kit::MenuItem>& item : sheet->presetsPopupButton->GetMenu()->Items()) {
        SCOPED_TRACE(item->Title());
        // Gives null for a plain menu item, so the assertion also demands that every item in the
        // presets menu carries a key.
        const PenolithDataMenuItem* preset = foundation::As<PenolithDataMenuItem>(item.Get());
        ASSERT_TRUE(preset);
        // The look-up uses the item's data and not its title, so a title can change without
        // touching the list.
        std::optional<PenolithPixelSize> size = bundled.SizeForKey(preset->data());
        ASSERT_TRUE(size);
        EXPECT_GT(size->width, 0u);
        EXPECT_GT(size->height, 0u);
    }
    // The same key as in the size list; if the two differed, choosing Custom would find no size.
    EXPECT_EQ(foundation::As<PenolithDataMenuItem>(sheet->customSizeMenuItem.Get())->data(), "custom");
}
