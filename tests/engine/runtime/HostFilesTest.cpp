/*
 * Reads, writes and deletes real files in the Documents, Caches and Temp folders through the
 * bridge functions. Temp files are stored gzip-compressed and unpacked on reading, while Documents
 * and Caches keep bytes as given. The fixture redirects two of the folders by environment
 * variables and collects log messages, so tests can require silence on success or one message per
 * refusal. Further tests cover damaged streams, writes that fail part-way, paths that leave their
 * folder, and several threads at once.
 */
#include "runtime/Gzip.h"
#include "runtime/HostFiles.h"
#include "runtime/Log.h"

#include "TestFolder.h"

#include "foundation/Data.h"
#include "foundation/StandardDirectories.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>
#include <png.h>
#include <zlib.h>

using foundation::Data;
using foundation::Ref;

namespace {

// Documents and Caches point into a scratch folder; Temp is the process's
// own temporary folder.
class HostFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal check, so that without a scratch folder the variables below are never set to
        // paths built from an empty name.
        ASSERT_FALSE(folder.path.empty());
        ::setenv("XDG_DOCUMENTS_DIR", folder.At("documents").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", folder.At("cache").c_str(), 1);
        temp = foundation::TemporaryDirectory();
        ASSERT_FALSE(temp.empty());
        // The sink captures this, so TearDown has to clear it before the fixture is destroyed.
        Log_SetSink([this](int, const char*, const std::string& message) { messages.push_back(message); });
    }

    void TearDown() override
    {
        Log_SetSink(nullptr);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        ::unsetenv("XDG_CACHE_HOME");
    }

    // Makes repeatable test bytes: the same seed gives the same sequence. The compressible form
    // fills every seventh 4096-byte block, starting with the first, with random bytes and the rest
    // with the cycle 0 to 12. For 16384 bytes that is one random block and three repetitive ones,
    // which is why compression gets below half the size.
    static std::vector<uint8_t> Pattern(size_t length, unsigned seed, bool compressible)
    {
        std::vector<uint8_t> bytes(length);
        std::mt19937 random(seed);
        for (size_t i = 0; i < length; ++i)
            bytes[i] = compressible ? static_cast<uint8_t>((i / 4096) % 7 == 0 ? random() : i % 13)
                                    : static_cast<uint8_t>(random());
        return bytes;
    }

    // Takes over the reference a Create call returned, without adding one, so the object is
    // released when the Ref goes. The cast is unchecked and fits only results that are Data or
    // null.
    static Ref<Data> Adopt(HostData data) { return foundation::AdoptRef(static_cast<Data*>(data)); }

    // Lists names in the order readdir yields them, which is unspecified, so comparing the whole
    // list is meaningful only for folders with at most one entry. A folder that cannot be opened
    // gives an empty list.
    static std::vector<std::string> FolderEntries(const std::string& path)
    {
        std::vector<std::string> names;
        if (DIR* directory = ::opendir(path.c_str())) {
            while (dirent* entry = ::readdir(directory)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(directory);
        }
        return names;
    }

    TestFolder folder;
    std::string temp;
    std::vector<std::string> messages;
};

} // namespace

TEST_F(HostFilesTest, TempFilesRoundTripCompressed)
{
    // The lengths cover empty input, a single byte, both sides of 16384, and 64 MiB.
    struct Case {
        size_t length;
        bool compressible;
    } cases[] = {
        {0, true}, {1, false}, {16383, false}, {16384, true}, {16385, false}, {16385, true},
        {64u << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> bytes = Pattern(c.length, static_cast<unsigned>(c.length), c.compressible);
        HostData data = CreateData(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()));
        ASSERT_TRUE(WriteDataInTemp(nullptr, data, "stack#1.bytes"));
        ReleaseData(nullptr, data);

        // Reads the file without the bridge, to see the stored form rather than the unpacked one.
        std::string stored = TestFolder::ReadFile(temp + "/stack#1.bytes");
        if (c.length == 0) {
            // Empty data is stored as an empty file, without even a gzip header.
            EXPECT_TRUE(stored.empty());
        } else {
            ASSERT_GE(stored.size(), 2u);
            // The two bytes 0x1f 0x8b open every gzip stream.
            EXPECT_EQ(static_cast<uint8_t>(stored[0]), 0x1f);
            EXPECT_EQ(static_cast<uint8_t>(stored[1]), 0x8b);
            if (c.compressible) {
                EXPECT_LT(stored.size(), c.length / 2);
            }
        }

        Ref<Data> read = Adopt(CreateDataWithContentsOfTempFile(nullptr, "stack#1.bytes"));
        ASSERT_TRUE(read);
        ASSERT_EQ(read->Length(), c.length);
        // The length test comes first so that memcmp is not given pointers that may be null for
        // empty data.
        EXPECT_TRUE(c.length == 0 || std::memcmp(read->Bytes(), bytes.data(), c.length) == 0);
    }
    EXPECT_TRUE(DeleteTempFile(nullptr, "stack#1.bytes"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(HostFilesTest, TempReadsPlainFilesAndZlibStreams)
{
    // Contents without a compression header come back unchanged, so files placed in Temp by other
    // means stay readable.
    ASSERT_TRUE(TestFolder::WriteFile(temp + "/plain", "plain bytes, not compressed"));
    Ref<Data> plain = Adopt(CreateDataWithContentsOfTempFile(nullptr, "plain"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain->Bytes()), plain->Length()),
              "plain bytes, not compressed");

    std::string source(100000, 'z');
    // Starts as the worst-case size for the buffer. compress2 then overwrites it with the actual
    // size, to which the string is cut before it is written.
    uLongf size = compressBound(source.size());
    std::string zlib(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(zlib.data()), &size,
                        reinterpret_cast<const Bytef*>(source.data()), source.size(), 9), Z_OK);
    zlib.resize(size);
    ASSERT_TRUE(TestFolder::WriteFile(temp + "/zlib", zlib));
    Ref<Data> inflated = Adopt(CreateDataWithContentsOfTempFile(nullptr, "zlib"));
    ASSERT_TRUE(inflated);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inflated->Bytes()), inflated->Length()), source);
    DeleteTempFile(nullptr, "plain");
    DeleteTempFile(nullptr, "zlib");
}

TEST_F(HostFilesTest, DamagedCompressedFilesReadAsNull)
{
    // Random bytes barely compress, so the stream stays near 50000 bytes and offsets 20 to 59 lie
    // in the packed data, past the ten-byte header.
    std::vector<uint8_t> bytes = Pattern(50000, 7, false);
    Ref<Data> gzip = Gzip_Deflate(bytes.data(), bytes.size());
    ASSERT_TRUE(gzip);
    std::string good(reinterpret_cast<const char*>(gzip->Bytes()), gzip->Length());

    std::string flipped = good;
    for (size_t i = 20; i < 60; ++i)
        flipped[i] = static_cast<char>(~flipped[i]);
    std::string badCrc = good;
    // A gzip stream ends in eight bytes, four of CRC-32 and four of length, so size - 6 is the
    // third byte of the CRC.
    badCrc[badCrc.size() - 6] ^= 0x55; // the stored CRC-32
    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"header only", good.substr(0, 10)},
        {"flipped", flipped},
        {"bad crc", badCrc},
        {"zlib header, junk", std::string("\x78\x9c\xff\xff\xff\xff", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestFolder::WriteFile(temp + "/damaged", c.contents));
        // Cleared for each case, so that exactly one message, naming the file, is counted per
        // failed read.
        messages.clear();
        EXPECT_EQ(CreateDataWithContentsOfTempFile(nullptr, "damaged"), nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("damaged"), std::string::npos);
    }
    DeleteTempFile(nullptr, "damaged");
}

TEST_F(HostFilesTest, MissingFilesReadAsNullInEveryFolder)
{
    EXPECT_EQ(CreateDataWithContentsOfDocumentsFile(nullptr, "missing"), nullptr);
    EXPECT_EQ(CreateDataWithContentsOfCachesFile(nullptr, "missing"), nullptr);
    EXPECT_EQ(CreateDataWithContentsOfTempFile(nullptr, "missing"), nullptr);
    EXPECT_FALSE(DeleteTempFile(nullptr, "missing"));
}

TEST_F(HostFilesTest, DocumentsAndCachesStoreBytesAsGivenAndReplace)
{
    using Writer = bool (*)(JNIEnv*, HostData, const char*);
    using Reader = HostData (*)(JNIEnv*, const char*);
    // Function pointers let the same steps run against both folders. Caches live in a "penolith"
    // folder below the cache root, whereas Documents are used directly.
    struct Case {
        Writer write;
        Reader read;
        std::string folder;
    } cases[] = {
        {WriteDataInDocuments, CreateDataWithContentsOfDocumentsFile, folder.At("documents")},
        {WriteDataInCaches, CreateDataWithContentsOfCachesFile, folder.At("cache/penolith")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The second text is shorter than the first, so a write that did not truncate or replace
        // the file would leave old characters at its end.
        for (const char* contents : {"first version", "second"}) {
            HostData data = CreateData(nullptr, contents, static_cast<int32_t>(std::strlen(contents)));
            ASSERT_TRUE(c.write(nullptr, data, "notes.txt"));
            ReleaseData(nullptr, data);
            EXPECT_EQ(TestFolder::ReadFile(c.folder + "/notes.txt"), contents);
            Ref<Data> read = Adopt(c.read(nullptr, "notes.txt"));
            ASSERT_TRUE(read);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(read->Bytes()), read->Length()), contents);
        }
        EXPECT_EQ(FolderEntries(c.folder), std::vector<std::string>{"notes.txt"}); // no side files left
    }
    EXPECT_FALSE(WriteDataInDocuments(nullptr, nullptr, "notes.txt"));
}

TEST_F(HostFilesTest, FailedWriteKeepsTheOldFile)
{
    HostData old = CreateData(nullptr, "old contents", 12);
    ASSERT_TRUE(WriteDataInDocuments(nullptr, old, "layer.bin"));
    ReleaseData(nullptr, old);

    // Limit file sizes so that the next write fails part-way.
    std::vector<uint8_t> large = Pattern(1 << 20, 3, false);
    HostData data = CreateData(nullptr, large.data(), static_cast<int32_t>(large.size()));
    struct rlimit saved;
    // The saved limit has to be read before it is lowered, as both the restore and the unchanged
    // hard limit come from it.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, whose default action ends the process. When it is
    // ignored, the write call returns an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. An unprivileged process may raise that again up to the hard
    // limit, which makes the restore possible.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Both results are kept and checked only after limit and signal handler are restored. The data
    // is random, so even its compressed form in Temp far exceeds 4096 bytes.
    bool written = WriteDataInDocuments(nullptr, data, "layer.bin");
    bool writtenTemp = WriteDataInTemp(nullptr, data, "layer.bin");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ReleaseData(nullptr, data);

    EXPECT_FALSE(written);
    EXPECT_FALSE(writtenTemp);
    EXPECT_EQ(TestFolder::ReadFile(folder.At("documents/layer.bin")), "old contents");
    EXPECT_EQ(FolderEntries(folder.At("documents")), std::vector<std::string>{"layer.bin"});
    // rfind with position 0 tests for a prefix, so a temporary name that begins with "layer.bin"
    // would be caught as well.
    for (const std::string& name : FolderEntries(temp))
        EXPECT_NE(name.rfind("layer.bin", 0), 0u) << name; // neither the file nor a side file
}

TEST_F(HostFilesTest, DeleteRefusesPathsOutsideItsFolder)
{
    ASSERT_TRUE(folder.Write("documents/keep.txt", "keep"));
    ASSERT_TRUE(folder.Write("documents/sub/inner.txt", "inner"));
    ASSERT_TRUE(folder.Write("outside.txt", "outside"));
    const std::string absolute = folder.At("outside.txt");
    // Covers the folder itself ("", ".", "./", "sub/.."), its parents, files reached through "..",
    // and absolute paths.
    const char* refused[] = {"", ".", "..", "./", "../outside.txt", "sub/../..", "sub/..", "sub/../../outside.txt",
                             absolute.c_str(), "/"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        messages.clear();
        EXPECT_FALSE(DeleteDocumentsFile(nullptr, path));
        EXPECT_FALSE(DeleteTempFile(nullptr, path));
        EXPECT_FALSE(DeleteCachesFile(nullptr, path));
        // One message from each of the three delete functions.
        EXPECT_EQ(messages.size(), 3u);
    }
    EXPECT_FALSE(DeleteDocumentsFile(nullptr, nullptr));
    // A folder inside is not removed either.
    EXPECT_FALSE(DeleteDocumentsFile(nullptr, "sub"));

    EXPECT_EQ(TestFolder::ReadFile(folder.At("documents/keep.txt")), "keep");
    EXPECT_EQ(TestFolder::ReadFile(folder.At("documents/sub/inner.txt")), "inner");
    EXPECT_EQ(TestFolder::ReadFile(absolute), "outside");
    EXPECT_TRUE(TestFolder::Exists(temp));

    // A ".." is accepted as long as the resolved path stays inside the folder; this one resolves
    // to keep.txt.
    EXPECT_TRUE(DeleteDocumentsFile(nullptr, "sub/../keep.txt"));
    EXPECT_FALSE(TestFolder::Exists(folder.At("documents/keep.txt")));
    EXPECT_TRUE(DeleteDocumentsFile(nullptr, "sub/inner.txt"));
    // The file is already gone, so a second delete reports false.
    EXPECT_FALSE(DeleteDocumentsFile(nullptr, "sub/inner.txt"));
}

TEST_F(HostFilesTest, ReadsAndWritesRefuseEscapingPaths)
{
    ASSERT_TRUE(folder.Write("outside.txt", "outside"));
    HostData data = CreateData(nullptr, "x", 1);
    EXPECT_FALSE(WriteDataInDocuments(nullptr, data, "../outside.txt"));
    // An absolute path is refused for writing even though the file it names exists.
    EXPECT_FALSE(WriteDataInTemp(nullptr, data, folder.At("outside.txt").c_str()));
    ReleaseData(nullptr, data);
    EXPECT_EQ(CreateDataWithContentsOfDocumentsFile(nullptr, "../outside.txt"), nullptr);
    EXPECT_EQ(TestFolder::ReadFile(folder.At("outside.txt")), "outside");
}

TEST_F(HostFilesTest, WritePixelsDumpsAPng)
{
    // Two pixels with premultiplied alpha: red at half opacity, then a fully transparent one, for
    // which dividing by alpha is impossible.
    const uint8_t pixels[2 * 1 * 4] = {128, 0, 0, 128, 0, 0, 0, 0};
    WritePixels(pixels, 2, 1, "Colormap.png");
    std::string png = TestFolder::ReadFile(temp + "/Colormap.png");
    ASSERT_GT(png.size(), 8u);
    // The PNG signature has a non-text byte first, so the letters sit at offsets 1 to 3.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Written at " + temp + "/Colormap.png\n");

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // Set after the header is read, because that call fills in the file's own format. Choosing
    // RGBA here makes libpng convert to four bytes per pixel, so 2 x 1 pixels fill the eight-byte
    // buffer.
    image.format = PNG_FORMAT_RGBA;
    uint8_t decoded[8];
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded, 0, nullptr));
    // Undoing the premultiplication gives 128 * 255 / 128 = 255, with alpha left at 128.
    EXPECT_EQ(decoded[0], 255); // straight alpha in the file
    EXPECT_EQ(decoded[3], 128);
    DeleteTempFile(nullptr, "Colormap.png");
}

TEST_F(HostFilesTest, WritersOnSeveralThreadsKeepTheirOwnFiles)
{
    constexpr int threads = 4;
    constexpr int files = 25;
    std::vector<std::thread> writers;
    // The workers only count failures. The total is asserted on the main thread once all have been
    // joined.
    std::atomic<int> failures{0};
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t, &failures] {
            for (int i = 0; i < files; ++i) {
                // Seeds differ for every file because i stays below 100, so one thread reading
                // another's file would see a mismatch.
                std::vector<uint8_t> bytes = Pattern(5000 + i * 31, static_cast<unsigned>(t * 100 + i), i % 2 == 0);
                char name[64];
                // Thread 2 uses names 2000 to 2024, for example, so no two threads share a file
                // while all of them work in the same folder.
                std::snprintf(name, sizeof name, "stack#%d.bytes", t * 1000 + i);
                HostData data = CreateData(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()));
                if (!WriteDataInTemp(nullptr, data, name))
                    ++failures;
                ReleaseData(nullptr, data);
                Ref<Data> read = Adopt(CreateDataWithContentsOfTempFile(nullptr, name));
                // The null and length tests must come before memcmp, which would otherwise read
                // through a null or too short buffer.
                if (!read || read->Length() != bytes.size() || std::memcmp(read->Bytes(), bytes.data(), bytes.size()) != 0)
                    ++failures;
                if (!DeleteTempFile(nullptr, name))
                    ++failures;
            }
        });
    }
    // Joining comes before the count is read, and also before failures, which the threads hold by
    // reference, goes out of scope.
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failures.load(), 0);
}
