// Saving a document as a package against the fake engine: which layers are
// read back, when the previews are rendered, what the metadata holds, the
// package assembled from it, and the refusals.
#include "documents/document/PenolithPackageSave.h"

#include "DocumentFilesTestSupport.h"

#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageProperties.h"

#include "foundation/Null.h"
#include "foundation/PropertyList.h"

#include <algorithm>
#include <atomic>

using foundation::Ref;

namespace {

constexpr int Width = 200;
constexpr int Height = 150;

// A test sets up the document, the wrapper or the sources, calls Save() and looks at three
// results: the package parts, the document's stored files and metadata, and the engine calls
// written to the journal. Prepare updates the document as well as the parts, so a second Save() in
// the same test starts from the bytes and metadata the first one stored. Assembling the package
// contents is a separate step that only the tests about written metadata take.
class PenolithPackageSaveTest : public DocumentFilesTest {
protected:
    void SetUp() override
    {
        // The base must be set up first, because sources takes its wrapper from there. Sources
        // points at the fixture's own wrapper and canvas, so later changes to them show in the
        // next Save().
        DocumentFilesTest::SetUp();
        canvas.drawable = kit::Size{Width, Height};
        sources.wrapper = wrapper.Get();
        sources.canvas = &canvas;
        sources.documentSize = kit::Size{Width + 0.75, Height + 0.5}; // truncated to whole pixels
    }

    bool Save(kit::Error* error = nullptr)
    {
        // Drops what earlier saves and the test's own set-up wrote to the journal, so Reads()
        // afterwards shows this save alone. The parts are filled anew each time.
        journal.Take();
        return PenolithPackageSave_Prepare(document.Files(), sources, &parts, error);
    }
    // The layers read from the engine in the last save, and the previews.
    std::vector<std::string> Reads()
    {
        // Taking the journal empties it: call this once per save, a second call gives an empty
        // list. The order of the calls is kept.
        std::vector<std::string> reads;
        for (const std::string& line : journal.Take())
            if (line.rfind("PEGetLayerCurrentRawData(", 0) == 0 || line.rfind("PEGetPreviewRawData(", 0) == 0)
                reads.push_back(line);
        return reads;
    }
    std::vector<std::string> FileNames(const std::vector<PenolithPackageFile>& files)
    {
        std::vector<std::string> names;
        for (const PenolithPackageFile& file : files)
            names.push_back(file.name);
        return names;
    }
    // Looks in the document's metadata, not in the written package. Gives null when Layers is no
    // array or the entry is no dictionary.
    foundation::Dictionary* LayerEntry(size_t index)
    {
        auto* layers = foundation::As<foundation::Array>(document.metaDataDict->ObjectForKey("Layers"));
        return layers ? foundation::As<foundation::Dictionary>(layers->ObjectAtIndex(index)) : nullptr;
    }

    PenolithPackageSaveSources sources;
    PenolithPackageParts parts;
};

std::string LayerRead(int index)
{
    return "PEGetLayerCurrentRawData(" + std::to_string(index) + ", <LayerExporter>, " + std::to_string(Width) +
           ", " + std::to_string(Height) + ", false)";
}
// Each picture is rendered at twice its stored size: 200 by 150 for Preview.jpg, stored as 100 by
// 75, and 512 by 384 for Thumbnail.png, stored as 256 by 192. The order matters in the
// comparisons.
const std::vector<std::string> PreviewReads = {
    "PEGetPreviewRawData(<PreviewExporter>, 200, 150, false)",
    "PEGetPreviewRawData(<PreviewExporter>, 512, 384, false)",
};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PenolithPackageSaveTest, ANewDocumentReadsEveryLayerAndRendersBothPreviews)
{
    kit::Error error;
    ASSERT_TRUE(Save(&error));
    EXPECT_FALSE(error.IsSet());
    // Nothing is stored yet, so both layers have to come from the engine, in index order and ahead
    // of the previews.
    EXPECT_EQ(Reads(), Concat({LayerRead(0), LayerRead(1)}, PreviewReads));
    EXPECT_EQ(FileNames(parts.imageFiles), (std::vector<std::string>{"Layer~0.png", "Layer~1.png"}));
    EXPECT_TRUE(parts.hasQuickLook);
    EXPECT_EQ(FileNames(parts.quickLookFiles), (std::vector<std::string>{"Preview.jpg", "Thumbnail.png"}));
    EXPECT_TRUE(document.Modified().empty());

    int width = 0;
    int height = 0;
    foundation::Data* preview = document.Bytes("Preview.jpg");
    ASSERT_TRUE(preview && kit::Image::PixelSizeOfData(preview->Bytes(), preview->Length(), &width, &height));
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 75);
    foundation::Data* thumbnail = document.Bytes("Thumbnail.png");
    ASSERT_TRUE(thumbnail && kit::Image::PixelSizeOfData(thumbnail->Bytes(), thumbnail->Length(), &width, &height));
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 192);
    foundation::Data* layer = document.Bytes("Layer~1.png");
    ASSERT_TRUE(layer && kit::Image::PixelSizeOfData(layer->Bytes(), layer->Length(), &width, &height));
    EXPECT_EQ(width, Width);
    EXPECT_EQ(height, Height);
}

TEST_F(PenolithPackageSaveTest, AnUnchangedDocumentIsSavedFromTheStoredBytes)
{
    ASSERT_TRUE(Save());
    // Holding a reference keeps the old object alive, so its address cannot be given to a new one
    // and the pointer comparison after the second save proves that the same bytes were used.
    Ref<foundation::Data> layer0 = foundation::RetainRef(document.Bytes("Layer~0.png"));
    Ref<foundation::Data> preview = foundation::RetainRef(document.Bytes("Preview.jpg"));

    ASSERT_TRUE(Save());
    EXPECT_TRUE(Reads().empty());
    ASSERT_EQ(parts.imageFiles.size(), 2u);
    EXPECT_EQ(parts.imageFiles[0].bytes.Get(), layer0.Get());
    ASSERT_EQ(parts.quickLookFiles.size(), 2u);
    EXPECT_EQ(parts.quickLookFiles[0].bytes.Get(), preview.Get());
}

TEST_F(PenolithPackageSaveTest, OnlyTheEditedLayerIsReadBackAndThePreviewsRenderedAgain)
{
    wrapper->configureNumberOfLayers(3);
    ASSERT_TRUE(Save());
    Ref<foundation::Data> layer0 = foundation::RetainRef(document.Bytes("Layer~0.png"));

    // Marks layer 1 alone. The previews show the layers together, so they are rendered again with
    // it, while layers 0 and 2 come from the stored bytes.
    document.modifiedLayers->AddObject(foundation::Number::MakeInt(1).Get());
    ASSERT_TRUE(Save());
    EXPECT_EQ(Reads(), Concat({LayerRead(1)}, PreviewReads));
    EXPECT_EQ(document.Bytes("Layer~0.png"), layer0.Get());
    EXPECT_EQ(parts.imageFiles.size(), 3u);
}

TEST_F(PenolithPackageSaveTest, MissingPreviewsAreRenderedWithoutReadingLayers)
{
    ASSERT_TRUE(Save());
    // One missing preview is enough to render both again; the layers are stored and unmarked, so
    // none is read.
    document.imageNamesDict->RemoveObjectForKey("Thumbnail.png");
    ASSERT_TRUE(Save());
    EXPECT_EQ(Reads(), PreviewReads);
    EXPECT_NE(document.Bytes("Thumbnail.png"), nullptr);
}

TEST_F(PenolithPackageSaveTest, ModifiedEntriesBeyondTheLayersAreDropped)
{
    ASSERT_TRUE(Save());
    wrapper->configureNumberOfLayers(2);
    // With two layers the valid indexes are 0 and 1, so 7 points at nothing. The next entry names
    // an existing layer but is text, not a number. Neither may cause a read, and both are gone
    // after the save.
    document.modifiedLayers->AddObject(TestInteger(7).Get());
    document.modifiedLayers->AddObject(foundation::String::Make("1").Get());
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Reads().empty());
    EXPECT_TRUE(document.Modified().empty());
}

TEST_F(PenolithPackageSaveTest, ALayerTheEngineGivesNoPixelsForHasNoFile)
{
    wrapper->configureNumberOfLayers(3);
    ASSERT_TRUE(Save());
    // Layer 2 is now empty: the engine answers it without pixels.
    FakePE_SetRequestScript("PEGetLayerCurrentRawData", [](const FakePERequest& request) {
        FakePE_SetObjectAnswer("onLayerRawDataReady", request.numbers[0] == 2 ? foundation::Null::Get() : nullptr);
    });
    document.modifiedLayers->AddObject(TestInteger(2).Get());
    ASSERT_TRUE(Save());
    EXPECT_EQ(FileNames(parts.imageFiles), (std::vector<std::string>{"Layer~0.png", "Layer~1.png"}));
    EXPECT_EQ(document.Bytes("Layer~2.png"), nullptr);
    ASSERT_NE(LayerEntry(2), nullptr);
    // The layer keeps its place in Layers and loses only its File key, so the indexes of the other
    // layers stay right. Its stored image is dropped as well.
    EXPECT_EQ(LayerEntry(2)->ObjectForKey("File"), nullptr);
    EXPECT_NE(LayerEntry(1)->ObjectForKey("File"), nullptr);
}

TEST_F(PenolithPackageSaveTest, ASaveTheEngineDoesNotAnswerIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(Save());
    Ref<foundation::Data> layer1 = foundation::RetainRef(document.Bytes("Layer~1.png"));
    // Written out as XML because the save works on the dictionary itself; a mere reference to it
    // would change along and prove nothing.
    Ref<foundation::Data> metadata = foundation::PropertyList_WriteXML(document.metaDataDict.Get(), nullptr);

    // Held back (a stroke still pending): nothing comes back at all.
    FakePE_SetObjectAnswer("onLayerRawDataReady", foundation::Null::Get());
    // One byte cannot be a preview of the sizes asked for. A layer without pixels alone would pass
    // as empty; together with an unusable preview it means that the engine gave nothing, and the
    // save is refused.
    Ref<foundation::Data> wrongSize = foundation::Data::Make("x", 1);
    FakePE_SetObjectAnswer("onPreviewRawDataReady", wrongSize.Get());
    document.modifiedLayers->AddObject(TestInteger(1).Get());
    // Gives the metadata something to change, so the comparison at the end would notice a save
    // that wrote it before failing.
    wrapper->setLayerOpacity(20, 1, true);

    kit::Error error;
    EXPECT_FALSE(Save(&error));
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(error.domain, "Penolith");
    EXPECT_EQ(error.localizedDescription, "Penolith wasn't able to save your document because a layer is missing...");
    EXPECT_EQ(document.Bytes("Layer~1.png"), layer1.Get());
    EXPECT_EQ(document.Modified(), std::vector<long long>{1});
    EXPECT_TRUE(foundation::IsEqual(foundation::PropertyList_WriteXML(document.metaDataDict.Get(), nullptr).Get(),
                                    metadata.Get()));
}

// The layers are encoded on worker threads: one that fails (whichever it
// is) refuses the whole save, every stored layer and the metadata as they
// were, the edited layers still to be saved.
TEST_F(PenolithPackageSaveTest, ALayerThatFailsToEncodeRefusesTheSaveAndChangesNothing)
{
    wrapper->configureNumberOfLayers(6);
    ASSERT_TRUE(Save());
    std::vector<Ref<foundation::Data>> stored;
    for (int i = 0; i < 6; ++i)
        stored.push_back(foundation::RetainRef(document.Bytes(PenolithPackage_LayerFileName(i))));
    Ref<foundation::Data> metadata = foundation::PropertyList_WriteXML(document.metaDataDict.Get(), nullptr);

    // Atomic because the encoder runs on several threads at once. Each call gets its own number,
    // so exactly one sees 3 and fails, though which layer that is may vary.
    std::atomic<int> calls{0};
    sources.layerEncoder = [&calls](const uint8_t*, int64_t, int64_t, size_t, std::vector<uint8_t>* png) {
        if (++calls == 3)
            return false;
        // Five of the six calls succeed; storing even one of their results before all are known
        // would show, as the stored objects are compared by address.
        png->assign({1, 2, 3});
        return true;
    };
    for (int i = 0; i < 6; ++i)
        document.modifiedLayers->AddObject(TestInteger(i).Get());
    wrapper->setLayerOpacity(20, 1, true);
    kit::Error error;
    EXPECT_FALSE(Save(&error));
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(calls.load(), 6); // every encode was waited for before the refusal
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(document.Bytes(PenolithPackage_LayerFileName(i)), stored[static_cast<size_t>(i)].Get()) << i;
    EXPECT_EQ(document.Modified(), (std::vector<long long>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(foundation::IsEqual(foundation::PropertyList_WriteXML(document.metaDataDict.Get(), nullptr).Get(),
                                    metadata.Get()));

    // Once every encode succeeds, each layer gets its own bytes.
    sources.layerEncoder = [](const uint8_t*, int64_t width, int64_t, size_t, std::vector<uint8_t>* png) {
        png->assign(static_cast<size_t>(width), 7);
        return true;
    };
    // No layer is marked again here: the marks kept by the refused save are enough to have all six
    // encoded.
    ASSERT_TRUE(Save());
    for (int i = 0; i < 6; ++i) {
        foundation::Data* bytes = document.Bytes(PenolithPackage_LayerFileName(i));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(bytes->Length(), static_cast<size_t>(Width));
    }
}

TEST_F(PenolithPackageSaveTest, TheMetadataHoldsTheDocumentKeysAndKeepsOthers)
{
    wrapper->configureNumberOfLayers(3);
    wrapper->setLayerOpacity(42.5, 1, true);
    wrapper->setLayerHidden(true, 2);
    wrapper->setLayerBlendMode(5, 2);
    wrapper->setLayerAlphaLocked(true, 0);
    wrapper->setCurrentLayerIndex(2);
    document.metaDataDict->SetObjectForKey(TestInteger(3).Get(), "watercolor"); // a tool's brush size
    // Color0 is not set in sources, so the one already in the metadata has to stay; Color1 is
    // given and is written.
    Ref<foundation::Array> kept = TestArray({TestNumber(0.1), TestNumber(0.2), TestNumber(0.3), TestNumber(1)});
    document.metaDataDict->SetObjectForKey(kept.Get(), "Color0");
    // This table has to go: the reader prefers it to Layers, and its largest index of 1 would open
    // the three layers as two.
    Ref<foundation::Dictionary> legacy = foundation::Dictionary::Make();
    legacy->SetObjectForKey(TestInteger(1).Get(), "Layer~1.png");
    document.metaDataDict->SetObjectForKey(legacy.Get(), "LayerIndexesKey");
    sources.color1 = kit::Color{1.0, 0.5, 0.25, 1.0};
    sources.paperName = "watercolor";
    sources.paperColor = kit::Color{1.0, 0.5, 0.0, 1.0};
    Ref<foundation::Array> colors = TestArray({TestArray({TestInteger(1), TestInteger(2), TestInteger(3)})});
    sources.colors = colors.Get();

    ASSERT_TRUE(Save());
    // Writes the package metadata and parses it again, so the checks see what a reader would get,
    // not the dictionary in memory.
    PenolithPackageContents contents;
    ASSERT_TRUE(PenolithPackageSave_Assemble(document.metaDataDict.Get(), parts, &contents, nullptr));
    Ref<foundation::Dictionary> written = PenolithPackageProperties_Read(contents.properties.Get(), nullptr);
    ASSERT_TRUE(written);

    EXPECT_EQ(foundation::As<foundation::Number>(written->ObjectForKey("watercolor"))->LongLongValue(), 3);
    EXPECT_TRUE(foundation::IsEqual(written->ObjectForKey("Color0"), kept.Get()));
    EXPECT_TRUE(foundation::IsEqual(written->ObjectForKey("Color1"),
                                    TestArray({TestNumber(1), TestNumber(0.5), TestNumber(0.25), TestNumber(1)}).Get()));
    EXPECT_TRUE(foundation::IsEqual(written->ObjectForKey("Colors"), colors.Get()));
    EXPECT_EQ(written->ObjectForKey("LayerIndexesKey"), nullptr);
    EXPECT_EQ(foundation::As<foundation::String>(written->ObjectForKey("Version"))->View(), "1.0");
    EXPECT_EQ(foundation::As<foundation::Number>(written->ObjectForKey("Orientation"))->LongLongValue(), 1);
    EXPECT_EQ(foundation::As<foundation::String>(written->ObjectForKey("Paper"))->View(), "watercolor");
    // PaperColor is kept in whole numbers from 0 to 255, unlike Color1 with its fractions: 0.5
    // times 255 is 127.5, rounded to 128.
    EXPECT_TRUE(foundation::IsEqual(written->ObjectForKey("PaperColor"),
                                    TestArray({TestInteger(255), TestInteger(128), TestInteger(0), TestInteger(255)}).Get()));
    EXPECT_EQ(PenolithPackageProperties_LayerIndex(written.Get()), 2);

    std::vector<PenolithPackageLayerEntry> layers = PenolithPackageProperties_Layers(written.Get());
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_DOUBLE_EQ(layers[1].opacity, 42.5);
    EXPECT_TRUE(layers[2].hidden);
    EXPECT_EQ(layers[2].compositingMode, 5);
    EXPECT_EQ(layers[0].alphaLocked, std::optional<bool>(true));
    EXPECT_EQ(layers[1].alphaLocked, std::optional<bool>(false));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(layers[i].file, "Layer~" + std::to_string(i) + ".png");
}

// An opened document has no paper of its own: it writes back the paper it
// was read with; a document of its own paper writes that; neither writes
// the plain white paper.
TEST_F(PenolithPackageSaveTest, TheReadPaperIsKeptUnlessTheDocumentChoseOne)
{
    struct Case {
        const char* readPaper;      // null: no Paper in the read metadata
        bool readColor;             // PaperColor 10, 20, 30, 255 read
        const char* chosenPaper;    // null: the document chose none
        const char* writtenPaper;
        std::vector<long long> writtenColor;
    };
    // Name and colour are settled apart when they come from read metadata: a name without a colour
    // gets white. Paper 11 smooth.png is written back as finegrain, with its colour kept. A chosen
    // paper replaces both, its 0.5 becoming 128.
    const Case cases[] = {
        {"finegrain", true, nullptr, "finegrain", {10, 20, 30, 255}},
        {"finegrain", false, nullptr, "finegrain", {255, 255, 255, 255}},
        {"Paper 11 smooth.png", true, nullptr, "finegrain", {10, 20, 30, 255}},
        {"finegrain", true, "watercolor", "watercolor", {0, 128, 255, 255}},
        {nullptr, false, nullptr, "Plain", {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.readPaper ? c.readPaper : "no paper") + (c.chosenPaper ? " chosen" : ""));
        // Each save writes Paper and PaperColor into this dictionary, so without clearing it a
        // case would read the paper of the one before.
        document.metaDataDict->RemoveAllObjects();
        if (c.readPaper)
            document.metaDataDict->SetObjectForKey(foundation::String::Make(c.readPaper).Get(), "Paper");
        if (c.readColor)
            document.metaDataDict->SetObjectForKey(
                TestArray({TestInteger(10), TestInteger(20), TestInteger(30), TestInteger(255)}).Get(), "PaperColor");
        sources.paperName = c.chosenPaper ? std::optional<std::string>(c.chosenPaper) : std::nullopt;
        sources.paperColor = c.chosenPaper ? std::optional<kit::Color>(kit::Color{0.0, 0.5, 1.0, 1.0}) : std::nullopt;
        ASSERT_TRUE(Save());
        EXPECT_EQ(foundation::As<foundation::String>(document.metaDataDict->ObjectForKey("Paper"))->View(),
                  c.writtenPaper);
        std::vector<Ref<foundation::Object>> color;
        for (long long component : c.writtenColor)
            color.push_back(TestInteger(component));
        EXPECT_TRUE(foundation::IsEqual(document.metaDataDict->ObjectForKey("PaperColor"), TestArray(color).Get()));
    }
}

TEST_F(PenolithPackageSaveTest, MetadataThatCannotBeWrittenRefusesTheAssembly)
{
    ASSERT_TRUE(Save());
    // A property list has no null value, so writing this dictionary fails. The parts come from a
    // good save, which leaves the metadata as the only cause.
    document.metaDataDict->SetObjectForKey(foundation::Null::Get(), "Broken");
    ConsoleLogCapture log;
    PenolithPackageContents contents;
    kit::Error error;
    EXPECT_FALSE(PenolithPackageSave_Assemble(document.metaDataDict.Get(), parts, &contents, &error));
    EXPECT_EQ(error.code, 3);
    EXPECT_EQ(error.localizedDescription,
              "Penolith wasn't able to save your document because metadata are missing...");
    EXPECT_TRUE(std::any_of(log.Messages().begin(), log.Messages().end(), [](const std::string& message) {
        return message.rfind("Could not create metadata plist data: ", 0) == 0;
    }));
}

TEST_F(PenolithPackageSaveTest, TheWetPaintIsDriedBeforeAnythingIsRead)
{
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    ASSERT_TRUE(Save());
    // The whole journal is needed here, as Reads() would filter out the drying call.
    std::vector<std::string> lines = journal.Take();
    auto dry = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("PEDryMainLayer", 0) == 0; });
    auto read = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("PEGetLayerCurrentRawData", 0) == 0; });
    // Both have to be found before their positions are compared; a missing call would stand at the
    // end of the list.
    ASSERT_NE(dry, lines.end());
    ASSERT_NE(read, lines.end());
    EXPECT_LT(dry - lines.begin(), read - lines.begin());
}

} // namespace
