// The export commands with their save panels answered by a responder, over
// the recording fake engine, in the run loop's virtual time.
#include "documents/document/PenolithExportCommands.h"

#include "DocumentTestSupport.h"
#include "app/documents/PackageTestFolder.h"

#include "foundation/MutableData.h"
#include "kit/Alert.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"
#include "kit/SavePanel.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Stands in for the user: each save panel is answered with `savePath`, each alert with its first
// button, and what the commands asked for lands in the lists that the tests compare. Set
// `savePath` before a command runs, then call Settle so that the delayed work happens.
class ExportCommands : public DocumentEngineTest {
protected:
    void SetUp() override
    {
        DocumentEngineTest::SetUp();
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(100.0);
        // The panel is recorded as it stands at the moment it is answered, so name and types are
        // checked as the user would have seen them.
        kit::SavePanel_SetResponder([this](kit::SavePanel* panel) {
            proposed.push_back(panel->NameFieldStringValue());
            allowed.push_back(panel->AllowedFileTypes());
            // True only if the panel both offers the extension choice and leaves the extension
            // showing; either one missing gives false.
            extensionShown.push_back(panel->CanSelectHiddenExtension() && !panel->IsExtensionHidden());
            return savePath;
        });
        kit::Alert_SetResponder([this](kit::Alert* alert) {
            alerts.push_back(alert->MessageText());
            return kit::AlertFirstButtonReturn;
        });
        document.host.displayName = [] { return std::string("Harbour view.pnt"); };
        document.host.arePalettesVisible = [this] { return palettesVisible; };
        document.host.showPalettes = [this](bool show) {
            palettesVisible = show;
            steps.push_back(show ? "show palettes" : "hide palettes");
        };
        // The width has a fraction on purpose: 8.9 x 6 must come out as an image of 8 x 6 pixels,
        // which the JPEG read back below confirms.
        document.source = [this] { return PenolithDocumentDataSource{&canvas, wrapper.Get(), {8.9, 6}}; };
        // Logs its own step, so the PSD data can be seen to be fetched after the palettes are
        // hidden and before they return.
        document.psdData = [this] {
            steps.push_back("psd data");
            return foundation::Data::Make("8BPS", 4);
        };
        // The second layer's values reappear in its exported file name: 1 as Multiply, 35.5
        // rounded to 36, true as Hidden.
        SetLayers({{}, {1, 35.5, true}});
    }
    void TearDown() override
    {
        // Both responders capture this fixture, so they must be gone before it is destroyed. The
        // run loop and the clock are shared too and would carry over into the next test.
        kit::SavePanel_SetResponder(nullptr);
        kit::Alert_SetResponder(nullptr);
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        DocumentEngineTest::TearDown();
    }
    // Runs one second of virtual time, enough for a command's delayed steps to finish without a
    // real wait.
    void Settle() { kit::RunLoop_RunFor(1.0); }

    PackageTestFolder folder;
    PenolithExportDocument document;
    bool palettesVisible = true;
    std::string savePath;
    Lines proposed, steps, alerts;
    std::vector<std::vector<std::string>> allowed;
    std::vector<bool> extensionShown;
};

} // namespace

TEST_F(ExportCommands, EachCommandProposesItsNameAndTypes)
{
    PenolithExportCommands_ExportToJPG(document);
    PenolithExportCommands_ExportToPNG(document);
    PenolithExportCommands_ExportToPSD(document);
    PenolithExportCommands_ExportLayers(document);
    Settle();
    EXPECT_EQ(proposed, (Lines{"Harbour view.jpg", "Harbour view.png", "Harbour view.psd", "Harbour view"}));
    EXPECT_EQ(allowed, (std::vector<std::vector<std::string>>{{"jpg", "jpeg"}, {"png"}, {"psd"}, {}}));
    // The layer export names a folder, so it has no file types and no extension to show.
    EXPECT_EQ(extensionShown, (std::vector<bool>{true, true, true, false}));
    // Cancelled every time: nothing written, the palettes back each time.
    EXPECT_TRUE(PackageTestFolder_Entries(folder.Path()).empty());
    EXPECT_TRUE(palettesVisible);
}

TEST_F(ExportCommands, ConfirmedExportsWriteTheirFiles)
{
    struct Case {
        void (*command)(const PenolithExportDocument&);
        const char* name;
        std::string signature;
    } cases[] = {
        {PenolithExportCommands_ExportToJPG, "a.jpg", std::string("\xff\xd8", 2)},
        {PenolithExportCommands_ExportToPNG, "a.png", std::string("\x89PNG", 4)},
        {PenolithExportCommands_ExportToPSD, "a.psd", "8BPS"},
    };
    // The signatures are compared as leading bytes only. For the PSD they are the four bytes that
    // `psdData` returned, which proves that the hook's data reached the file.
    for (const Case& c : cases) {
        savePath = folder / c.name;
        steps.clear();
        c.command(document);
        // Checked before Settle: the palettes go away within the command itself, while the file is
        // written later in the run loop.
        EXPECT_FALSE(palettesVisible) << c.name;
        Settle();
        foundation::Ref<foundation::Data> bytes = foundation::Data::MakeWithContentsOfFile(savePath.c_str());
        ASSERT_TRUE(bytes) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->Bytes()), c.signature.size()), c.signature);
        // Only the first and last steps are compared, because the PSD export has "psd data"
        // between them and the others do not.
        EXPECT_EQ(steps.front(), "hide palettes");
        EXPECT_EQ(steps.back(), "show palettes");
    }
    foundation::Ref<kit::Image> jpeg = kit::Image::MakeFromFile(folder / "a.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->Pixels().width(), 8);
    EXPECT_EQ(jpeg->Pixels().height(), 6);
}

TEST_F(ExportCommands, TheLayerFolderHasOneFilePerLayer)
{
    savePath = folder / "Layers";
    PenolithExportCommands_ExportLayers(document);
    Settle();
    // A name is built from layer index, blend mode, rounded opacity and visibility, so the default
    // layer reads 0, Normal, 100, Visible.
    EXPECT_EQ(PackageTestFolder_Entries(savePath),
              (Lines{"Layer~0.Normal.100.Visible.png", "Layer~1.Multiply.36.Hidden.png"}));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ExportCommands, OnlyAFailedFolderWriteIsReported)
{
    // The AtPath functions skip the panel and finish before they return, so no Settle is needed.
    // The parent folder does not exist, which makes the write fail.
    PenolithExportCommands_SaveLayersAtPath(document, folder / "missing/parent/Layers");
    EXPECT_EQ(alerts.size(), 1u);
    alerts.clear();
    // Null PSD data leaves no file behind, and neither that nor the failed PNG write below raises
    // an alert.
    document.psdData = [] { return foundation::Ref<foundation::Data>(); };
    PenolithExportCommands_SaveToPSDAtPath(document, folder / "none.psd");
    EXPECT_FALSE(std::filesystem::exists(folder / "none.psd"));
    PenolithExportCommands_SaveToPNGAtPath(document, folder / "missing/parent/a.png");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ExportCommands, PalettesHiddenBeforehandStayHidden)
{
    palettesVisible = false;
    savePath = folder / "a.png";
    PenolithExportCommands_ExportToPNG(document);
    Settle();
    // With nothing to hide, neither palette hook is called; a lone "show palettes" would open
    // palettes the user had closed.
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(palettesVisible);
}
