#include "PenolithDocumentTestSupport.h"

#include "foundation/Number.h"
#include "kit/ImageView.h"

#include <cmath>

using foundation::Ref;
using P = PenolithDocumentPalette;

namespace {

size_t Count(const std::vector<std::string>& log, const std::string& line)
{
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

} // namespace

class PenolithDocumentSheetsTest : public PenolithDocumentTest {
protected:
    void SetUp() override
    {
        PenolithDocumentTest::SetUp();
        kit::DocumentController::Shared()->RegisterDocumentType(
            kit::DocumentType{"com.morvane.penolith", {"pnt"}, []() { return Ref<kit::Document>(PenolithDocument::make()); }});
        kit::DocumentController::Shared()->RegisterDocumentType(kit::DocumentType{"public.png", {"png"}, nullptr});
        kit::SavePanel_SetResponder([this](kit::SavePanel* panel) {
            panelNames.push_back(panel->NameFieldStringValue());
            palettesDuringPanel = VisiblePalettes(document.Get());
            return std::string();
        });
        document = MakeDocumentWithWindows();
        document->ShowWindows();
        // As the document window does when it comes up: hidden, then shown
        // by the flags.
        document->showPalettes(false);
        document->showPalettes(true);
        shownAtStart = VisiblePalettes(document.Get());
        log.clear();
    }

    Ref<PenolithDocument> document;
    std::vector<std::string> panelNames;
    std::string palettesDuringPanel = "<no panel>";
    std::string shownAtStart;
};

struct SaveCase {
    const char* name;
    int32_t loadedFormat;
    uint64_t layers;
    bool throughPanel;
    const char* fileType;
};

class PenolithDocumentSaveRuleTest : public PenolithDocumentSheetsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PenolithDocumentSaveRuleTest, ADrawingThatOutgrewItsImageSavesThroughThePanelAsAPackage)
{
    const SaveCase& c = GetParam();
    kit::Alert_SetResponder([](kit::Alert*) { return kit::AlertFirstButtonReturn; }); // the failed in-place save
    wrapper->configureNumberOfLayers(c.layers);
    document->SetFilePath(folder + "/Harbour view.png");
    document->SetFileType("public.png");
    document->setLoadedFormat(c.loadedFormat);
    EXPECT_EQ(document->FileType(), c.fileType);
    document->SaveDocument();
    RunPending();
    ASSERT_EQ(panelNames.size(), c.throughPanel ? 1u : 0u);
    if (c.throughPanel)
        EXPECT_EQ(panelNames.front(), std::string("Harbour view.") + (c.fileType == std::string("public.png") ? "png" : "pnt"));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PenolithDocumentSaveRuleTest,
    ::testing::Values(SaveCase{"PngTwoLayers", 1, 2, false, "public.png"},
                      SaveCase{"PngThreeLayers", 1, 3, true, "com.morvane.penolith"},
                      SaveCase{"JpegOneLayer", 2, 1, false, "public.png"},
                      SaveCase{"JpegTwoLayers", 2, 2, true, "com.morvane.penolith"},
                      SaveCase{"Psd", 3, 1, true, "public.png"},
                      SaveCase{"PackageManyLayers", 0, 6, false, "public.png"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(PenolithDocumentSheetsTest, TheSaveBeforeClosingFollowsTheSameRule)
{
    wrapper->configureNumberOfLayers(3);
    document->SetFilePath(folder + "/Harbour view.png");
    document->setLoadedFormat(1);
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
    EXPECT_TRUE(document->isModalSheetPending());
    RunPending();
    EXPECT_EQ(duringQuestion, "");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shouldClose);
    EXPECT_EQ(VisiblePalettes(document.Get()), shownAtStart);
    EXPECT_FALSE(document->isModalSheetPending());
    // The temporary hiding wrote nothing.
    EXPECT_FALSE(foundation::UserDefaults::Standard()->DictionaryForKey(PenolithPalettesStateKey));

    answer = kit::AlertThirdButtonReturn; // Don't Save
    document->CanCloseDocument([&](kit::Document*, bool flag) { shouldClose = flag; });
    RunPending();
    EXPECT_TRUE(shouldClose);
    EXPECT_EQ(VisiblePalettes(document.Get()), "");
}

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
    EXPECT_EQ(Count(log, "colorPalette hideWindow"), 1u);
    EXPECT_EQ(Count(log, "colorPalette showWindow"), 1u);
    EXPECT_EQ(VisiblePalettes(document.Get()), shownAtStart);
}

TEST_F(PenolithDocumentSheetsTest, WithThePalettesHiddenASheetLeavesThemHidden)
{
    document->togglePalettes();
    log.clear();
    document->SaveDocumentAs();
    RunPending();
    EXPECT_EQ(panelNames.size(), 1u);
    EXPECT_EQ(VisiblePalettes(document.Get()), "");
    EXPECT_TRUE(log.empty());
}

TEST_F(PenolithDocumentSheetsTest, PageLayoutAndPrintSheetsAreBracketedAndAnswerTheirCaller)
{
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

    kit::PrintOperation_SetResponder([](kit::PrintOperation*) { return false; });
    bool printed = true;
    int calls = 0;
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
    EXPECT_TRUE(info->Settings()->ObjectForKey(std::string_view("NSCopies")));
    EXPECT_EQ(info->LeftMargin() + info->RightMargin() + info->TopMargin() + info->BottomMargin(), 0);
    EXPECT_EQ(operation->PanelOptions(), kit::PrintPanelShowsCopies | kit::PrintPanelShowsPageRange |
                                             kit::PrintPanelShowsPaperSize | kit::PrintPanelShowsOrientation |
                                             kit::PrintPanelShowsScaling);

    // A4 portrait: the full width, a third of it high, in the middle.
    kit::Rect placed = operation->PlacedRect();
    EXPECT_DOUBLE_EQ(placed.origin.x, 0);
    EXPECT_DOUBLE_EQ(placed.size.width, 595);
    EXPECT_NEAR(placed.size.height, 595.0 / 3, 1e-9);
    EXPECT_NEAR(placed.origin.y, (842 - 595.0 / 3) / 2, 1e-9);
}
