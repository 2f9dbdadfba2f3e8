// Opening files by type: package wrappers, PSD files and zipped documents
// through the temporary package, and flat image files.
#include "documents/document/PenolithDocumentReader.h"

#include "DocumentFilesTestSupport.h"

#include "documents/PenolithPackageFolder.h"
#include "documents/PenolithZipFile.h"

#include "foundation/PropertyList.h"
#include "foundation/StandardDirectories.h"

#include <filesystem>
#include <fstream>

using foundation::Ref;

namespace {

// Gives the reader tests a scratch folder, packages to unpack and replaceable importers, and
// removes what they leave on disk.
class PenolithDocumentReaderTest : public DocumentFilesTest {
protected:
    void TearDown() override
    {
        // Passing an error code makes remove_all report a failure there instead of throwing, so a
        // test that made no package still ends normally.
        std::error_code ignored;
        std::filesystem::remove_all(TemporaryPackage(), ignored);
        // Stays empty unless a test asked for a scratch path, and then there is no folder to
        // remove.
        if (!scratch.empty())
            std::filesystem::remove_all(scratch, ignored);
        DocumentFilesTest::TearDown();
    }

    // Must name the same folder the reader unpacks into; the PSD test compares the two. It is one
    // fixed path for all imports, so leftovers have to go between tests.
    static std::string TemporaryPackage() { return foundation::TemporaryDirectory() + "/Parsed File.pnt"; }

    // Gives a path inside a folder that is made on the first call and shared by later calls in the
    // same test. The file itself is not created.
    std::string Scratch(const std::string& name)
    {
        if (scratch.empty()) {
            // An array and not a pointer to a literal, because mkdtemp writes the final name over
            // the X characters in place.
            char pattern[] = "/tmp/penolith-reader-test-XXXXXX";
            if (char* made = mkdtemp(pattern))
                scratch = made;
        }
        return scratch + "/" + name;
    }

    // A package of `layers` layers of 30 x 20 pixels.
    static PenolithPackageContents Package(size_t layers)
    {
        PenolithPackageContents contents;
        Ref<foundation::Dictionary> properties = foundation::Dictionary::Make();
        std::vector<Ref<foundation::Object>> entries;
        // The same name goes into the layer's entry and its file, which ties the two together.
        // Three layers give Layer~0.png to Layer~2.png.
        for (size_t i = 0; i < layers; ++i) {
            std::string name = "Layer~" + std::to_string(i) + ".png";
            entries.push_back(TestLayerEntry(100, false, 0, name));
            contents.files.push_back({name, TestImageBytes(30, 20, Qt::red)});
        }
        properties->SetObjectForKey(TestArray(entries).Get(), "Layers");
        contents.properties = foundation::PropertyList_WriteXML(properties.Get(), nullptr);
        contents.hasQuickLook = true;
        // Keeps nearly the shape of the 30 x 20 layers: 256 * 20 / 30 is about 170.7, cut to 170.
        contents.quickLookFiles.push_back({"Thumbnail.png", TestImageBytes(256, 170, Qt::red)});
        return contents;
    }

    std::string scratch;
    // Tests put their own parse functions in here; those that read real files pass the standard
    // importers instead.
    PenolithDocumentImporters importers;
};

TEST_F(PenolithDocumentReaderTest, APackageWrapperIsReadWithItsQuickLookFolder)
{
    // The property list is empty, so the width of 30 expected below has to come from the layer
    // image and not from a stored size.
    Ref<kit::FileWrapper> package = kit::FileWrapper::MakeDirectory();
    package->AddRegularFile(foundation::PropertyList_WriteXML(foundation::Dictionary::Make().Get(), nullptr).Get(),
                            "Properties.plist");
    package->AddRegularFile(TestImageBytes(30, 20, Qt::red).Get(), "Layer~0.png");
    Ref<kit::FileWrapper> quickLook = kit::FileWrapper::MakeDirectory();
    quickLook->SetPreferredFilename("QuickLook");
    quickLook->AddRegularFile(TestImageBytes(8, 8, Qt::red).Get(), "Preview.jpg");
    package->AddFileWrapper(quickLook.Get());
    Ref<kit::FileWrapper> other = kit::FileWrapper::MakeDirectory();
    // A second folder with a different name shows that subfolders are not read in general: its
    // image must not turn up among the document's files.
    other->SetPreferredFilename("Elsewhere");
    other->AddRegularFile(TestImageBytes(8, 8, Qt::red).Get(), "Hidden.png");
    package->AddFileWrapper(other.Get());

    kit::Error error;
    PenolithDocumentReadOutcome outcome =
        PenolithDocumentReader_ReadFileWrapper(package.Get(), document.Files(), wrapper.Get(), &error);
    ASSERT_TRUE(outcome.success);
    EXPECT_EQ(outcome.loadedFormat, 0);
    EXPECT_EQ(outcome.documentSize.width, 30);
    // The outcome holds the very wrapper that was passed in, not a copy.
    EXPECT_EQ(outcome.documentFileWrapper.Get(), package.Get());
    EXPECT_NE(document.Bytes("Preview.jpg"), nullptr);
    EXPECT_EQ(document.Bytes("Hidden.png"), nullptr);
    // Layer~0.png and Preview.jpg; the image in the other folder is not counted.
    EXPECT_EQ(document.imageNamesDict->Count(), 2u);

    // A regular file is no package.
    Ref<kit::FileWrapper> file = kit::FileWrapper::MakeRegularFile(TestImageBytes(8, 8, Qt::red).Get());
    EXPECT_FALSE(PenolithDocumentReader_ReadFileWrapper(file.Get(), document.Files(), wrapper.Get(), &error).success);
}

TEST_F(PenolithDocumentReaderTest, APSDFileIsReadThroughTheTemporaryPackageAsADraft)
{
    // A stale package of an earlier import is removed before the import.
    std::filesystem::create_directories(TemporaryPackage());
    std::ofstream(TemporaryPackage() + "/Layer~7.png") << "stale";
    std::string given;
    // Stands in for the PSD parser: it gets the source path and the folder to fill, and returns 0
    // for success.
    importers.parsePSD = [&](const std::string& path, const std::string& output) {
        given = path;
        EXPECT_EQ(output, TemporaryPackage());
        // The stale folder made above must be gone before the parser runs, or its Layer~7.png
        // would be mixed with the new layers.
        EXPECT_FALSE(std::filesystem::exists(output));
        std::string reason;
        EXPECT_TRUE(PenolithPackageFolder_Write(Package(3), output, &reason)) << reason;
        return 0;
    };
    kit::Error error;
    PenolithDocumentReadOutcome outcome = PenolithDocumentReader_ImportPSD("/somewhere/art.psd", document.Files(),
                                                                           wrapper.Get(), importers, &error);
    ASSERT_TRUE(outcome.success);
    EXPECT_EQ(given, "/somewhere/art.psd");
    // Although the data came through a native package, the outcome keeps the PSD format and is a
    // draft.
    EXPECT_EQ(outcome.loadedFormat, 3);
    EXPECT_TRUE(outcome.draft);
    EXPECT_EQ(wrapper->numberOfLayers(), 3u);
    EXPECT_EQ(document.Bytes("Layer~7.png"), nullptr);
    EXPECT_NE(document.Bytes("Layer~2.png"), nullptr);
    // The unpacked folder stays until the next use.
    EXPECT_TRUE(std::filesystem::exists(TemporaryPackage() + "/Properties.plist"));
}

// Covers both places where an import can fail: the parsing, which gives code 9, and the reading of
// the package afterwards, which gives its own code.
TEST_F(PenolithDocumentReaderTest, AFailedPSDImportIsADraftWithAnError)
{
    struct Case {
        const char* name;
        std::function<int(const std::string&, const std::string&)> parse;
        long code;
    };
    // A parser outcome other than 0 and an empty function are treated alike. The last case relies
    // on the reader clearing the temporary folder, as an older package there could be read as the
    // result.
    const Case cases[] = {
        {"import outcome 2", [](const std::string&, const std::string&) { return 2; }, 9},
        {"no importer", nullptr, 9},
        // The import claims success but left nothing readable.
        {"nothing written", [](const std::string&, const std::string&) { return 0; }, kit::FileReadUnknownErrorCode},
    };
    for (const Case& c : cases) {
        importers.parsePSD = c.parse;
        // Made anew in each pass, so a code left by the case before cannot satisfy the check.
        kit::Error error;
        PenolithDocumentReadOutcome outcome =
            PenolithDocumentReader_ImportPSD("/x.psd", document.Files(), wrapper.Get(), importers, &error);
        EXPECT_FALSE(outcome.success) << c.name;
        // Format and draft are set on failure as well, so a caller can rely on them before looking
        // at success.
        EXPECT_EQ(outcome.loadedFormat, 3) << c.name;
        EXPECT_TRUE(outcome.draft) << c.name;
        EXPECT_EQ(error.code, c.code) << c.name;
    }
}

TEST_F(PenolithDocumentReaderTest, AZippedDocumentIsUnpackedAndReadOrKeepsTheUnpackersError)
{
    // Writes a valid package of two layers in place of unpacking an archive; the path of the
    // archive is never opened here.
    importers.parsePNZ = [](const std::string&, const std::string& output, kit::Error*) {
        std::string reason;
        return PenolithPackageFolder_Write(Package(2), output, &reason);
    };
    kit::Error error;
    PenolithDocumentReadOutcome outcome =
        PenolithDocumentReader_ImportZipped("/d.pnz", document.Files(), wrapper.Get(), importers, &error);
    ASSERT_TRUE(outcome.success);
    EXPECT_EQ(outcome.loadedFormat, 0);
    // Unlike a PSD import this is no draft, since the archive holds the document's own format.
    EXPECT_FALSE(outcome.draft);
    EXPECT_EQ(wrapper->numberOfLayers(), 2u);

    // Fails with an error of its own, which the reader must hand on unchanged. The PSD parser has
    // no error parameter, which is why its failures share code 9.
    importers.parsePNZ = [](const std::string&, const std::string&, kit::Error* failure) {
        kit::Error_Set(failure, kit::Error_Make("Penolith", 5, "bad archive"));
        return false;
    };
    error = kit::Error{};
    outcome = PenolithDocumentReader_ImportZipped("/d.pnz", document.Files(), wrapper.Get(), importers, &error);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(error.code, 5);
    EXPECT_EQ(error.localizedDescription, "bad archive");
}

TEST_F(PenolithDocumentReaderTest, AnImageFileIsImportedAndAMissingOneRefused)
{
    std::string path = Scratch("photo.png");
    ASSERT_TRUE(TestImageBytes(64, 32, Qt::green)->WriteToFile(path.c_str(), false));
    // Passes no error object, so a successful import must work without one.
    PenolithDocumentReadOutcome outcome =
        PenolithDocumentReader_ImportImage(path, "public.png", document.Files(), wrapper.Get(), nullptr);
    ASSERT_TRUE(outcome.success);
    EXPECT_EQ(outcome.loadedFormat, 1);
    EXPECT_EQ(outcome.documentSize.width, 64);
    // A flat image has no package behind it, so there is no wrapper to keep.
    EXPECT_FALSE(outcome.documentFileWrapper);

    kit::Error error;
    outcome = PenolithDocumentReader_ImportImage(Scratch("missing.png"), "public.png", document.Files(),
                                                 wrapper.Get(), &error);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(error.code, 7);
}

// Runs the standard importers on a real file, so parsing, writing the package and reading it back
// are tested as one chain.
TEST_F(PenolithDocumentReaderTest, ARealPSDFileOpensThroughTheImportFront)
{
    kit::Error error;
    PenolithDocumentReadOutcome outcome = PenolithDocumentReader_ImportPSD(
        std::string(PENOLITH_TEST_FIXTURES_DIR) + "/psd/im_rgb8_rle.psd", document.Files(), wrapper.Get(),
        PenolithDocumentImporters_Standard(), &error);
    ASSERT_TRUE(outcome.success) << error.localizedDescription;
    EXPECT_EQ(outcome.loadedFormat, 3);
    EXPECT_TRUE(outcome.draft);
    EXPECT_EQ(outcome.documentSize.width, 6);
    EXPECT_EQ(outcome.documentSize.height, 4);
    EXPECT_GE(wrapper->numberOfLayers(), 2u);
    // Layers are numbered from 0, so this is the second of the at least two layers.
    EXPECT_NE(document.Bytes("Layer~1.png"), nullptr);

    // A file that is no PSD fails the import.
    std::string notPSD = Scratch("fake.psd");
    // Begins with the four letters of the PSD signature, so a look at the signature alone would
    // let this file pass.
    std::ofstream(notPSD) << "8BPS but not really";
    error = kit::Error{};
    outcome = PenolithDocumentReader_ImportPSD(notPSD, document.Files(), wrapper.Get(),
                                               PenolithDocumentImporters_Standard(), &error);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(error.code, 9);
    EXPECT_TRUE(outcome.draft);
}

TEST_F(PenolithDocumentReaderTest, ARealZippedDocumentOpensAndADamagedOneIsRefused)
{
    std::string folder = Scratch("package");
    std::string reason;
    ASSERT_TRUE(PenolithPackageFolder_Write(Package(2), folder, &reason)) << reason;
    Ref<foundation::Data> thumbnail = TestImageBytes(256, 170, Qt::red);
    kit::Error failure;
    // Builds the archive with the program's own writer, so the test covers the way out and back
    // in.
    Ref<foundation::Data> zipped = PenolithZipFile_DataFromPackage(thumbnail.Get(), folder, &failure);
    ASSERT_TRUE(zipped) << failure.localizedDescription;
    std::string path = Scratch("drawing.pnz");
    ASSERT_TRUE(zipped->WriteToFile(path.c_str(), false));

    kit::Error error;
    PenolithDocumentReadOutcome outcome = PenolithDocumentReader_ImportZipped(
        path, document.Files(), wrapper.Get(), PenolithDocumentImporters_Standard(), &error);
    ASSERT_TRUE(outcome.success) << error.localizedDescription;
    EXPECT_EQ(outcome.loadedFormat, 0);
    EXPECT_EQ(wrapper->numberOfLayers(), 2u);
    EXPECT_EQ(outcome.documentSize.width, 30);

    std::string damaged = Scratch("damaged.pnz");
    // Keeps the first half of the bytes. A zip archive has its central directory at the end, so
    // the cut one has lost it.
    Ref<foundation::Data> cut = foundation::Data::Make(zipped->Bytes(), zipped->Length() / 2);
    ASSERT_TRUE(cut->WriteToFile(damaged.c_str(), false));
    error = kit::Error{};
    outcome = PenolithDocumentReader_ImportZipped(damaged, document.Files(), wrapper.Get(),
                                                  PenolithDocumentImporters_Standard(), &error);
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(error.IsSet());
    // The count is that of the document opened before: the refused archive has not changed the
    // layers already loaded.
    EXPECT_EQ(wrapper->numberOfLayers(), 2u);
}

} // namespace
