/*
 * Checks packing a folder into a zip archive and unpacking one under limits on entry count, sizes
 * and expansion. Ordinary archives go through CreateFromFolder, while those it would not write are
 * built with libzip directly, by Python, or by patching bytes. Unpacking is all or nothing: when
 * an archive is refused, the tests look for an output folder that is still empty, not just for a
 * false result. Each test works in its own temporary folder, and the output folder is created
 * before unpacking.
 */
#include "documents/PenolithZipArchive.h"

#include "PackageTestFolder.h"
#include "support/PeerPython.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Creates the parent folders first, since opening the stream would otherwise fail without a word.
// An existing file is replaced.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that can't be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One entry of a hand-made archive: its name, bytes, and optionally Unix
// mode bits for its external attributes.
struct TestEntry {
    std::string name;
    std::string bytes;
    // Zero leaves the attributes as libzip sets them; another value has to carry the file type
    // bits as well as the permissions.
    uint32_t unixMode = 0;
};

// Builds an archive with exactly these entries (names as given, unchecked).
void MakeArchive(const std::string& path, const std::vector<TestEntry>& entries)
{
    int code = 0;
    // Truncating lets a test write a second archive to the same path without keeping entries of
    // the first.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // An ASSERT returns from this helper alone, and the calling test goes on.
    ASSERT_NE(archive, nullptr);
    // The buffers must outlive zip_close.
    std::vector<std::string> keep;
    // Without the reserve, growing the vector would move the strings. A short string keeps its
    // bytes inside the object, so the pointers already given to libzip would then dangle.
    keep.reserve(entries.size());
    for (const TestEntry& entry : entries) {
        keep.push_back(entry.bytes);
        // The last argument, 0, tells libzip not to free the buffer. It reads the bytes when the
        // archive is closed, which is why they are kept outside the loop.
        zip_source_t* source = zip_source_buffer(archive, keep.back().data(), keep.back().size(), 0);
        ASSERT_NE(source, nullptr);
        zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << entry.name;
        if (entry.unixMode) {
            // Zip keeps the Unix mode in the upper 16 bits of the external attributes. A symbolic
            // link with mode 0777 is 0xA1FF, stored as 0xA1FF0000.
            ASSERT_EQ(zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, entry.unixMode << 16), 0);
        }
    }
    // The file is written here, so errors in the entries' data can first show up at this call.
    ASSERT_EQ(zip_close(archive), 0);
}

// Lists an archive's entries, and checks on the way that each one that isn't a folder is deflated.
// The names are sorted because their order in the archive follows the folder walk, which the tests
// don't depend on.
std::vector<std::string> ArchiveNames(const std::string& path)
{
    std::vector<std::string> names;
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    // An ASSERT needs a function returning void, so the null check is repeated as a plain return.
    EXPECT_NE(archive, nullptr);
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        names.push_back(zip_get_name(archive, i, 0));
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        // A name ending in a slash is a folder, which has no data to compress.
        if (names.back().back() != '/') {
            EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << names.back();
        }
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(PenolithZipArchive, ArchivesTheFolderContentsAndNotItselfOrLinks)
{
    PackageTestFolder folder;
    std::string package = folder / "Drawing.pnt";
    WriteFile(package + "/Properties.plist", "<plist/>");
    WriteFile(package + "/Layer~0.png", std::string(5000, 'a'));
    WriteFile(package + "/QuickLook/Preview.jpg", "jpeg");
    WriteFile(package + "/QuickLook/Thumbnail.png", "png");
    std::filesystem::create_directories(package + "/Empty");
    // Following this link would bring a file from outside the package into the archive.
    ASSERT_EQ(::symlink("/etc/passwd", (package + "/link").c_str()), 0);
    // The output path lies inside the folder being packed and already holds a file. Neither that
    // old file nor the archive being written may turn up as an entry.
    WriteFile(package + "/bundle.zip", "stale archive");

    std::string error;
    ASSERT_TRUE(PenolithZipArchive_CreateFromFolder(package, package + "/bundle.zip", &error)) << error;
    // The empty folder needs an entry of its own or it would be lost. QuickLook has none, since
    // the paths of its files are enough to create it again on unpacking.
    EXPECT_EQ(ArchiveNames(package + "/bundle.zip"),
              (std::vector<std::string>{"Empty/", "Layer~0.png", "Properties.plist", "QuickLook/Preview.jpg",
                                        "QuickLook/Thumbnail.png"}));

    std::string out = folder / "out";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(PenolithZipArchive_ExtractToFolder(package + "/bundle.zip", out, PenolithZipLimits_Package(), &error))
        << error;
    EXPECT_EQ(PackageTestFolder_Entries(out),
              (std::vector<std::string>{"Empty", "Layer~0.png", "Properties.plist", "QuickLook",
                                        "QuickLook/Preview.jpg", "QuickLook/Thumbnail.png"}));
    // Comparing the contents shows that the data came through, not just the names.
    EXPECT_EQ(ReadFile(out + "/Layer~0.png"), std::string(5000, 'a'));
}

TEST(PenolithZipArchive, AnEmptyFolderGivesAnArchiveWithoutEntries)
{
    PackageTestFolder folder;
    std::filesystem::create_directories(folder / "empty");
    std::string error;
    ASSERT_TRUE(PenolithZipArchive_CreateFromFolder(folder / "empty", folder / "empty.zip", &error)) << error;
    // The helper also fails if the archive can't be opened, so an empty folder has to give a real
    // file with no entries, and not no file at all.
    EXPECT_TRUE(ArchiveNames(folder / "empty.zip").empty());
    std::filesystem::create_directories(folder / "out");
    EXPECT_TRUE(PenolithZipArchive_ExtractToFolder(folder / "empty.zip", folder / "out", PenolithZipLimits_Package(),
                                                   &error))
        << error;
}

TEST(PenolithZipArchive, ExtractingReplacesSameNamedFilesAndLinksWithoutFollowingThem)
{
    PackageTestFolder folder;
    std::string out = folder / "out";
    WriteFile(out + "/Properties.plist", "old");
    WriteFile(out + "/Other.txt", "kept");
    WriteFile(folder / "victim.txt", "untouched");
    // The link stands where the archive has a layer. Opening that path for writing would follow it
    // and overwrite victim.txt, so the link itself has to be replaced by a new file.
    ASSERT_EQ(::symlink((folder / "victim.txt").c_str(), (out + "/Layer~0.png").c_str()), 0);
    MakeArchive(folder / "a.zip", {{"Properties.plist", "new"}, {"Layer~0.png", "pixels"}});

    std::string error;
    ASSERT_TRUE(PenolithZipArchive_ExtractToFolder(folder / "a.zip", out, PenolithZipLimits_Package(), &error)) << error;
    EXPECT_EQ(ReadFile(out + "/Properties.plist"), "new");
    // Unpacking merges into the folder: files the archive doesn't name stay as they are.
    EXPECT_EQ(ReadFile(out + "/Other.txt"), "kept");
    EXPECT_EQ(ReadFile(out + "/Layer~0.png"), "pixels");
    EXPECT_FALSE(std::filesystem::is_symlink(out + "/Layer~0.png"));
    EXPECT_EQ(ReadFile(folder / "victim.txt"), "untouched");
}

TEST(PenolithZipArchive, EntryNameRules)
{
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"Properties.plist", true},
        {"QuickLook/Thumbnail.png", true},
        {"QuickLook/", true},
        {"Layer~0.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"../evil", false},
        {"QuickLook/../../evil", false},
        {"a/./b", false},
        {"..", false},
        {"a//b", false},
        {"..\\evil", false},
        {"C:evil", false},
        {"a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q", false}, // deeper than 16
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenolithZipArchive_IsSafeEntryName(c.name, 16), c.safe) << c.name;
    // A single name may be up to 255 bytes long.
    EXPECT_FALSE(PenolithZipArchive_IsSafeEntryName(std::string(256, 'x'), 16));
    EXPECT_TRUE(PenolithZipArchive_IsSafeEntryName(std::string(255, 'x'), 16));
}

// Each hostile archive is refused whole: nothing is written, not even its
// harmless entries, and nothing outside the output folder changes.
TEST(PenolithZipArchive, RefusesHostileArchivesWithoutWritingAnything)
{
    struct Case {
        const char* fault;
        std::vector<TestEntry> entries;
    };
    // The type bits make these entries a link and a pipe. Their names are harmless, so they can be
    // refused by mode alone.
    const uint32_t link = S_IFLNK | 0777;
    const uint32_t fifo = S_IFIFO | 0644;
    // The first entry of each archive is harmless. If entries were written as they were checked,
    // Properties.plist would be left behind, and the empty folder check below would catch it.
    std::vector<Case> cases = {
        {"parent folder", {{"Properties.plist", "ok"}, {"../escaped.txt", "evil"}}},
        {"nested parent folder", {{"Properties.plist", "ok"}, {"QuickLook/../../escaped.txt", "evil"}}},
        {"absolute path", {{"Properties.plist", "ok"}, {"/tmp/penolith-zip-test-escaped.txt", "evil"}}},
        {"backslash path", {{"Properties.plist", "ok"}, {"..\\escaped.txt", "evil"}}},
        {"symbolic link", {{"Properties.plist", "ok"}, {"Layer~0.png", "/etc/passwd", link}}},
        {"special file", {{"Properties.plist", "ok"}, {"Layer~0.png", "", fifo}}},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that leftovers of one can't affect the next.
        PackageTestFolder folder;
        std::string out = folder / "out";
        std::filesystem::create_directories(out);
        MakeArchive(folder / "hostile.zip", c.entries);
        std::string error;
        EXPECT_FALSE(PenolithZipArchive_ExtractToFolder(folder / "hostile.zip", out, PenolithZipLimits_Package(),
                                                        &error))
            << c.fault;
        EXPECT_FALSE(error.empty()) << c.fault;
        EXPECT_TRUE(PackageTestFolder_Entries(out).empty()) << c.fault;
        // Both relative paths would land here: "../escaped.txt" is one level above out, and
        // "QuickLook/../../escaped.txt" goes down one level and up two.
        EXPECT_FALSE(std::filesystem::exists(folder / "escaped.txt")) << c.fault;
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/penolith-zip-test-escaped.txt"));
}

TEST(PenolithZipArchive, RefusesMoreEntriesThanTheLimit)
{
    PackageTestFolder folder;
    std::vector<TestEntry> entries;
    // 4097 entries is one above the limit. They are empty, so no size limit can be what refuses
    // them.
    for (int i = 0; i < 4097; ++i)
        entries.push_back({"f" + std::to_string(i), ""});
    MakeArchive(folder / "many.zip", entries);
    std::filesystem::create_directories(folder / "out");
    std::string error;
    EXPECT_FALSE(
        PenolithZipArchive_ExtractToFolder(folder / "many.zip", folder / "out", PenolithZipLimits_Package(), &error));
    // The count in the message shows that the entry limit was the cause.
    EXPECT_NE(error.find("4097"), std::string::npos) << error;
    EXPECT_TRUE(PackageTestFolder_Entries(folder / "out").empty());

    // With 4096 entries the archive is exactly at the limit and is accepted. The same output
    // folder can be used again because the refusal left it empty.
    entries.pop_back();
    MakeArchive(folder / "many.zip", entries);
    EXPECT_TRUE(
        PenolithZipArchive_ExtractToFolder(folder / "many.zip", folder / "out", PenolithZipLimits_Package(), &error))
        << error;
}

// A zip bomb: a few hundred bytes that inflate to far more than allowed.
TEST(PenolithZipArchive, RefusesEntriesDeclaringMoreThanTheSizeLimits)
{
    PackageTestFolder folder;
    // Two entries of 4000 bytes make 8000 in total, and the limits below are set one byte under
    // each of these numbers.
    MakeArchive(folder / "bomb.zip", {{"a", std::string(4000, '\0')}, {"b", std::string(4000, '\0')}});
    // Confirms that the archive is small on disk, so a check of the file's own size would not
    // notice it.
    EXPECT_LT(std::filesystem::file_size(folder / "bomb.zip"), 1000u);
    std::filesystem::create_directories(folder / "out");

    PenolithZipLimits entryLimit;
    entryLimit.maximumEntrySize = 3999;
    std::string error;
    EXPECT_FALSE(PenolithZipArchive_ExtractToFolder(folder / "bomb.zip", folder / "out", entryLimit, &error));
    EXPECT_TRUE(PackageTestFolder_Entries(folder / "out").empty());

    PenolithZipLimits totalLimit;
    totalLimit.maximumTotalSize = 7999;
    EXPECT_FALSE(PenolithZipArchive_ExtractToFolder(folder / "bomb.zip", folder / "out", totalLimit, &error));
    EXPECT_TRUE(PackageTestFolder_Entries(folder / "out").empty());

    // Both limits are inclusive: exactly 4000 for an entry and 8000 in total still pass.
    PenolithZipLimits enough;
    enough.maximumEntrySize = 4000;
    enough.maximumTotalSize = 8000;
    EXPECT_TRUE(PenolithZipArchive_ExtractToFolder(folder / "bomb.zip", folder / "out", enough, &error)) << error;
}

// Zeros deflate about 1000:1, as a zip bomb does; a document's files stay far
// below that, even an empty layer's PNG.
TEST(PenolithZipArchive, RefusesEntriesExpandingBeyondWhatADocumentsFileReaches)
{
    // The raw image is 4096 * 4096 * 4 bytes, or 64 MiB of zeros, about as compressible as a real
    // layer can get.
    QImage emptyLayer(4096, 4096, QImage::Format_RGBA8888);
    emptyLayer.fill(Qt::transparent);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer has to be open before the image can be saved into it.
    buffer.open(QIODevice::WriteOnly);
    // Without this check a failed save would leave an empty string, which unpacks and would let
    // the last case pass for the wrong reason.
    ASSERT_TRUE(emptyLayer.save(&buffer, "PNG"));
    struct Case {
        const char* what;
        std::string bytes;
        bool extracted;
    } cases[] = {
        {"16 MiB of zeros", std::string(16u << 20, '\0'), false},
        {"2 MiB of zeros", std::string(2u << 20, '\0'), false},
        {"512 KiB of zeros, under the size the ratio is looked at", std::string(512u << 10, '\0'), true},
        {"an empty 4096 x 4096 layer PNG", std::string(png.constData(), size_t(png.size())), true},
    };
    for (const Case& c : cases) {
        PackageTestFolder folder;
        MakeArchive(folder / "a.zip", {{"Properties.plist", "<plist/>"}, {"Layer~0.png", c.bytes}});
        std::filesystem::create_directories(folder / "out");
        std::string error;
        EXPECT_EQ(PenolithZipArchive_ExtractToFolder(folder / "a.zip", folder / "out", PenolithZipLimits_Package(),
                                                     &error),
                  c.extracted)
            << c.what << ": " << error;
        EXPECT_EQ(std::filesystem::exists(folder / "out/Layer~0.png"), c.extracted) << c.what;
        // The small entry shares the fate of the large one, because a refusal covers the whole
        // archive.
        EXPECT_EQ(std::filesystem::exists(folder / "out/Properties.plist"), c.extracted) << c.what;
    }
}

// A 0.5 MB archive that another program wrote, declaring 500 MiB.
TEST(PenolithZipArchive, RefusesABombWrittenByPythonsZipfile)
{
    // The test is skipped, not failed, on a machine without this Python module.
    if (!PeerPython_Has({"zipfile"}))
        GTEST_SKIP() << PeerPythonPath << " is not there to write the archive";
    PackageTestFolder folder;
    // The data is written in 500 chunks of 1 MiB, so the script never holds the whole 500 MiB in
    // memory.
    PeerPythonResult made = PeerPython_Run(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('Properties.plist', '<plist/>')
    with z.open('Layer~0.png', 'w') as entry:
        chunk = bytes(1 << 20)
        for _ in range(500):
            entry.write(chunk)
)",
                                           {folder / "bomb.zip"});
    ASSERT_EQ(made.status, 0);
    EXPECT_LT(std::filesystem::file_size(folder / "bomb.zip"), 1000000u);
    std::filesystem::create_directories(folder / "out");
    std::string error;
    EXPECT_FALSE(PenolithZipArchive_ExtractToFolder(folder / "bomb.zip", folder / "out", PenolithZipLimits_Package(),
                                                    &error));
    // The wording proves that the expansion rule refused the archive, and not a failure to open or
    // write.
    EXPECT_NE(error.find("expand"), std::string::npos) << error;
    EXPECT_TRUE(PackageTestFolder_Entries(folder / "out").empty());
}

// The central directory says 10 bytes but the deflated data holds 4000: the
// declared size is what the limits see, so inflating must stop at it.
TEST(PenolithZipArchive, AnEntryYieldingMoreThanItDeclaresIsRefusedAndRemoved)
{
    PackageTestFolder folder;
    // The archive starts out correct, and the sizes are changed afterwards, since libzip would
    // record the true ones. The small first entry is valid and has to be gone at the end as well.
    MakeArchive(folder / "liar.zip", {{"a", "first"}, {"liar", std::string(4000, 'z')}});
    std::string bytes = ReadFile(folder / "liar.zip");
    // Patch the uncompressed size of "liar" in its local header (offset 22)
    // and central directory entry (offset 24).
    auto patchSize = [&bytes](const char* signature, size_t sizeOffset, size_t nameOffset) {
        size_t at = 0;
        while ((at = bytes.find(signature, at, 4)) != std::string::npos) {
            // The signature also matches the entry "a", so the name decides which record is
            // changed. It follows the fixed part of the record, at offset 30 in a local header and
            // 46 in a central directory entry.
            if (bytes.compare(at + nameOffset, 4, "liar") == 0) {
                // The size is a 32-bit little-endian number, so 10 is stored as the bytes 10, 0,
                // 0, 0.
                bytes[at + sizeOffset] = 10;
                bytes[at + sizeOffset + 1] = 0;
                bytes[at + sizeOffset + 2] = 0;
                bytes[at + sizeOffset + 3] = 0;
            }
            // Steps past this signature; otherwise the search would find the same one for ever.
            at += 4;
        }
    };
    // Both records get the same false size, so they agree with each other and only the data
    // contradicts them.
    patchSize("PK\x03\x04", 22, 30);
    patchSize("PK\x01\x02", 24, 46);
    WriteFile(folder / "liar.zip", bytes);

    std::filesystem::create_directories(folder / "out");
    std::string error;
    EXPECT_FALSE(
        PenolithZipArchive_ExtractToFolder(folder / "liar.zip", folder / "out", PenolithZipLimits_Package(), &error));
    EXPECT_TRUE(PackageTestFolder_Entries(folder / "out").empty()) << error;
}

TEST(PenolithZipArchive, RefusesBytesThatAreNoArchive)
{
    PackageTestFolder folder;
    std::filesystem::create_directories(folder / "out");
    struct Case {
        const char* fault;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"text", "this is no zip archive at all"},
        {"truncated end record", std::string("PK\x05\x06", 4)},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "bad.zip", c.bytes);
        // Declared inside the loop, so a message left by an earlier case can't satisfy the check.
        std::string error;
        EXPECT_FALSE(PenolithZipArchive_ExtractToFolder(folder / "bad.zip", folder / "out",
                                                        PenolithZipLimits_Package(), &error))
            << c.fault;
        EXPECT_FALSE(error.empty()) << c.fault;
    }
    // A truncated real archive.
    MakeArchive(folder / "whole.zip", {{"Properties.plist", std::string(3000, 'p')}});
    std::string whole = ReadFile(folder / "whole.zip");
    // A zip file keeps its directory and end record at the tail. The first half still begins like
    // an archive but has lost the part that readers start from.
    WriteFile(folder / "cut.zip", whole.substr(0, whole.size() / 2));
    std::string error;
    EXPECT_FALSE(
        PenolithZipArchive_ExtractToFolder(folder / "cut.zip", folder / "out", PenolithZipLimits_Package(), &error));
    EXPECT_TRUE(PackageTestFolder_Entries(folder / "out").empty());
}
