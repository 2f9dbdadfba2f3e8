/*
 * Turns a canvas and its layers into file bytes (flat pictures, a PSD, a zipped package) and into
 * files on disk, and checks each result against a fake engine. A test sets the layers first, then
 * scripts the engine's answers where it needs particular ones, and only then calls the function
 * with a source made of canvas, wrapper and size. The result is judged by its leading bytes, by
 * reading it back with a parser, or by the requests left in the journal. Sizes are given with
 * fractions on purpose, to pin down truncation.
 */
#include "documents/document/PenolithDocumentData.h"
#include "documents/document/PenolithDocumentExports.h"

#include "documents/PenolithPackageFolder.h"
#include "documents/PenolithTemporaryPackage.h"
#include "documents/PenolithZipFile.h"

#include "DocumentTestSupport.h"
#include "app/documents/PackageTestFolder.h"

#include "foundation/MutableData.h"
#include "foundation/Null.h"
#include "psdparser/reader/PsdImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using Lines = std::vector<std::string>;

namespace {

// Premultiplied pixels of one colour, as the engine would hand them out.
foundation::Ref<foundation::Data> Pixels(int64_t width, int64_t height, const uint8_t rgba[4])
{
    // Rows follow each other without padding, so a 6 x 4 picture is 96 bytes.
    foundation::Ref<foundation::MutableData> data = foundation::MutableData::Make();
    for (int64_t i = 0; i < width * height; ++i)
        data->Append(rgba, 4);
    return data;
}

std::string Bytes(const foundation::Data* data)
{
    // Null becomes an empty string, so a missing result fails the comparison instead of crashing.
    // The explicit length keeps zero bytes inside the data.
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string();
}

class DocumentData : public DocumentEngineTest {
protected:
    // The source borrows the fixture's canvas and wrapper, so it must not outlive the test.
    PenolithDocumentDataSource Source(kit::Size size) { return {&canvas, wrapper.Get(), size}; }
};

} // namespace

TEST_F(DocumentData, FlatImagesAreReadAtWholePixelsAndEncodedByType)
{
    SetLayers({{}, {}});
    // Signatures carry their length because "II*\0" ends in a zero byte that a plain literal would
    // lose. The GIF type is expected to give the same TIFF signature as public.tiff.
    struct Case {
        const char* type;
        std::string signature;
    } cases[] = {
        {"public.jpeg", std::string("\xff\xd8\xff", 3)},
        {"public.png", std::string("\x89PNG", 4)},
        {"public.tiff", std::string("II*\0", 4)},
        {"com.compuserve.gif", std::string("II*\0", 4)},
    };
    for (const Case& c : cases) {
        // Earlier calls must be gone, because calls[0] below has to be this case's own request.
        FakePE_TakeCalls();
        kit::Error error;
        foundation::Ref<foundation::Data> bytes =
            PenolithDocumentData_FlatImage(Source({20.7, 10.2}), c.type, nullptr, &error);
        EXPECT_EQ(Bytes(bytes.Get()).substr(0, c.signature.size()), c.signature) << c.type;
        Lines calls = journal.Take();
        ASSERT_FALSE(calls.empty());
        // 20.7 x 10.2 is cut to 20 x 10; rounding would ask for a width of 21.
        EXPECT_EQ(calls[0], "PEGetPreviewRawData(<PreviewExporter>, 20, 10, false)") << c.type;
    }
}

TEST_F(DocumentData, WithoutAPictureFromTheEngineTheFlatImageFailsWithCode2)
{
    SetLayers({{}});
    // The wrapper and size stay usable, so the null canvas alone causes the failure.
    PenolithDocumentDataSource noCanvas{nullptr, wrapper.Get(), {20, 10}};
    kit::Error error;
    EXPECT_FALSE(PenolithDocumentData_FlatImage(noCanvas, "public.png", nullptr, &error));
    EXPECT_EQ(error.domain, "Penolith");
    EXPECT_EQ(error.code, 2);
    EXPECT_EQ(error.localizedDescription, "Penolith wasn't able to save your document because a preview is missing...");
}

TEST_F(DocumentData, WritingAFlatImageLowersTheLoadedFormatByTheLayerCount)
{
    // Format 2 survives one layer but falls to 0 with two; format 1 survives two layers but falls
    // to 0 with three.
    struct Case {
        int32_t format;
        size_t layers;
        int32_t after;
    } cases[] = {{2, 2, 0}, {2, 1, 2}, {1, 2, 1}, {1, 3, 0}};
    for (const Case& c : cases) {
        SetLayers(std::vector<TestLayerSettings>(c.layers));
        // A fresh copy per case, since the call writes the new format through the pointer.
        int32_t format = c.format;
        PenolithDocumentData_FlatImage(Source({8, 8}), "public.png", &format, nullptr);
        EXPECT_EQ(format, c.after) << c.format << " with " << c.layers;
    }
}

TEST_F(DocumentData, ThePSDHasOneLayerPerAnsweredEngineLayerWithItsSettings)
{
    // Each entry is blend mode, opacity in percent and hidden flag, so layer 1 is the hidden one
    // at 47.6 percent.
    SetLayers({{0, 100, false}, {5, 47.6, true}, {19, 100, false}, {0, 100, false}});
    const uint8_t red[4] = {255, 0, 0, 255};
    FakePE_SetObjectAnswer("onLayerRawDataReady", Pixels(6, 4, red).Get());
    // Layer 3 is empty: the engine answers it with the null marker.
    FakePE_SetRequestScript("PEGetLayerCurrentRawData", [](const FakePERequest& request) {
        // The replaced answer stays in force, so this works only because layer 3 is asked after
        // the other three.
        if (request.numbers[0] == 3)
            FakePE_SetObjectAnswer("onLayerRawDataReady", foundation::Null::Get());
    });
    foundation::Ref<foundation::Data> file = PenolithDocumentData_PSD(Source({6.9, 4.5}));
    ASSERT_TRUE(file);
    psdparser::PsdImage read;
    ASSERT_EQ(psdparser::PsdImage_LoadMemory(file->Bytes(), file->Length(), &read), psdparser::PsdStatusOK);
    EXPECT_EQ(read.width, 6);
    EXPECT_EQ(read.height, 4);
    // The unanswered fourth layer is left out, not written as an empty one.
    ASSERT_EQ(read.layers.size(), 3u);
    const char* names[] = {"Layer 0", "Layer 1", "Layer 2"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.layers[i].name.substr(0, 7), names[i]);
        EXPECT_EQ(read.layers[i].width, 6);
        // Red as alpha, red, green, blue: the bytes 255, 0, 0, 255 are read back in another order.
        EXPECT_EQ(read.layers[i].image_data[0], 0xFFFF0000u);
    }
    EXPECT_FALSE(read.layers[1].visible);
    // 47.6 percent is first rounded to 0.48, and 0.48 * 255 = 122.4 gives 122. Without that
    // rounding it would be 121.
    EXPECT_EQ(read.layers[1].opacity, 122); // 0.48
    std::string bytes = Bytes(file.Get());
    // A PSD blend key has four bytes, hence the blank after "mul", and follows the 8BIM signature.
    EXPECT_NE(bytes.find("8BIMmul "), std::string::npos);
    EXPECT_NE(bytes.find("8BIMsmud"), std::string::npos);
}

TEST_F(DocumentData, APSDWithNoAnsweredLayerIsNone)
{
    // With both layers answered by null there is nothing to store, and the result is null, not a
    // PSD without layers.
    SetLayers({{}, {}});
    FakePE_SetObjectAnswer("onLayerRawDataReady", foundation::Null::Get());
    EXPECT_FALSE(PenolithDocumentData_PSD(Source({6, 4})));
}

TEST_F(DocumentData, TheZippedFormArchivesThePackageItsWriterMakes)
{
    foundation::Ref<foundation::Data> thumbnail = foundation::Data::Make("\x89PNG\r\n\x1a\nthumb", 13);
    // Something left over from an earlier use of the path goes first.
    std::filesystem::create_directories(PenolithTemporaryPackage_Path());
    std::ofstream(PenolithTemporaryPackage_Path() + "/Layer~9.png") << "stale";
    std::string writtenAt;
    // Runs inside the Zipped call, so capturing locals by reference is fine. It notes the path it
    // was given, to be compared with the temporary package's path.
    auto writer = [&](const std::string& path, kit::Error*) {
        writtenAt = path;
        PenolithPackageContents contents;
        contents.properties = foundation::Data::Make("<plist/>", 8);
        for (int i = 0; i < 3; ++i)
            contents.files.push_back({"Layer~" + std::to_string(i) + ".png", foundation::Data::Make("px", 2)});
        contents.hasQuickLook = true;
        contents.quickLookFiles = {{"Preview.jpg", foundation::Data::Make("j", 1)}, {"Thumbnail.png", thumbnail}};
        return PenolithPackageFolder_Write(contents, path, nullptr);
    };
    kit::Error error;
    foundation::Ref<foundation::Data> file = PenolithDocumentData_Zipped(thumbnail.Get(), writer, &error);
    ASSERT_TRUE(file) << error.localizedDescription;
    EXPECT_EQ(writtenAt, PenolithTemporaryPackage_Path());
    // 16 is the length of "/Parsed File.pnt".
    EXPECT_EQ(writtenAt.substr(writtenAt.size() - 16), "/Parsed File.pnt");
    EXPECT_FALSE(std::filesystem::exists(writtenAt + "/bundle.zip"));

    PackageTestFolder out;
    ASSERT_TRUE(file->WriteToFile((out / "doc.pnz").c_str(), false));
    ASSERT_TRUE(PenolithZipFile_Parse(out / "doc.pnz", out / "unpacked", &error)) << error.localizedDescription;
    // The listing is compared whole, so the stale Layer~9.png would show up here if it had
    // survived.
    EXPECT_EQ(PackageTestFolder_Entries(out / "unpacked"),
              (std::vector<std::string>{"Layer~0.png", "Layer~1.png", "Layer~2.png", "Properties.plist", "QuickLook",
                                        "QuickLook/Preview.jpg", "QuickLook/Thumbnail.png"}));
}

TEST_F(DocumentData, TheZippedFormNeedsAThumbnailAndPassesTheWritersErrorOn)
{
    // The check for the thumbnail comes before the writer: the lambda would report success, yet it
    // must not run.
    bool called = false;
    kit::Error error;
    EXPECT_FALSE(PenolithDocumentData_Zipped(
        nullptr, [&](const std::string&, kit::Error*) { return called = true; }, &error));
    EXPECT_FALSE(called);
    EXPECT_EQ(error.code, 2);

    foundation::Ref<foundation::Data> thumbnail = foundation::Data::Make("t", 1);
    // The writer's own domain and code must arrive unchanged, not replaced by the code 2 used
    // above.
    EXPECT_FALSE(PenolithDocumentData_Zipped(
        thumbnail.Get(),
        [](const std::string&, kit::Error* e) {
            kit::Error_Set(e, kit::Error_Make("Writer", 77, "no room"));
            return false;
        },
        &error));
    EXPECT_EQ(error.domain, "Writer");
    EXPECT_EQ(error.code, 77);
}

TEST_F(DocumentData, FlattenedExportsAreWrittenAtTheTruncatedSize)
{
    SetLayers({{}});
    PackageTestFolder out;
    const uint8_t blue[4] = {0, 0, 255, 255};
    // The buffer matches the truncated 800 x 600; a width rounded to 801 would not fit it.
    FakePE_SetObjectAnswer("onPreviewRawDataReady", Pixels(800, 600, blue).Get());
    ASSERT_TRUE(PenolithDocumentExports_SaveFlattenedImage(Source({800.7, 600}), out / "a.jpg", "public.jpeg"));
    ASSERT_TRUE(PenolithDocumentExports_SaveFlattenedImage(Source({800.7, 600}), out / "a.png", "public.png"));
    for (const char* name : {"a.jpg", "a.png"}) {
        foundation::Ref<kit::Image> image = kit::Image::MakeFromFile(out / name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->Pixels().width(), 800) << name;
        EXPECT_EQ(image->Pixels().height(), 600) << name;
    }
    EXPECT_EQ(Bytes(foundation::Data::MakeWithContentsOfFile((out / "a.jpg").c_str()).Get()).substr(0, 2), "\xff\xd8");

    // No picture: nothing written.
    PenolithDocumentDataSource noCanvas{nullptr, wrapper.Get(), {8, 8}};
    EXPECT_FALSE(PenolithDocumentExports_SaveFlattenedImage(noCanvas, out / "none.png", "public.png"));
    EXPECT_FALSE(std::filesystem::exists(out / "none.png"));
}

TEST_F(DocumentData, TheLayerFolderHoldsOneNamedFilePerLayer)
{
    // The file name is built from index, mode name, rounded opacity and visibility: mode 1 at
    // 35.5, hidden, gives "Layer~3.Multiply.36.Hidden.png". Mode 11 is expected as Normal, like
    // mode 0.
    SetLayers({{0, 100, false}, {11, 50, false}, {0, 100, false}, {1, 35.5, true}});
    PackageTestFolder out;
    std::string error;
    ASSERT_TRUE(PenolithDocumentExports_SaveLayers(Source({6, 4}), out / "Layers", &error)) << error;
    EXPECT_EQ(PackageTestFolder_Entries(out / "Layers"),
              (std::vector<std::string>{"Layer~0.Normal.100.Visible.png", "Layer~1.Normal.50.Visible.png",
                                        "Layer~2.Normal.100.Visible.png", "Layer~3.Multiply.36.Hidden.png"}));
    // Missing parent folders are not created; the call fails and fills in the message.
    EXPECT_FALSE(PenolithDocumentExports_SaveLayers(Source({6, 4}), out / "no/such/folder/Layers", &error));
    EXPECT_FALSE(error.empty());
}
