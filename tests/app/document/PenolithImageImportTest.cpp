// A flat image opened as a document: two layers with the image on layer 1,
// or one for a JPEG; and the files that are refused.
#include "documents/document/PenolithImageImport.h"

#include "documents/document/PenolithDocumentType.h"

#include "DocumentFilesTestSupport.h"
#include "support/PeerPython.h"

#include "kit/DocumentController.h"

#include <filesystem>

#include <QBuffer>
#include <QImageWriter>

using foundation::Ref;

namespace {

class PenolithImageImportTest : public DocumentFilesTest {};

std::string TestFolder()
{
    // mkdtemp writes the unique name over the X characters in place, so this must be a writable
    // array and not a pointer to a literal. An empty string is returned if the folder could not be
    // made.
    char name[] = "/tmp/penolith-image-import-XXXXXX";
    return ::mkdtemp(name) ? std::string(name) : std::string();
}

TEST_F(PenolithImageImportTest, APNGBecomesLayerOneOfTwo)
{
    // Leftovers of an earlier document are planted in all three containers. The read has to clear
    // them, or the counts of one image and one metadata entry below would be too high.
    document.modifiedLayers->AddObject(TestInteger(3).Get());
    document.imageNamesDict->SetObjectForKey(TestImageBytes(4, 4, Qt::black).Get(), "Layer~0.png");
    document.metaDataDict->SetObjectForKey(TestInteger(1).Get(), "Orientation");
    // The half-transparent colour shows that alpha survives the import, not just the colour
    // channels.
    Ref<foundation::Data> file = TestImageBytes(640, 480, QColor(200, 40, 10, 128));

    kit::Error error;
    PenolithImageImportResult result =
        PenolithImageImport_Read(file.Get(), "public.png", document.Files(), wrapper.Get(), &error);

    ASSERT_TRUE(result.success);
    // The format is 1 here and for the other non-JPEG images below, and 2 for a JPEG.
    EXPECT_EQ(result.loadedFormat, 1);
    EXPECT_EQ(result.documentSize.width, 640);
    EXPECT_EQ(result.documentSize.height, 480);
    EXPECT_EQ(wrapper->numberOfLayers(), 2u);
    EXPECT_TRUE(document.Modified().empty());
    // Layer 0 exists but has no stored image, so two layers go with a single entry.
    EXPECT_EQ(document.imageNamesDict->Count(), 1u);
    ASSERT_NE(document.Bytes("Layer~1.png"), nullptr);
    // Samples the middle of the 640 x 480 image, with a small tolerance for rounding in the
    // conversion to stored PNG bytes and back.
    QColor pixel = TestPixel(document.Bytes("Layer~1.png"), 320, 240);
    EXPECT_NEAR(pixel.red(), 200, 2);
    EXPECT_NEAR(pixel.alpha(), 128, 1);
    // The metadata is the legacy table alone.
    EXPECT_EQ(document.metaDataDict->Count(), 1u);
    // The table maps an image's file name to its layer index; the JPEG case has the same table
    // with 0 for its only layer.
    auto* table = foundation::As<foundation::Dictionary>(document.metaDataDict->ObjectForKey("LayerIndexesKey"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Count(), 1u);
    EXPECT_EQ(foundation::As<foundation::Number>(table->ObjectForKey("Layer~1.png"))->LongLongValue(), 1);
}

TEST_F(PenolithImageImportTest, AJPEGBecomesTheOnlyLayer)
{
    // JPEG has no alpha channel, and its image goes onto layer 0 with no second layer. The null
    // error pointer below shows that a caller may leave the error out.
    Ref<foundation::Data> file = TestImageBytes(30, 20, Qt::blue, "jpeg");
    PenolithImageImportResult result =
        PenolithImageImport_Read(file.Get(), "public.jpeg", document.Files(), wrapper.Get(), nullptr);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.loadedFormat, 2);
    EXPECT_EQ(wrapper->numberOfLayers(), 1u);
    ASSERT_NE(document.Bytes("Layer~0.png"), nullptr);
    EXPECT_EQ(document.Bytes("Layer~1.png"), nullptr);
    // Stored as PNG whatever the file was.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(document.Bytes("Layer~0.png")->Bytes()) + 1, 3), "PNG");
    // JPEG compression is lossy, so the blue may drift a little further than in the PNG case.
    EXPECT_NEAR(TestPixel(document.Bytes("Layer~0.png"), 15, 10).blue(), 255, 4);
    auto* table = foundation::As<foundation::Dictionary>(document.metaDataDict->ObjectForKey("LayerIndexesKey"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(foundation::As<foundation::Number>(table->ObjectForKey("Layer~0.png"))->LongLongValue(), 0);
}

// Files that another program (Pillow) wrote in the formats the toolkit's
// readers offer open like a PNG: the type their extension registers, the
// image on layer 1 of two.
TEST_F(PenolithImageImportTest, EveryFormatTheToolkitReadsOpensAsALayer)
{
    // The images come from an outside Python with Pillow; where that is not installed the test is
    // skipped rather than failed.
    if (!PeerPython_Has({"PIL"}))
        GTEST_SKIP() << PeerPythonPath << " with PIL is not there to write the images";
    std::string folder = TestFolder();
    // The script receives the folder first and the extensions after it. WebP is saved lossless,
    // since lossy compression could push the colour past the tolerance of 2 checked below.
    PeerPythonResult made = PeerPython_Run(R"(
import sys
from PIL import Image
image = Image.new('RGB', (12, 8), (30, 160, 220))
for extension in sys.argv[2:]:
    image.save(sys.argv[1] + '/picture.' + extension, lossless=True) if extension == 'webp' else image.save(sys.argv[1] + '/picture.' + extension)
)",
                                           {folder, "gif", "bmp", "webp", "tga", "ppm", "tiff"});
    ASSERT_EQ(made.status, 0);
    Ref<kit::DocumentController> controller = foundation::MakeRef<kit::DocumentController>();
    // The type lookup by extension depends on this registration, which is undone with a null
    // controller at the end because it outlives the test's own controller variable.
    PenolithDocumentType_Register(controller.Get());
    const struct {
        const char* extension;
        const char* type;
    } cases[] = {
        {"gif", "com.compuserve.gif"},     {"bmp", "com.microsoft.bmp"}, {"webp", "org.webmproject.webp"},
        {"tga", "com.truevision.tga-image"}, {"ppm", "public.ppm"},    {"tiff", "public.tiff"},
    };
    // The same document and wrapper serve all six formats, so each read also has to replace what
    // the previous one left.
    for (const auto& c : cases) {
        std::string path = folder + "/picture." + c.extension;
        EXPECT_EQ(controller->TypeForPath(path), c.type) << "the toolkit reads no " << c.extension;
        Ref<foundation::Data> file = foundation::Data::MakeWithContentsOfFile(path.c_str());
        ASSERT_TRUE(file) << path;
        kit::Error error;
        PenolithImageImportResult result =
            PenolithImageImport_Read(file.Get(), controller->TypeForPath(path), document.Files(), wrapper.Get(), &error);
        ASSERT_TRUE(result.success) << c.extension << ": " << error.localizedDescription;
        EXPECT_EQ(result.loadedFormat, 1) << c.extension;
        EXPECT_EQ(result.documentSize.width, 12) << c.extension;
        EXPECT_EQ(result.documentSize.height, 8) << c.extension;
        EXPECT_EQ(wrapper->numberOfLayers(), 2u) << c.extension;
        ASSERT_NE(document.Bytes("Layer~1.png"), nullptr) << c.extension;
        // The middle of the 12 x 8 picture. All three channels differ, so swapped red and blue
        // would be noticed.
        QColor pixel = TestPixel(document.Bytes("Layer~1.png"), 6, 4);
        EXPECT_NEAR(pixel.red(), 30, 2) << c.extension;
        EXPECT_NEAR(pixel.green(), 160, 2) << c.extension;
        EXPECT_NEAR(pixel.blue(), 220, 2) << c.extension;
    }
    PenolithDocumentType_Register(nullptr);
    std::filesystem::remove_all(folder);
}

// A PNG whose header announces a size, followed by nothing that decodes.
Ref<foundation::Data> PNGHeaderOnly(uint32_t width, uint32_t height)
{
    // The eight signature bytes of a PNG, then the length 13 and the type of the IHDR chunk.
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores its numbers with the high byte first: a width of 20000 becomes 0, 0, 0x4e, 0x20.
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods of 0.
    // With the two sizes this makes up the 13 bytes announced.
    for (uint8_t b : {8, 6, 0, 0, 0})
        bytes.push_back(b);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(0); // CRC not checked by the size reader
    return foundation::Data::Make(bytes.data(), bytes.size());
}

TEST_F(PenolithImageImportTest, FilesThatAreNoUsableImageAreRefused)
{
    Ref<foundation::Data> good = TestImageBytes(64, 64, Qt::red);
    // The first half keeps a valid header and a size of 64 x 64, so the refusal has to come from
    // the decoding and not from the size check.
    Ref<foundation::Data> truncated = foundation::Data::Make(good->Bytes(), good->Length() / 2);
    const char text[] = "not an image at all";
    struct Case {
        const char* name;
        Ref<foundation::Data> bytes;
    };
    // The cases fail at different depths: no data, no image format, a size over the limit, and an
    // allowed size with no pixels behind it. All must end in the same error.
    const Case cases[] = {
        {"no bytes", nullptr},
        {"empty", foundation::Data::Make(nullptr, 0)},
        {"text", foundation::Data::Make(text, sizeof text)},
        {"truncated PNG", truncated},
        {"wider than a document", PNGHeaderOnly(20000, 10)},
        {"header only", PNGHeaderOnly(100, 100)},
    };
    for (const Case& c : cases) {
        // Planted again for each case, because a refused file still empties the image and metadata
        // dictionaries. The layer count of 5 differs from both the 1 and the 2 of a successful
        // read, so a count that was set too early would show.
        document.imageNamesDict->SetObjectForKey(good.Get(), "stale.png");
        wrapper->configureNumberOfLayers(5);
        kit::Error error;
        PenolithImageImportResult result =
            PenolithImageImport_Read(c.bytes.Get(), "public.png", document.Files(), wrapper.Get(), &error);
        EXPECT_FALSE(result.success) << c.name;
        // Every refusal gives the same code, domain and text; the caller cannot tell the reasons
        // apart.
        EXPECT_EQ(error.code, 7) << c.name;
        EXPECT_EQ(error.domain, "Penolith");
        EXPECT_EQ(error.localizedDescription, "Penolith wasn't able to open this image...");
        // The size stays 0 even where the header announced one, as with 100 x 100, so a failed
        // result never carries a plausible size.
        EXPECT_EQ(result.documentSize.width, 0) << c.name;
        EXPECT_EQ(document.imageNamesDict->Count(), 0u) << c.name;
        EXPECT_EQ(document.metaDataDict->Count(), 0u) << c.name;
        // The failed read leaves the layer count alone.
        EXPECT_EQ(wrapper->numberOfLayers(), 5u) << c.name;
    }
}

} // namespace
