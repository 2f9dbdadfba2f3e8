// A package's files read into a document: the metadata, the image table,
// the layer count given to the wrapper and the document size; hostile and
// damaged packages.
#include "documents/document/PenolithPackageReader.h"

#include "DocumentFilesTestSupport.h"

#include "documents/PenolithPackageProperties.h"

#include "foundation/PropertyList.h"

using foundation::Ref;

namespace {

// Each test builds a package in memory, then Read() hands it to the reader together with the
// document's files and the layer wrapper that the base fixture holds. Results are spread over
// three places: the returned result (success, size, parse error), the document's dictionaries and
// the wrapper's layer count. All of them outlive a single Read(), so a second read in the same
// test starts from what the first one left.
class PenolithPackageReaderTest : public DocumentFilesTest {
protected:
    // Files are appended in call order and a repeated name is kept twice; the tests about listing
    // order depend on this.
    void AddFile(const std::string& name, Ref<foundation::Data> bytes) { package.files.push_back({name, bytes}); }
    void AddQuickLook(const std::string& name, Ref<foundation::Data> bytes)
    {
        package.quickLookFiles.push_back({name, bytes});
    }
    // The dictionary is turned into XML first, so the reader has to parse real file bytes.
    void AddProperties(const foundation::Dictionary* properties, const char* name = "Properties.plist")
    {
        AddFile(name, foundation::PropertyList_WriteXML(properties, nullptr));
    }
    PenolithPackageReadResult Read(kit::Error* error = nullptr)
    {
        return PenolithPackageReader_Read(package, document.Files(), wrapper.Get(), error);
    }

    PenolithPackageFolderFiles package;
};

// Each entry names a file, but no image is added to the package here. A count of 4 with a single
// image in the package therefore shows whether the layers were counted from the table or from the
// files.
Ref<foundation::Dictionary> PropertiesWithLayers(size_t count)
{
    Ref<foundation::Dictionary> properties = foundation::Dictionary::Make();
    std::vector<Ref<foundation::Object>> layers;
    for (size_t i = 0; i < count; ++i)
        layers.push_back(TestLayerEntry(100, false, 0, "Layer~" + std::to_string(i) + ".png"));
    properties->SetObjectForKey(TestArray(layers).Get(), "Layers");
    return properties;
}

TEST_F(PenolithPackageReaderTest, APackageFillsTheDocumentAndLeavesTheEngineAlone)
{
    Ref<foundation::Dictionary> properties = PropertiesWithLayers(4);
    properties->SetObjectForKey(foundation::String::Make("kept").Get(), "SomethingElse");
    AddProperties(properties.Get());
    Ref<foundation::Data> layer = TestImageBytes(120, 80, Qt::red);
    AddFile("Layer~0.png", layer);
    AddFile("notes.txt", foundation::Data::Make("hello", 5));
    // The two previews differ in size from the layer image, so a document size taken from either
    // of them would fail the 120 by 80 check.
    AddQuickLook("Preview.jpg", TestImageBytes(60, 40, Qt::red, "jpeg"));
    AddQuickLook("Thumbnail.png", TestImageBytes(256, 170, Qt::red));
    // A leftover edit mark for layer 2, which the read has to clear.
    document.modifiedLayers->AddObject(TestInteger(2).Get());

    PenolithPackageReadResult result = Read();

    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.documentSize.width, 120);
    EXPECT_EQ(result.documentSize.height, 80);
    EXPECT_TRUE(result.parseError.empty());
    EXPECT_EQ(wrapper->numberOfLayers(), 4u);
    EXPECT_TRUE(document.Modified().empty());
    EXPECT_NE(document.metaDataDict->ObjectForKey("SomethingElse"), nullptr);
    // Pointers are compared: the document must hold the very bytes object of the package.
    EXPECT_EQ(document.Bytes("Layer~0.png"), layer.Get());
    EXPECT_NE(document.Bytes("notes.txt"), nullptr);
    EXPECT_NE(document.Bytes("Preview.jpg"), nullptr);
    EXPECT_NE(document.Bytes("Thumbnail.png"), nullptr);
    EXPECT_EQ(document.Bytes("Properties.plist"), nullptr);
    // Layer~0.png, notes.txt and the two previews make four; the metadata file goes into
    // metaDataDict and is not stored as a file.
    EXPECT_EQ(document.imageNamesDict->Count(), 4u);
    EXPECT_TRUE(FakePE_Calls().empty());
}

TEST_F(PenolithPackageReaderTest, TheLayerCountComesFromTheTables)
{
    struct Case {
        const char* name;
        std::function<Ref<foundation::Dictionary>()> properties;
        uint64_t layers;
    };
    // Builds the legacy table, which maps file names to layer indexes. The count is the largest
    // index plus one, not the number of entries: a.png at 3 and b.png at 0 give 4 layers.
    auto legacy = [](std::vector<std::pair<const char*, long long>> entries) {
        Ref<foundation::Dictionary> table = foundation::Dictionary::Make();
        for (auto& [file, index] : entries)
            table->SetObjectForKey(TestInteger(index).Get(), file);
        Ref<foundation::Dictionary> properties = foundation::Dictionary::Make();
        properties->SetObjectForKey(table.Get(), "LayerIndexesKey");
        return properties;
    };
    // When both tables are present the legacy one decides: index 5 gives 6 layers although Layers
    // has one entry. With no usable table the count falls back to 1.
    const Case cases[] = {
        {"four Layers entries", [] { return PropertiesWithLayers(4); }, 4},
        {"legacy largest index 3", [&] { return legacy({{"a.png", 3}, {"b.png", 0}}); }, 4},
        {"legacy table wins over Layers",
         [&] {
             Ref<foundation::Dictionary> p = legacy({{"a.png", 5}});
             p->SetObjectForKey(TestArray({TestLayerEntry(1, false, 0, "")}).Get(), "Layers");
             return p;
         },
         6},
        {"neither table", [] { return foundation::Dictionary::Make(); }, 1},
        {"Layers that is no array",
         [] {
             Ref<foundation::Dictionary> p = foundation::Dictionary::Make();
             p->SetObjectForKey(foundation::String::Make("three").Get(), "Layers");
             return p;
         },
         1},
    };
    for (const Case& c : cases) {
        package = PenolithPackageFolderFiles{};
        AddProperties(c.properties().Get());
        AddFile("Layer~0.png", TestImageBytes(10, 10, Qt::red));
        // Nine is expected by no case, so a read that left the old count in place would fail.
        wrapper->configureNumberOfLayers(9);
        EXPECT_TRUE(Read().success) << c.name;
        EXPECT_EQ(wrapper->numberOfLayers(), c.layers) << c.name;
    }
}

TEST_F(PenolithPackageReaderTest, TheLegacyMetadataFileReadsTheSameAndPropertiesWins)
{
    AddProperties(PropertiesWithLayers(3).Get(), "PenolithFileManagerCachePaths.plist");
    AddFile("Layer~0.png", TestImageBytes(10, 10, Qt::red));
    ASSERT_TRUE(Read().success);
    EXPECT_EQ(wrapper->numberOfLayers(), 3u);
    EXPECT_EQ(document.Bytes("PenolithFileManagerCachePaths.plist"), nullptr);

    // With both present Properties.plist is the one read, in either order.
    AddProperties(PropertiesWithLayers(5).Get());
    ASSERT_TRUE(Read().success);
    EXPECT_EQ(wrapper->numberOfLayers(), 5u);
    // Moves Properties.plist to the front and the legacy file to the back. The counts 5 and 3 tell
    // which of the two was read.
    std::swap(package.files.front(), package.files.back());
    ASSERT_TRUE(Read().success);
    EXPECT_EQ(wrapper->numberOfLayers(), 5u);
}

TEST_F(PenolithPackageReaderTest, UnparsableMetadataGivesEmptyMetadataAndOneLayer)
{
    // The text breaks off inside the dictionary, so parsing fails. The read still succeeds, with
    // the reason in parseError, and the stale key and the count of 7 below must both be replaced.
    AddFile("Properties.plist", foundation::Data::Make("<plist><dict><key>", 18));
    AddFile("Layer~0.png", TestImageBytes(10, 10, Qt::red));
    document.metaDataDict->SetObjectForKey(TestInteger(1).Get(), "Stale");
    wrapper->configureNumberOfLayers(7);

    PenolithPackageReadResult result = Read();
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.parseError.empty());
    EXPECT_EQ(document.metaDataDict->Count(), 0u);
    EXPECT_EQ(wrapper->numberOfLayers(), 1u);
}

TEST_F(PenolithPackageReaderTest, APackageWithoutImagesDoesNotOpenAndMakesNoError)
{
    AddProperties(PropertiesWithLayers(2).Get());
    AddFile("notes.txt", foundation::Data::Make("hello", 5));
    // Previews are no layers: they do not size the document.
    AddQuickLook("Thumbnail.png", TestImageBytes(256, 256, Qt::red));
    kit::Error error;
    PenolithPackageReadResult result = Read(&error);
    EXPECT_FALSE(result.success);
    // Failure without an error set is a distinct outcome, so a caller has to look at success and
    // cannot wait for an error.
    EXPECT_FALSE(error.IsSet());
    EXPECT_EQ(result.documentSize.width, 0);
}

TEST_F(PenolithPackageReaderTest, TheDocumentSizeComesFromTheLowestLayerWhateverTheListing)
{
    AddProperties(PropertiesWithLayers(3).Get());
    AddFile("aaa.png", TestImageBytes(7, 7, Qt::red));        // a foreign image, first by name
    AddFile("Layer~2.png", TestImageBytes(50, 40, Qt::red));
    // Layer numbers are compared as numbers: as text, Layer~10.png would come before Layer~2.png
    // and the size would be 9 by 9.
    AddFile("Layer~10.png", TestImageBytes(9, 9, Qt::red));
    AddFile("Layer~1.png", foundation::Data::Make("junk", 4)); // no image: passed over
    for (int turn = 0; turn < 2; ++turn) {
        PenolithPackageReadResult result = Read();
        ASSERT_TRUE(result.success);
        EXPECT_EQ(result.documentSize.width, 50);
        EXPECT_EQ(result.documentSize.height, 40);
        std::reverse(package.files.begin(), package.files.end());
    }
}

TEST_F(PenolithPackageReaderTest, HostilePackagesAreRefusedOrReadSafely)
{
    // Too many layers: the package is refused before any layer is built.
    Ref<foundation::Dictionary> table = foundation::Dictionary::Make();
    // The index is 2 to the power of 62, so a count of one more than that would be asked for.
    table->SetObjectForKey(TestInteger(4611686018427387904LL).Get(), "Layer~0.png");
    Ref<foundation::Dictionary> properties = foundation::Dictionary::Make();
    properties->SetObjectForKey(table.Get(), "LayerIndexesKey");
    AddProperties(properties.Get());
    AddFile("Layer~0.png", TestImageBytes(10, 10, Qt::red));
    wrapper->configureNumberOfLayers(2);
    kit::Error error;
    EXPECT_FALSE(Read(&error).success);
    EXPECT_EQ(error.code, 8);
    EXPECT_EQ(error.localizedDescription, "Penolith wasn't able to open your document because it has too many layers...");
    // The count set before the read is untouched, which shows that the refusal comes before the
    // wrapper is configured.
    EXPECT_EQ(wrapper->numberOfLayers(), 2u);

    std::vector<Ref<foundation::Object>> layers;
    for (int i = 0; i < 2000; ++i)
        layers.push_back(TestLayerEntry(100, false, 0, ""));
    properties = foundation::Dictionary::Make();
    properties->SetObjectForKey(TestArray(layers).Get(), "Layers");
    package = PenolithPackageFolderFiles{};
    AddProperties(properties.Get());
    AddFile("Layer~0.png", TestImageBytes(10, 10, Qt::red));
    error = kit::Error{};
    EXPECT_FALSE(Read(&error).success);
    EXPECT_EQ(error.code, 8);

    // An image announcing a side beyond any document sizes nothing.
    package = PenolithPackageFolderFiles{};
    AddProperties(PropertiesWithLayers(1).Get());
    // Only the beginning of a PNG, with no image data, so the size can only be taken from its
    // header. No other image is left to size the document, and the read fails.
    std::vector<uint8_t> header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0, 0, 0, 1, 0, 1, 0, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    AddFile("Layer~0.png", foundation::Data::Make(header.data(), header.size()));
    EXPECT_FALSE(Read().success);

    // A root that is no dictionary reads as no metadata.
    package = PenolithPackageFolderFiles{};
    // An array is a valid property list, so the XML itself parses; the wrong root type is what has
    // to be reported through parseError.
    AddFile("Properties.plist", foundation::PropertyList_WriteXML(TestArray({TestInteger(1)}).Get(), nullptr));
    AddFile("Layer~0.png", TestImageBytes(10, 10, Qt::red));
    PenolithPackageReadResult result = Read();
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.parseError.empty());
    EXPECT_EQ(wrapper->numberOfLayers(), 1u);
}

TEST_F(PenolithPackageReaderTest, ATopLevelFileWinsOverAQuickLookFileOfTheSameName)
{
    AddProperties(PropertiesWithLayers(1).Get());
    Ref<foundation::Data> layer = TestImageBytes(10, 10, Qt::red);
    AddFile("Layer~0.png", layer);
    // Both images are 10 by 10, so only the identity of the stored bytes tells which one won.
    AddQuickLook("Layer~0.png", TestImageBytes(10, 10, Qt::blue));
    ASSERT_TRUE(Read().success);
    EXPECT_EQ(document.Bytes("Layer~0.png"), layer.Get());
}

} // namespace
