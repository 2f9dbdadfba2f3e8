// Loading an opened document into the (fake) engine: the calls in order, the
// images filed under their canonical names, and the answer for layer 0 that
// applies the stored layer settings.
#include "documents/document/PenolithDocumentLoader.h"

#include "DocumentFilesTestSupport.h"

#include "documents/PenolithPackage.h"

#include <algorithm>

using foundation::Ref;

namespace {

// Stands for the document: the engine's handler of layer images.
class LoadingDocument final : public foundation::Object {
    FOUNDATION_CLASS(LoadingDocument)

    void onLayerBasePNGSet(foundation::Object* arguments)
    {
        // Passes the engine's answer on with the same files and wrapper the load used, so the
        // settings land in the document under test.
        PenolithDocumentLoader_LayerBasePNGSet(arguments, files, wrapper);
    }

    // Both members are filled in by SetUp and must be set before a load; the wrapper is borrowed,
    // not owned.
    PenolithDocumentFiles files;
    PenolithEngineWrapper* wrapper = nullptr;
};

} // namespace

const foundation::Class* LoadingDocument::StaticClass()
{
    // The engine reaches the handler by this selector, so the string must match the name it sends,
    // colon included.
    static const foundation::Class type("LoadingDocument", foundation::Object::StaticClass(),
                                        {foundation::Method("onLayerBasePNGSet:", &LoadingDocument::onLayerBasePNGSet)});
    return &type;
}

namespace {

// Keeps a document's metadata, images and wrapper in step and loads them through the handler
// above. A test fills in the metadata, calls Load, and then reads the journal for what the engine
// was asked.
class PenolithDocumentLoaderTest : public DocumentFilesTest {
protected:
    void SetUp() override
    {
        // The base runs first, so that the handler gets the files and wrapper as the base leaves
        // them.
        DocumentFilesTest::SetUp();
        handler->files = document.Files();
        handler->wrapper = wrapper.Get();
    }

    void SetLayers(std::vector<Ref<foundation::Object>> entries)
    {
        // Stores the entries and gives the wrapper the same number of layers; a test that clears
        // the metadata must call this again before loading.
        document.metaDataDict->SetObjectForKey(TestArray(std::move(entries)).Get(), "Layers");
        wrapper->configureNumberOfLayers(document.metaDataDict->ObjectForKey("Layers")
                                             ? foundation::As<foundation::Array>(
                                                   document.metaDataDict->ObjectForKey("Layers"))
                                                   ->Count()
                                             : 1);
    }
    void Store(const std::string& name, const Ref<foundation::Data>& bytes)
    {
        // Only the image is stored. The "Layers" entry is separate, so a test can have a file
        // without an entry or an entry without a file.
        document.imageNamesDict->SetObjectForKey(bytes.Get(), name);
    }

    void Load()
    {
        PenolithDocumentLoad load;
        load.files = document.Files();
        load.documentSize = kit::Size{40, 30};
        load.canvas = &canvas;
        load.wrapper = wrapper.Get();
        load.handler = handler.Get();
        // Besides keeping the colours, it writes a line to the journal, which makes its place
        // among the engine calls checkable.
        load.colorsLoaded = [this](const PenolithDocumentColors& colors) {
            loadedColors = colors;
            journal.Note("colorsLoaded");
        };
        // The engine's answers arrive before this returns: they are delivered when the loader has
        // the canvas draw a frame.
        PenolithDocumentLoader_LoadImages(load);
    }

    // The journal's lines that start with one of the prefixes.
    std::vector<std::string> Lines(const std::vector<std::string>& prefixes)
    {
        // Taking the journal empties it, so lines that match no prefix are lost to later checks.
        // Ask for every prefix of interest in one call.
        std::vector<std::string> kept;
        for (const std::string& line : journal.Take())
            for (const std::string& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                    // A line that matches two prefixes is kept once.
                    break;
                }
        return kept;
    }

    Ref<LoadingDocument> handler = foundation::AdoptRef(new LoadingDocument());
    PenolithDocumentColors loadedColors;
};

TEST_F(PenolithDocumentLoaderTest, ThreeLayersLoadInOrderAndLayerZerosAnswerAppliesTheSettings)
{
    // Layer 1 has no file, so images are sent for layers 0 and 2 only, while settings are still
    // expected for all three.
    Ref<foundation::Data> bottom = TestImageBytes(40, 30, Qt::red);
    Ref<foundation::Data> top = TestImageBytes(40, 30, Qt::blue);
    Store("Layer~0.png", bottom);
    Store("Layer~2.png", top);
    SetLayers({TestLayerEntry(100, false, 0, "Layer~0.png"), TestLayerEntry(50, true, 1, ""),
               TestLayerEntry(25, false, 3, "Layer~2.png", true)});
    document.metaDataDict->SetObjectForKey(TestInteger(2).Get(), "LayerIndex");
    document.metaDataDict->SetObjectForKey(foundation::String::Make("watercolor").Get(), "Paper");
    // Marks layer 1 as modified before the load, to show that the load clears the mark.
    document.modifiedLayers->AddObject(TestInteger(1).Get());

    Load();

    std::string bottomData = "data(" + std::to_string(bottom->Length()) + ")";
    std::string topData = "data(" + std::to_string(top->Length()) + ")";
    // One PEAddLayer is enough for three layers, since the engine starts with two. Images are sent
    // before the second frame, and that frame brings the answers. Layer 0's answer applies every
    // layer's settings, then starts the undo manager and selects the stored layer, all before
    // layer 2's answer. Each layer's opacity is sent twice, first as 1 with false, then as the
    // stored value with true.
    std::vector<std::string> expected = {
        "canvas setConfiguredDrawableSize 40 x 30",
        "canvas displayNow",
        "PEOnDrawFrame()",
        "PEAddLayer(false)",
        "PESetPaper(\"papers/watercolor.paper.png\", [1, 1, 1, 1], \"grains/watercolor.grain.png\", "
        "\"grains/watercolor.grey.png\", <PenolithEngineWrapper>, false)",
        "colorsLoaded",
        "PESetLayerBasePNG(0, " + bottomData + ", <LoadingDocument>)",
        "PESetLayerBasePNG(2, " + topData + ", <LoadingDocument>)",
        "canvas setConfiguredDrawableSize 40 x 30",
        "canvas displayNow",
        "PEOnDrawFrame()",
        "-> <PenolithEngineWrapper> onPaperSet",
        "-> <LoadingDocument> onLayerBasePNGSet: [0]",
        "PESetOpacity(0, 1, false)",
        "PESetOpacity(0, 1, true)",
        "PESetHidden(0, false)",
        "PESetCompositingMode(0, 0)",
        "PESetAlphaLocked(0, false)",
        "PESetOpacity(1, 1, false)",
        "PESetOpacity(1, 0.5, true)",
        "PESetHidden(1, true)",
        "PESetCompositingMode(1, 1)",
        "PESetAlphaLocked(1, false)",
        "PESetOpacity(2, 1, false)",
        "PESetOpacity(2, 0.25, true)",
        "PESetHidden(2, false)",
        "PESetCompositingMode(2, 3)",
        "PESetAlphaLocked(2, true)",
        "PEInitUndoManager()",
        "PESetLayerIndex(2)",
        "-> <LoadingDocument> onLayerBasePNGSet: [2]",
        "canvas displayNow",
        "PEOnDrawFrame()",
    };
    // Each wrapper setting first asks whether there is paint to dry.
    std::vector<std::string> lines = journal.Take();
    std::erase_if(lines, [](const std::string& line) {
        return line == "PEIsMainLayerWet()" || line == "PEStickerExists()";
    });
    EXPECT_EQ(lines, expected);

    EXPECT_TRUE(document.Modified().empty());
    EXPECT_EQ(wrapper->currentLayerIndex(), 2u);
    // The wrapper keeps opacity in percent, while the engine was sent 0.5 for the same layer.
    EXPECT_DOUBLE_EQ(wrapper->layerOpacityAtIndex(1), 50.0);
    EXPECT_TRUE(wrapper->isLayerHiddenAtIndex(1));
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(2), 3);
    EXPECT_TRUE(wrapper->isLayerAlphaLockedAtIndex(2));
}

TEST_F(PenolithDocumentLoaderTest, TheEngineGetsLayersAddedUpToTheDocumentsCount)
{
    // The engine already has two layers, so five layers need 5 - 2 = 3 more, and one or two need
    // none.
    struct Case {
        size_t layers;
        long added;
    };
    for (Case c : {Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{5, 3}}) {
        // Cases share one document, so the previous case's metadata has to go first.
        document.metaDataDict->RemoveAllObjects();
        std::vector<Ref<foundation::Object>> entries;
        for (size_t i = 0; i < c.layers; ++i)
            entries.push_back(TestLayerEntry(100, false, 0, ""));
        SetLayers(entries);
        // Discards what the preparation logged, leaving only the load's own calls to count.
        journal.Take();
        Load();
        std::vector<std::string> lines = Lines({"PEAddLayer"});
        EXPECT_EQ(static_cast<long>(lines.size()), c.added) << c.layers << " layers";
        EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l == "PEAddLayer(false)"; }));
    }
}

TEST_F(PenolithDocumentLoaderTest, PaperNamesAreMappedAndTheLegacyKeyWins)
{
    // The second case shows both rules at once: "PaperNameKey" is used although "Paper" says
    // watercolor, and its old name is then mapped to finegrain. With neither key no paper is sent,
    // and the engine keeps what it has.
    struct Case {
        const char* paperNameKey;
        const char* paper;
        const char* sent; // null: no paper call
    };
    const Case cases[] = {
        {nullptr, "Paper 11 smooth.png", "finegrain"},
        {"Paper 11 smooth.png", "watercolor", "finegrain"},
        {"canvas", "watercolor", "canvas"},
        {nullptr, "watercolor", "watercolor"},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        document.metaDataDict->RemoveAllObjects();
        if (c.paperNameKey)
            document.metaDataDict->SetObjectForKey(foundation::String::Make(c.paperNameKey).Get(), "PaperNameKey");
        if (c.paper)
            document.metaDataDict->SetObjectForKey(foundation::String::Make(c.paper).Get(), "Paper");
        SetLayers({TestLayerEntry(100, false, 0, "")});
        journal.Take();
        Load();
        std::vector<std::string> papers = Lines({"PESetPaper("});
        if (!c.sent) {
            EXPECT_TRUE(papers.empty());
            continue;
        }
        ASSERT_EQ(papers.size(), 1u);
        // Only the start of the call is compared, so the grain files and the colour do not matter
        // here.
        EXPECT_EQ(papers[0].rfind(std::string("PESetPaper(\"papers/") + c.sent + ".paper.png\"", 0), 0u) << papers[0];
    }
}

// The stored paper colour goes to the engine with the paper; a colour that
// is not four bytes is white.
TEST_F(PenolithDocumentLoaderTest, ThePaperColourOfTheFileReachesTheEngine)
{
    // Components are bytes divided by 255, so 51 becomes 0.2. One bad component, such as 300,
    // turns the whole colour white; it is not clamped by itself.
    struct Case {
        std::vector<long long> stored;
        const char* sent;
    };
    const Case cases[] = {
        {{255, 0, 51, 255}, "[1, 0, 0.2, 1]"},
        {{255, 0, 51}, "[1, 1, 1, 1]"},
        {{255, 0, 300, 255}, "[1, 1, 1, 1]"},
    };
    for (const Case& c : cases) {
        document.metaDataDict->RemoveAllObjects();
        document.metaDataDict->SetObjectForKey(foundation::String::Make("canvas").Get(), "Paper");
        std::vector<foundation::Ref<foundation::Object>> color;
        for (long long component : c.stored)
            color.push_back(TestInteger(component));
        document.metaDataDict->SetObjectForKey(TestArray(color).Get(), "PaperColor");
        SetLayers({TestLayerEntry(100, false, 0, "")});
        journal.Take();
        Load();
        std::vector<std::string> papers = Lines({"PESetPaper("});
        ASSERT_EQ(papers.size(), 1u);
        // The quote and comma before the colour tie the match to the argument right after the
        // paper's path.
        EXPECT_NE(papers[0].find(std::string("\", ") + c.sent + ","), std::string::npos) << papers[0];
    }
}

TEST_F(PenolithDocumentLoaderTest, ALayerWhoseFileIsMissingIsErasedAndLosesItsFile)
{
    // The three layers are the three possibilities: a stored file, no file name at all, and a name
    // whose file is absent. Layer 1 gets no call, while layer 2 gets a null image.
    Ref<foundation::Data> bytes = TestImageBytes(40, 30, Qt::green);
    Store("Layer~0.png", bytes);
    SetLayers({TestLayerEntry(100, false, 0, "Layer~0.png"), TestLayerEntry(100, false, 0, ""),
               TestLayerEntry(100, false, 0, "Layer~2.png")});
    Load();

    std::vector<std::string> sets = Lines({"PESetLayerBasePNG"});
    EXPECT_EQ(sets, (std::vector<std::string>{"PESetLayerBasePNG(0, data(" + std::to_string(bytes->Length()) +
                                                  "), <LoadingDocument>)",
                                              "PESetLayerBasePNG(2, null, <LoadingDocument>)"}));
    auto* layers = foundation::As<foundation::Array>(document.metaDataDict->ObjectForKey("Layers"));
    auto* entry = foundation::As<foundation::Dictionary>(layers->ObjectAtIndex(2));
    // The name is dropped from the metadata as well, so the entry no longer points to an image
    // that is not there.
    EXPECT_EQ(entry->ObjectForKey("File"), nullptr);
    EXPECT_EQ(document.Bytes("Layer~2.png"), nullptr);
}

TEST_F(PenolithDocumentLoaderTest, ImagesNamedOtherwiseAreFiledUnderTheirLayersNames)
{
    // Renaming one file at a time would go wrong here: once b had been filed as Layer~1.png, layer
    // 2 would look up that name and get b instead of a.
    Ref<foundation::Data> a = TestImageBytes(40, 30, Qt::red);
    Ref<foundation::Data> b = TestImageBytes(40, 30, Qt::blue);
    // Layer 0 takes layer 1's canonical name, layer 1 an odd name, and layer
    // 2 shares layer 0's file: every lookup reads the package as it was.
    Store("Layer~1.png", a);
    Store("painting.png", b);
    SetLayers({TestLayerEntry(100, false, 0, "Layer~1.png"), TestLayerEntry(100, false, 0, "painting.png"),
               TestLayerEntry(100, false, 0, "Layer~1.png")});
    Load();

    // These compare addresses, so the very same data objects must be filed again, and layers 0 and
    // 2 share one.
    EXPECT_EQ(document.Bytes("Layer~0.png"), a.Get());
    EXPECT_EQ(document.Bytes("Layer~1.png"), b.Get());
    EXPECT_EQ(document.Bytes("Layer~2.png"), a.Get());
    // The odd name is removed once its image has been filed under layer 1's name.
    EXPECT_EQ(document.Bytes("painting.png"), nullptr);
    auto* layers = foundation::As<foundation::Array>(document.metaDataDict->ObjectForKey("Layers"));
    for (size_t i = 0; i < 3; ++i) {
        auto* file = foundation::As<foundation::String>(
            foundation::As<foundation::Dictionary>(layers->ObjectAtIndex(i))->ObjectForKey("File"));
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->View(), PenolithPackage_LayerFileName(static_cast<int64_t>(i)));
    }
    std::vector<std::string> sets = Lines({"PESetLayerBasePNG"});
    EXPECT_EQ(sets.size(), 3u);
}

TEST_F(PenolithDocumentLoaderTest, AnImportedImageLoadsFromTheLegacyTableWithoutSettings)
{
    // The older table maps a file name to a layer index, the reverse of "Layers". Of its three
    // entries only Layer~1.png has both a stored file and an index within the two layers.
    Ref<foundation::Data> bytes = TestImageBytes(40, 30, Qt::red);
    Store("Layer~1.png", bytes);
    Ref<foundation::Dictionary> table = foundation::Dictionary::Make();
    table->SetObjectForKey(TestInteger(1).Get(), "Layer~1.png");
    table->SetObjectForKey(TestInteger(4).Get(), "Layer~4.png"); // beyond the two layers
    table->SetObjectForKey(TestInteger(0).Get(), "gone.png");    // no such file
    document.metaDataDict->SetObjectForKey(table.Get(), "LayerIndexesKey");
    // Set directly, because there is no "Layers" array to take the count from.
    wrapper->configureNumberOfLayers(2);
    Store("Layer~4.png", bytes);

    // Has to exist before the load so that it catches the warnings.
    ConsoleLogCapture log;
    Load();

    // The listed prefixes would reveal settings, the undo manager or a layer selection; none may
    // appear. Unlike a "Layers" entry without its file, layer 0 gets no null image either.
    EXPECT_EQ(Lines({"PESetLayerBasePNG", "PESetOpacity", "PEInitUndoManager", "PESetLayerIndex", "->"}),
              (std::vector<std::string>{"PESetLayerBasePNG(1, data(" + std::to_string(bytes->Length()) +
                                            "), <LoadingDocument>)",
                                        "-> <LoadingDocument> onLayerBasePNGSet: [1]"}));
    EXPECT_TRUE(log.Contains("WARNING - image for layer index 4 not found - expected file name : Layer~4.png"));
    EXPECT_TRUE(log.Contains("WARNING - image for layer index 0 not found - expected file name : gone.png"));
    auto* kept = foundation::As<foundation::Dictionary>(document.metaDataDict->ObjectForKey("LayerIndexesKey"));
    ASSERT_NE(kept, nullptr);
    // Entries that could not be loaded are removed from the table, leaving only the one that was.
    EXPECT_EQ(kept->Count(), 1u);
    EXPECT_NE(kept->ObjectForKey("Layer~1.png"), nullptr);
}

TEST_F(PenolithDocumentLoaderTest, OnlyTheAnswerForLayerZeroAppliesSettings)
{
    // Both layers have settings that differ from a fresh layer's, so applying them by mistake
    // would show in the journal.
    SetLayers({TestLayerEntry(30, true, 2, ""), TestLayerEntry(60, false, 0, "")});
    document.modifiedLayers->AddObject(TestInteger(1).Get());
    journal.Take();
    // Index 3 is beyond the two layers, index 1 is a real layer; neither may trigger the settings.
    for (long index : {3L, 1L}) {
        Ref<foundation::Array> arguments = TestArray({TestInteger(index)});
        PenolithDocumentLoader_LayerBasePNGSet(arguments.Get(), document.Files(), wrapper.Get());
    }
    // The prefix "PE" matches every engine request, even the questions about wet paint that other
    // tests filter out.
    EXPECT_TRUE(Lines({"PE"}).empty());
    // The mark on layer 1 stays, since only applying the settings clears it.
    EXPECT_EQ(document.Modified(), std::vector<long long>{1});

    // Without "Layers" (a legacy table), layer 0's answer changes nothing.
    document.metaDataDict->RemoveObjectForKey("Layers");
    PenolithDocumentLoader_LayerBasePNGSet(TestArray({TestInteger(0)}).Get(), document.Files(), wrapper.Get());
    EXPECT_TRUE(Lines({"PE"}).empty());
    // Arguments that are not the engine's change nothing either.
    SetLayers({TestLayerEntry(30, true, 2, "")});
    journal.Take();
    PenolithDocumentLoader_LayerBasePNGSet(nullptr, document.Files(), wrapper.Get());
    // A string "0" is not taken for the number 0.
    PenolithDocumentLoader_LayerBasePNGSet(TestArray({foundation::String::Make("0")}).Get(), document.Files(),
                                           wrapper.Get());
    EXPECT_TRUE(Lines({"PE"}).empty());
}

TEST_F(PenolithDocumentLoaderTest, ColoursComeFromTheMetadataAndMissingOnesClear)
{
    // A colour needs exactly four numbers: Color0 has them and is read as they stand, Color1 has
    // three and counts as missing.
    document.metaDataDict->SetObjectForKey(
        TestArray({TestNumber(1), TestNumber(0.5), TestNumber(0), TestNumber(1)}).Get(), "Color0");
    document.metaDataDict->SetObjectForKey(TestArray({TestNumber(1), TestNumber(0.5), TestNumber(0)}).Get(),
                                           "Color1"); // three numbers: missing
    document.metaDataDict->SetObjectForKey(
        TestArray({TestArray({TestInteger(10), TestInteger(20), TestInteger(30)})}).Get(), "Colors");
    SetLayers({TestLayerEntry(100, false, 0, "")});
    Load();

    ASSERT_TRUE(loadedColors.color0.has_value());
    EXPECT_TRUE(kit::Color_Equal(*loadedColors.color0, kit::Color{1.0, 0.5, 0.0, 1.0}));
    EXPECT_FALSE(loadedColors.color1.has_value());
    ASSERT_TRUE(loadedColors.colors);
    EXPECT_EQ(loadedColors.colors->Count(), 1u);

    // The callback must run even when the file has no colours; otherwise loadedColors would still
    // hold the first load's values and the checks below would fail.
    document.metaDataDict->RemoveAllObjects();
    SetLayers({TestLayerEntry(100, false, 0, "")});
    Load();
    EXPECT_FALSE(loadedColors.color0.has_value());
    EXPECT_FALSE(loadedColors.colors);
}

TEST_F(PenolithDocumentLoaderTest, SettingsReportedAsUndoRecordsLeaveNoModifiedLayers)
{
    // The wrapper of an earlier document stays the engine's undo-stack
    // handler: the settings' records come back as edits of every layer.
    wrapper->setReady(true);
    SetLayers({TestLayerEntry(40, true, 0, ""), TestLayerEntry(100, false, 0, "")});
    // The record arrives while the settings are still being applied, for example "hideLayer#0#0#1"
    // for layer 0. The modified layers therefore have to be cleared after the settings, not
    // before.
    FakePE_SetRequestScript("PESetHidden", [](const FakePERequest& request) {
        FakePE_SendUndoEvent(FakePEUndoEvent::Stack,
                             "hideLayer#" + std::to_string(static_cast<long>(request.numbers[0])) + "#0#1");
    });
    // Layer 0 needs an image, because without its answer the settings would not be applied and no
    // record would be sent.
    Store("Layer~0.png", TestImageBytes(40, 30, Qt::red));
    foundation::As<foundation::Dictionary>(
        foundation::As<foundation::Array>(document.metaDataDict->ObjectForKey("Layers"))->ObjectAtIndex(0))
        ->SetObjectForKey(foundation::String::Make("Layer~0.png").Get(), "File");
    Load();
    EXPECT_TRUE(document.Modified().empty());
}

TEST_F(PenolithDocumentLoaderTest, TheStoredCurrentLayerReachesTheEngineEvenWhenTheWrapperHeldIt)
{
    // The engine's new document starts on layer 0; the wrapper still names
    // layer 1 from the document before.
    wrapper->configureNumberOfLayers(2);
    // Makes the wrapper's index equal to the stored one, so a setter that skips unchanged values
    // would leave the engine on layer 0.
    wrapper->setCurrentLayerIndex(1);
    SetLayers({TestLayerEntry(100, false, 0, "Layer~0.png"), TestLayerEntry(100, false, 0, "")});
    // The selection is sent from layer 0's answer, which comes only if layer 0 has an image to
    // set.
    Store("Layer~0.png", TestImageBytes(40, 30, Qt::red));
    document.metaDataDict->SetObjectForKey(TestInteger(1).Get(), "LayerIndex");
    // Drops the selection made above, so the single PESetLayerIndex(1) found below is the load's
    // own.
    journal.Take();
    Load();
    EXPECT_EQ(Lines({"PESetLayerIndex"}), std::vector<std::string>{"PESetLayerIndex(1)"});
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
}

} // namespace
