/*
 * Checks the single-file document format: a 12-byte header, an optional PNG thumbnail and a zip
 * archive of the package folder. Writing goes from a package folder to bytes in memory, and
 * parsing goes from a file on disk back to a folder. Most parsing tests put the file together by
 * hand from Header, some bytes and the archive of PackageFixture, so each field can be made wrong
 * on its own. Failures are told apart by error code and message, and no bundle.zip may be left in
 * the package folder.
 */
#include "documents/PenolithZipFile.h"

#include "documents/PenolithZipArchive.h"

#include "PackageTestFolder.h"
#include "support/PeerPython.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Parsing looks for these eight bytes after the header to decide whether the declared thumbnail
// length is used.
const std::string kPNGSignature("\x89PNG\r\n\x1a\n", 8);

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Puts together the 12 header bytes: four of magic, then version and thumbnail length as 32-bit
// little-endian numbers. A length of 24 becomes the bytes 24, 0, 0, 0. Shifting by hand gives the
// same order on any machine.
std::string Header(const char magic[4], uint32_t version, uint32_t length)
{
    std::string header(magic, 4);
    for (uint32_t value : {version, length})
        for (int i = 0; i < 4; ++i)
            header.push_back(static_cast<char>(value >> (8 * i)));
    return header;
}

// A three-layer package folder and its archive's bytes.
struct PackageFixture {
    // Has to stay the first member: the paths below are built from it, and members are initialised
    // in the order of declaration.
    PackageTestFolder folder;
    std::string package = folder / "Parsed File.pnt";
    // The signature is followed by plain text, 24 bytes in all. It is no image that could be
    // decoded, so the tests show that the signature is enough.
    std::string thumbnail = kPNGSignature + "thumbnail pixels";

    PackageFixture()
    {
        WriteFile(package + "/Properties.plist", "<plist/>");
        for (int i = 0; i < 3; ++i)
            WriteFile(package + "/Layer~" + std::to_string(i) + ".png", "layer " + std::to_string(i));
        WriteFile(package + "/QuickLook/Preview.jpg", "jpeg");
        WriteFile(package + "/QuickLook/Thumbnail.png", thumbnail);
    }

    std::string Archive()
    {
        std::string error;
        // The archive goes beside the package folder, not into it, so the package stays as the
        // constructor made it. On failure the test is marked as failed and the string returned is
        // empty.
        EXPECT_TRUE(PenolithZipArchive_CreateFromFolder(package, folder / "archive.zip", &error)) << error;
        return ReadFile(folder / "archive.zip");
    }
};

// The full listing, sorted and with folders as entries of their own. Comparing with it also proves
// that nothing extra, such as a bundle.zip, was left behind.
const std::vector<std::string> kUnpackedPackage = {"Layer~0.png", "Layer~1.png", "Layer~2.png", "Properties.plist",
                                                   "QuickLook", "QuickLook/Preview.jpg", "QuickLook/Thumbnail.png"};

} // namespace

TEST(PenolithZipFile, WritesHeaderThumbnailAndArchiveAndReadsThemBack)
{
    PackageFixture fixture;
    foundation::Ref<foundation::Data> thumbnail =
        foundation::Data::Make(fixture.thumbnail.data(), fixture.thumbnail.size());
    kit::Error error;
    foundation::Ref<foundation::Data> file = PenolithZipFile_DataFromPackage(thumbnail.Get(), fixture.package, &error);
    ASSERT_TRUE(file) << error.localizedDescription;
    std::string bytes(reinterpret_cast<const char*>(file->Bytes()), file->Length());

    // With a 24-byte thumbnail the parts lie at fixed places: header at 0, thumbnail at 12,
    // archive at 36.
    EXPECT_EQ(bytes.substr(0, 12), Header("PNZ_", 1, static_cast<uint32_t>(fixture.thumbnail.size())));
    EXPECT_EQ(bytes.substr(12, fixture.thumbnail.size()), fixture.thumbnail);
    // These bytes open a zip's first local header, so the archive follows the thumbnail with no
    // gap.
    EXPECT_EQ(bytes.substr(12 + fixture.thumbnail.size(), 4), std::string("PK\x03\x04", 4));
    EXPECT_FALSE(std::filesystem::exists(fixture.package + "/bundle.zip"));

    WriteFile(fixture.folder / "Drawing.pnz", bytes);
    // Neither of these two folders exists yet, so parsing has to create the whole path.
    std::string out = fixture.folder / "out/Nested";
    ASSERT_TRUE(PenolithZipFile_Parse(fixture.folder / "Drawing.pnz", out, &error)) << error.localizedDescription;
    EXPECT_EQ(PackageTestFolder_Entries(out), kUnpackedPackage);
    EXPECT_EQ(ReadFile(out + "/Layer~2.png"), "layer 2");
}

TEST(PenolithZipFile, WritingWithoutAThumbnailFailsWithCode2)
{
    PackageFixture fixture;
    kit::Error error;
    EXPECT_FALSE(PenolithZipFile_DataFromPackage(nullptr, fixture.package, &error));
    EXPECT_EQ(error.domain, "Penolith");
    EXPECT_EQ(error.code, 2);
    EXPECT_EQ(error.localizedDescription, "Penolith wasn't able to save your document because a preview is missing...");
    // The error pointer is optional: with null the call still fails in the same way and just
    // reports nothing.
    EXPECT_FALSE(PenolithZipFile_DataFromPackage(nullptr, fixture.package, nullptr));
}

TEST(PenolithZipFile, WritingFromAMissingFolderFailsWithCodeMinus1)
{
    PackageTestFolder folder;
    // A thumbnail is given, so the failure can come only from the folder. Its single byte is no
    // PNG, which isn't what this test is about.
    foundation::Ref<foundation::Data> thumbnail = foundation::Data::Make("x", 1);
    kit::Error error;
    EXPECT_FALSE(PenolithZipFile_DataFromPackage(thumbnail.Get(), folder / "missing", &error));
    EXPECT_EQ(error.code, -1);
    EXPECT_EQ(error.localizedDescription, "Penolith wasn't able to save your document...");
}

TEST(PenolithZipFile, ReadsTheHeaderAsTheFormatSays)
{
    PackageFixture fixture;
    std::string archive = fixture.Archive();
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
        int64_t code;
        const char* text;
    };
    const std::string png = kPNGSignature + "pixels";
    // The 11-byte file is one short of a header and gets the general code -1. The huge version has
    // to be compared unsigned, as 0xffffffff read as a signed number is -1 and would pass for an
    // old version. A length of 0xffffffff plus the 12 header bytes would wrap to 11 in 32 bits, so
    // the sum needs a wider type.
    Case cases[] = {
        {"version 1", Header("PNZ_", 1, static_cast<uint32_t>(png.size())) + png + archive, true, 0, ""},
        {"version 0", Header("PNZ_", 0, static_cast<uint32_t>(png.size())) + png + archive, true, 0, ""},
        {"no thumbnail", Header("PNZ_", 1, 0) + archive, true, 0, ""},
        {"11 bytes", Header("PNZ_", 1, 0).substr(0, 11), false, -1,
         "Penolith wasn't able to load your document..."},
        {"empty", "", false, -1, "Penolith wasn't able to load your document..."},
        {"wrong magic", Header("PNG_", 1, 0) + archive, false, 4,
         "Penolith wasn't able to load your document because its file format is unrecognized..."},
        {"version 2", Header("PNZ_", 2, 0) + archive, false, 5,
         "Penolith wasn't able to load your document because its file version is wrong..."},
        {"huge version", Header("PNZ_", 0xffffffffu, 0) + archive, false, 5,
         "Penolith wasn't able to load your document because its file version is wrong..."},
        {"thumbnail past the end", Header("PNZ_", 1, static_cast<uint32_t>(archive.size() + 1)) + archive, false, 6,
         "Penolith wasn't able to load your document because a preview is missing..."},
        {"thumbnail length 4 GiB", Header("PNZ_", 1, 0xffffffffu) + png, false, 6,
         "Penolith wasn't able to load your document because a preview is missing..."},
    };
    for (const Case& c : cases) {
        PackageTestFolder out;
        WriteFile(out / "file.pnz", c.bytes);
        kit::Error error;
        bool read = PenolithZipFile_Parse(out / "file.pnz", out / "package", &error);
        EXPECT_EQ(read, c.read) << c.what;
        if (c.read) {
            // Versions 0 and 1 and a file without a thumbnail all have to give the same package.
            EXPECT_EQ(PackageTestFolder_Entries(out / "package"), kUnpackedPackage) << c.what;
        } else {
            EXPECT_EQ(error.domain, "Penolith") << c.what;
            EXPECT_EQ(error.code, c.code) << c.what;
            EXPECT_EQ(error.localizedDescription, c.text) << c.what;
            EXPECT_FALSE(std::filesystem::exists(out / "package/bundle.zip")) << c.what;
        }
    }
}

// When the bytes after the header do not start with the PNG signature, the
// thumbnail length is not trusted: the archive is taken from offset 12 on,
// those bytes included, and still read.
TEST(PenolithZipFile, AThumbnailWithoutThePNGSignatureIsReadAsPartOfTheArchive)
{
    PackageFixture fixture;
    std::string archive = fixture.Archive();
    // The declared length is right in one case and too long or too short in others, but each fits
    // within the file, so it isn't refused with code 6. The last junk begins with a local header
    // signature, so a reader that took the first such signature as the start of the archive would
    // go wrong.
    struct Case {
        const char* what;
        uint32_t declared;
        std::string junk;
    } cases[] = {
        {"no bytes at all before the archive", 100, ""},
        {"junk of the declared length", 24, "not a PNG, just 24 bytes"},
        {"junk shorter than declared", 100, "GIF89a and some more bytes"},
        {"junk longer than declared", 4, std::string(300, '\x42')},
        {"a truncated PNG signature", 4, kPNGSignature.substr(0, 4)},
        {"zip-like junk", 30, std::string("PK\x03\x04", 4) + std::string(26, '\0')},
    };
    for (const Case& c : cases) {
        PackageTestFolder out;
        WriteFile(out / "file.pnz", Header("PNZ_", 1, c.declared) + c.junk + archive);
        kit::Error error;
        EXPECT_TRUE(PenolithZipFile_Parse(out / "file.pnz", out / "package", &error))
            << c.what << ": " << error.localizedDescription;
        EXPECT_EQ(PackageTestFolder_Entries(out / "package"), kUnpackedPackage) << c.what;
        // Offsets inside the archive count from its own start, not from the junk before it.
        // Reading a layer's contents shows that the shift was allowed for.
        EXPECT_EQ(ReadFile(out / "package/Layer~1.png"), "layer 1") << c.what;
    }
}

// An archive written by another program (Python's zipfile) behind junk.
TEST(PenolithZipFile, AnArchiveOfPythonsZipfileBehindJunkIsRead)
{
    if (!PeerPython_Has({"zipfile"}))
        GTEST_SKIP() << PeerPythonPath << " is not there to write the archive";
    PackageTestFolder out;
    // The script writes the same header as the helper above: '<II' packs version and length as two
    // little-endian 32-bit numbers. The length is the true size of the junk, so just the absent
    // PNG signature makes it part of the archive.
    PeerPythonResult made = PeerPython_Run(R"(
import sys, zipfile, struct
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('Properties.plist', '<plist/>')
    z.writestr('Layer~0.png', 'layer 0' * 100)
    z.writestr('QuickLook/Thumbnail.png', 'thumb')
archive = open(sys.argv[1], 'rb').read()
junk = b'JFIF junk that is no PNG thumbnail'
open(sys.argv[2], 'wb').write(b'PNZ_' + struct.pack('<II', 1, len(junk)) + junk + archive)
)",
                                           {out / "made.zip", out / "file.pnz"});
    ASSERT_EQ(made.status, 0);
    kit::Error error;
    ASSERT_TRUE(PenolithZipFile_Parse(out / "file.pnz", out / "package", &error)) << error.localizedDescription;
    // The seven characters of "layer 0" repeated 100 times.
    EXPECT_EQ(ReadFile(out / "package/Layer~0.png").size(), 700u);
    EXPECT_EQ(ReadFile(out / "package/QuickLook/Thumbnail.png"), "thumb");
}

TEST(PenolithZipFile, UnpackingOverwritesSameNamedFilesAndKeepsOthers)
{
    PackageFixture fixture;
    std::string archive = fixture.Archive();
    PackageTestFolder out;
    // One file shares its name with an entry and has to be replaced. The other is unknown to the
    // archive and has to stay.
    WriteFile(out / "package/Layer~1.png", "stale");
    WriteFile(out / "package/Extra.txt", "other");
    WriteFile(out / "file.pnz", Header("PNZ_", 1, 0) + archive);
    kit::Error error;
    ASSERT_TRUE(PenolithZipFile_Parse(out / "file.pnz", out / "package", &error)) << error.localizedDescription;
    EXPECT_EQ(ReadFile(out / "package/Layer~1.png"), "layer 1");
    EXPECT_EQ(ReadFile(out / "package/Extra.txt"), "other");
    EXPECT_FALSE(std::filesystem::exists(out / "package/bundle.zip"));
}

TEST(PenolithZipFile, AnArchiveThatIsNotAZipFailsAndLeavesNoBundle)
{
    PackageTestFolder out;
    // The header is valid and declares no thumbnail, so parsing gets as far as the archive before
    // it fails.
    WriteFile(out / "file.pnz", Header("PNZ_", 1, 0) + "definitely not a zip archive");
    kit::Error error;
    EXPECT_FALSE(PenolithZipFile_Parse(out / "file.pnz", out / "package", &error));
    EXPECT_FALSE(error.localizedDescription.empty());
    // A failed unpacking has to clean up as a successful one does, or a later save could find the
    // leftover in the package.
    EXPECT_FALSE(std::filesystem::exists(out / "package/bundle.zip"));
}

TEST(PenolithZipFile, AMissingFileOrAFolderIsRefused)
{
    PackageTestFolder out;
    kit::Error error;
    EXPECT_FALSE(PenolithZipFile_Parse(out / "missing.pnz", out / "package", &error));
    EXPECT_FALSE(error.localizedDescription.empty());
    // A folder can carry the document extension too, so existing at the path isn't enough to be
    // read as a file.
    std::filesystem::create_directories(out / "folder.pnz");
    EXPECT_FALSE(PenolithZipFile_Parse(out / "folder.pnz", out / "package", &error));
}
