/*
 * Checks what a document does around its modal sheets: saving, exporting, the question before
 * closing, page layout and printing. Responders answer the panels and alerts in place of a person,
 * and RunPending carries out the waiting sheet work, so results are checked after it. Palettes are
 * hidden while a sheet is up and return by their flags afterwards, unless the document is closing
 * or the group was hidden before. Saving goes straight to a native file, while a document tied to
 * a picture or PSD file gets a save panel.
 */
#include "PenolithDocumentTestSupport.h"

#include "foundation/Number.h"
#include "kit/ImageView.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

using foundation::Ref;
using P = PenolithDocumentPalette;

namespace {

// Counts whole lines that match exactly, for tests that care how often a call was made and not
// what else was logged.
size_t Count(const std::vector<std::string>& log, const std::string& line)
{
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

} // namespace

// Brings up a document with its windows and palettes, and a save panel that records what it was
// asked and then cancels.
class PenolithDocumentSheetsTest : public PenolithDocumentTest {
protected:
    void SetUp() override
    {
        PenolithDocumentTest::SetUp();
        // The native type has a factory that makes documents, while PNG has none. The export test
        // expects the two types in the order they are registered here.
        kit::DocumentController::Shared()->RegisterDocumentType(
            kit::DocumentType{"com.morvane.penolith", {"pnt"}, []() { return Ref<kit::Document>(PenolithDocument::make()); }});
        kit::DocumentController::Shared()->RegisterDocumentType(kit::DocumentType{"public.png", {"png"}, nullptr});
        // Looks up the document when a panel opens, so it can be installed before the document
        // exists. Tests that need another answer replace it.
        kit::SavePanel_SetResponder([this](kit::SavePanel* panel) {
            panelNames.push_back(panel->NameFieldStringValue());
            palettesDuringPanel = VisiblePalettes(document.Get());
            // An empty path means the panel was cancelled.
            return std::string();
        });
        document = MakeDocumentWithWindows();
        document->ShowWindows();
        // As the document window does when it comes up: hidden, then shown
        // by the flags.
        document->showPalettes(false);
        document->showPalettes(true);
        // The baseline the tests compare with once a sheet has ended.
        shownAtStart = VisiblePalettes(document.Get());
        log.clear();
    }

    Ref<PenolithDocument> document;
    std::vector<std::string> panelNames;
    // Differs from the empty list of hidden palettes, so a panel that never opened cannot pass for
    // one that opened with the palettes hidden.
    std::string palettesDuringPanel = "<no panel>";
    std::string shownAtStart;
};

// A document's file, type, format and layer count, and whether Save must then go through the
// panel.
struct SaveCase {
    const char* name;
    const char* path;     // the document's file
    const char* type;     // its type
    // In the cases below 0 goes with a native document, 1 with PNG, 2 with JPEG and 3 with PSD.
    int32_t loadedFormat;
    uint64_t layers;
    bool throughPanel;
};

class PenolithDocumentSaveRuleTest : public PenolithDocumentSheetsTest, public ::testing::WithParamInterface<SaveCase> {};

// Only a drawing whose file is a native form saves in place; a drawing read
// from (or saved as) an image or a PSD file never overwrites that file with
// Save: the panel asks where, proposing the native package.
TEST_P(PenolithDocumentSaveRuleTest, OnlyANativeFileIsSavedInPlaceEveryOtherAsksForAPackage)
{
    const SaveCase& c = GetParam();
    kit::Alert_SetResponder([](kit::Alert*) { return kit::AlertFirstButtonReturn; }); // a failed in-place save
    wrapper->configureNumberOfLayers(c.layers);
    document->SetFilePath(folder + "/" + c.path);
    document->SetFileType(c.type);
    document->setLoadedFormat(c.loadedFormat);
    // The document answers with its native type even after being given a picture type, so the
    // panel proposes a package.
    EXPECT_EQ(document->FileType(), "com.morvane.penolith");
    document->SaveDocument();
    RunPending();
    // Stops the test on a wrong count, so front() below is never called on an empty list.
    ASSERT_EQ(panelNames.size(), c.throughPanel ? 1u : 0u);
    if (c.throughPanel)
        EXPECT_EQ(panelNames.front(), "Harbour view.pnt");
}

// JpegOneLayer shows that having nothing to flatten does not permit saving in place. SavedAsPng
// was loaded as native, format 0, but its file is now a picture, so the loaded format alone cannot
// decide. In the panel cases the ending is swapped: "Harbour view.png" becomes "Harbour view.pnt".
INSTANTIATE_TEST_SUITE_P(
    Formats, PenolithDocumentSaveRuleTest,
    ::testing::Values(SaveCase{"PngTwoLayers", "Harbour view.png", "public.png", 1, 2, true},
                      SaveCase{"PngThreeLayers", "Harbour view.png", "public.png", 1, 3, true},
                      SaveCase{"JpegOneLayer", "Harbour view.jpg", "public.jpeg", 2, 1, true},
                      SaveCase{"Psd", "Harbour view.psd", "com.adobe.photoshop-image", 3, 1, true},
                      SaveCase{"SavedAsPng", "Harbour view.png", "public.png", 0, 6, true},
                      SaveCase{"Package", "Harbour view.pnt", "com.morvane.penolith", 0, 6, false}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// Writing back to the picture type is the person's choice in the panel, and
// one that flattens layers is warned of first; cancelling the warning
// leaves the source picture as it was.
TEST_F(PenolithDocumentSheetsTest, SavingADrawingBackAsAPictureWarnsThatItsLayersAreFlattened)
{
    std::string source = folder + "/Harbour view.png";
    {
        // A real file with known text is needed, as the test ends by reading it back.
        FILE* file = std::fopen(source.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("the source picture", file);
        std::fclose(file);
    }
    wrapper->configureNumberOfLayers(2);
    document->SetFilePath(source);
    document->SetFileType("public.png");
    document->setLoadedFormat(1);
    std::vector<std::string> offered;
    std::string selected;
    kit::SavePanel_SetResponder([&](kit::SavePanel* panel) {
        for (const kit::SavePanelFileType& type : panel->FileTypes())
            offered.push_back(type.type);
        selected = panel->SelectedFileType();
        // The panel still has the native type selected, so it is the .png ending of this path that
        // turns the save into a picture save.
        return source; // the person types the picture's own name
    });
    std::vector<std::string> warnings;
    kit::Alert_SetResponder([&](kit::Alert* alert) {
        warnings.push_back(alert->MessageText());
        // Button values count up from the first button, so this is the second one.
        return kit::AlertFirstButtonReturn + 1; // Cancel
    });
    // Starts as true, so the false expected below has to come from the completion.
    bool saved = true;
    document->SaveDocumentWithCompletion([&](kit::Document*, bool flag) { saved = flag; });
    RunPending();
    EXPECT_EQ(selected, "com.morvane.penolith");
    EXPECT_NE(std::find(offered.begin(), offered.end(), "public.png"), offered.end());
    EXPECT_EQ(warnings, (std::vector<std::string>{"Saving as PNG flattens the drawing's layers into one picture."}));
    EXPECT_FALSE(saved);
    std::ifstream kept(source);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the source picture");
}

// File > Export..., Page Setup and Print reach the document through the
// responder chain by their actions; Export... asks for a copy of any type and
// leaves the document's own file and type.
TEST_F(PenolithDocumentSheetsTest, TheFileMenuCommandsAreTheDocumentsOwn)
{
    // The menu finds its target by asking for these selectors, so the names must match the
    // actions, colon included.
    for (const char* action : {"exportDocument:", "runPageLayout:", "printDocument:"})
        EXPECT_TRUE(document->RespondsToSelector(action)) << action;
    std::string own = folder + "/Harbour view.pnt";
    document->SetFilePath(own);
    document->SetFileType("com.morvane.penolith");
    std::vector<std::string> offered;
    kit::SavePanel_SetResponder([&](kit::SavePanel* panel) {
        for (const kit::SavePanelFileType& type : panel->FileTypes())
            offered.push_back(type.type);
        return std::string();
    });
    document->PerformSelector("exportDocument:", nullptr);
    RunPending();
    // Nothing beyond the registered types is offered, with the native one first.
    EXPECT_EQ(offered, (std::vector<std::string>{"com.morvane.penolith", "public.png"}));
    EXPECT_EQ(document->FilePath(), own);
}

// Closing with unsaved changes leads to the same panel as Save, and cancelling that panel also
// cancels the closing.
TEST_F(PenolithDocumentSheetsTest, TheSaveBeforeClosingFollowsTheSameRule)
{
    wrapper->configureNumberOfLayers(3);
    document->SetFilePath(folder + "/Harbour view.png");
    document->setLoadedFormat(1);
    // Marks the document as changed; without a change there would be no question to answer.
    document->UpdateChangeCount(kit::DocumentChangeType::Done);
    kit::Alert_SetResponder([](kit::Alert*) { return kit::AlertFirstButtonReturn; }); // Save
    bool answered = true;
    document->CanCloseDocument([&](kit::Document*, bool shouldClose) { answered = shouldClose; });
    RunPending();
    EXPECT_EQ(panelNames, (std::vector<std::string>{"Harbour view.pnt"}));
    EXPECT_FALSE(answered); // the panel was cancelled
}

TEST_F(PenolithDocumentSheetsTest, ClosingHidesThePalettesForTheQuestionAndBringsThemBackOnlyWhenCancelled)
{
    ASSERT_EQ(shownAtStart, "colorPalette colorMixer brushTips layerPanel");
    document->UpdateChangeCount(kit::DocumentChangeType::Done);
    // The responder captures this by reference, so the same one gives the second answer further
    // down.
    long answer = kit::AlertSecondButtonReturn; // Cancel
    std::string duringQuestion = "<no question>";
    kit::Alert_SetResponder([&](kit::Alert*) {
        duringQuestion = VisiblePalettes(document.Get());
        return answer;
    });
    int calls = 0;
    bool shouldClose = true;
    document->CanCloseDocument([&](kit::Document*, bool flag) {
        shouldClose = flag;
        ++calls;
    });
    // True before any sheet has run: the document counts as busy from the request on, not from the
    // moment the question appears.
    EXPECT_TRUE(document->isModalSheetPending());
    RunPending();
    EXPECT_EQ(duringQuestion, "");
    // The caller must hear back once, also when the closing is cancelled.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shouldClose);
    EXPECT_EQ(VisiblePalettes(document.Get()), shownAtStart);
    EXPECT_FALSE(document->isModalSheetPending());
    // The temporary hiding wrote nothing.
    EXPECT_FALSE(foundation::UserDefaults::Standard()->DictionaryForKey(PenolithPalettesStateKey));

    // The change is still unsaved after the cancelled attempt, so the question comes again.
    answer = kit::AlertThirdButtonReturn; // Don't Save
    document->CanCloseDocument([&](kit::Document*, bool flag) { shouldClose = flag; });
    RunPending();
    EXPECT_TRUE(shouldClose);
    // The document is going away, so the palettes stay hidden instead of flashing up once more.
    EXPECT_EQ(VisiblePalettes(document.Get()), "");
}

// Two sheets follow each other here, the question and then the save panel, and the palettes must
// not return in between.
TEST_F(PenolithDocumentSheetsTest, TheQuestionAndItsSavePanelHideThePalettesOnceAndShowThemOnce)
{
    document->UpdateChangeCount(kit::DocumentChangeType::Done);
    kit::Alert_SetResponder([](kit::Alert*) { return kit::AlertFirstButtonReturn; }); // Save, then the panel
    bool shouldClose = true;
    document->CanCloseDocument([&](kit::Document*, bool flag) { shouldClose = flag; });
    RunPending();
    EXPECT_EQ(panelNames.size(), 1u);
    EXPECT_EQ(palettesDuringPanel, "");
    EXPECT_FALSE(shouldClose);
    // One hide and one show for the two sheets together; handling each sheet alone would log two
    // of each.
    EXPECT_EQ(Count(log, "colorPalette hideWindow"), 1u);
    EXPECT_EQ(Count(log, "colorPalette showWindow"), 1u);
    EXPECT_EQ(VisiblePalettes(document.Get()), shownAtStart);
}

TEST_F(PenolithDocumentSheetsTest, WithThePalettesHiddenASheetLeavesThemHidden)
{
    // Hides the group by the person's own choice, which the end of a sheet must not undo.
    document->togglePalettes();
    log.clear();
    document->SaveDocumentAs();
    RunPending();
    EXPECT_EQ(panelNames.size(), 1u);
    EXPECT_EQ(VisiblePalettes(document.Get()), "");
    // The sheet may not even try to hide or show a palette when the group is already hidden.
    EXPECT_TRUE(log.empty());
}

TEST_F(PenolithDocumentSheetsTest, PageLayoutAndPrintSheetsAreBracketedAndAnswerTheirCaller)
{
    // A marker that differs from the empty list, so a responder that was never called is noticed.
    std::string duringLayout = "<none>";
    kit::PageLayout_SetResponder([&](kit::PrintInfo*) {
        duringLayout = VisiblePalettes(document.Get());
        return true;
    });
    bool accepted = false;
    document->RunModalPageLayoutWithPrintInfo(document->GetPrintInfo(), [&](kit::Document*, bool flag) { accepted = flag; });
    RunPending();
    EXPECT_TRUE(accepted);
    EXPECT_EQ(duringLayout, "");
    EXPECT_EQ(VisiblePalettes(document.Get()), shownAtStart);

    // The print does not go through. The caller must still be answered once, and the palettes must
    // still return.
    kit::PrintOperation_SetResponder([](kit::PrintOperation*) { return false; });
    bool printed = true;
    int calls = 0;
    // Null settings and a null error are accepted: the operation is then made without extra
    // settings.
    document->RunModalPrintOperation(document->PrintOperationWithSettings(nullptr, nullptr).Get(),
                                     [&](kit::Document*, bool flag) {
                                         printed = flag;
                                         ++calls;
                                     });
    RunPending();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(printed);
    EXPECT_EQ(VisiblePalettes(document.Get()), shownAtStart);
}

TEST_F(PenolithDocumentSheetsTest, PrintingPutsTheFlatDrawingCentredAndFittedOnThePageWithoutMargins)
{
    // Three times as wide as high, so that on a portrait page the width sets the scale.
    document->setDocumentSize(kit::Size{3000, 1000});
    Ref<foundation::Dictionary> settings = foundation::Dictionary::Make();
    settings->SetObjectForKey(foundation::Number::MakeLongLong(2).Get(), "NSCopies");
    kit::Error error;
    Ref<kit::PrintOperation> operation = document->PrintOperationWithSettings(settings.Get(), &error);
    ASSERT_TRUE(operation);
    EXPECT_FALSE(error.IsSet());
    EXPECT_EQ(operation->GetView()->Frame().size.width, 3000);
    EXPECT_EQ(operation->GetView()->Frame().size.height, 1000);
    EXPECT_TRUE(foundation::Is<kit::ImageView>(operation->GetView()));
    kit::PrintInfo* info = operation->GetPrintInfo();
    // The caller's settings have to arrive in the operation's print info.
    EXPECT_TRUE(info->Settings()->ObjectForKey(std::string_view("NSCopies")));
    EXPECT_EQ(info->LeftMargin() + info->RightMargin() + info->TopMargin() + info->BottomMargin(), 0);
    EXPECT_EQ(operation->PanelOptions(), kit::PrintPanelShowsCopies | kit::PrintPanelShowsPageRange |
                                             kit::PrintPanelShowsPaperSize | kit::PrintPanelShowsOrientation |
                                             kit::PrintPanelShowsScaling);

    // A4 portrait: the full width, a third of it high, in the middle.
    kit::Rect placed = operation->PlacedRect();
    EXPECT_DOUBLE_EQ(placed.origin.x, 0);
    EXPECT_DOUBLE_EQ(placed.size.width, 595);
    // Compared with a tolerance, since a third of 595 has no exact binary value.
    EXPECT_NEAR(placed.size.height, 595.0 / 3, 1e-9);
    EXPECT_NEAR(placed.origin.y, (842 - 595.0 / 3) / 2, 1e-9);
}
