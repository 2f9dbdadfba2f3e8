// A save killed at any point of its write (SIGKILL to a child process that
// saves) leaves the previous document whole: the package folder and the
// zipped single file are written beside the old one and swapped in, so the
// path holds either every byte of the old document or every byte of the new
// one, never a mixture, and the old one still reads as a package.
#include "documents/PenolithPackageFolder.h"

#include "foundation/Data.h"
#include "kit/FileWrapper.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using foundation::Ref;

namespace {

using Tree = std::map<std::string, std::string>; // relative path -> bytes

// A layer image of noise, so that the PNG is large and the write takes time.
Ref<foundation::Data> NoisePNG(uint32_t seed)
{
    std::mt19937 random(seed);
    QImage image(384, 384, QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = random();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 100);
    return foundation::Data::Make(bytes.constData(), static_cast<size_t>(bytes.size()));
}

Ref<foundation::Data> Text(const std::string& text) { return foundation::Data::Make(text.data(), text.size()); }

// A package as a save builds it: metadata, layer images, QuickLook.
Ref<kit::FileWrapper> Package(uint32_t seed, int layers)
{
    Ref<kit::FileWrapper> package = kit::FileWrapper::MakeDirectory();
    package->AddRegularFile(Text("<plist version=\"1.0\"><dict><key>Seed</key><integer>" + std::to_string(seed) +
                                 "</integer></dict></plist>")
                                .Get(),
                            "Properties.plist");
    for (int i = 0; i < layers; ++i)
        package->AddRegularFile(NoisePNG(seed * 100 + static_cast<uint32_t>(i)).Get(),
                                "Layer~" + std::to_string(i) + ".png");
    Ref<kit::FileWrapper> quickLook = kit::FileWrapper::MakeDirectory();
    quickLook->SetPreferredFilename("QuickLook");
    quickLook->AddRegularFile(NoisePNG(seed + 7).Get(), "Thumbnail.png");
    package->AddFileWrapper(quickLook.Get());
    return package;
}

std::string Contents(const std::string& path)
{
    Ref<foundation::Data> data = foundation::Data::MakeWithContentsOfFile(path.c_str());
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string();
}

Tree Read(const std::string& path)
{
    Tree tree;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) {
        tree[""] = Contents(path);
        return tree;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored))
        if (entry.is_regular_file())
            tree[std::filesystem::relative(entry.path(), path).string()] = Contents(entry.path().string());
    return tree;
}

bool LeftoverBeside(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".saving-") != std::string::npos)
            return true;
    return false;
}

void RemoveLeftovers(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".saving-") != std::string::npos)
            std::filesystem::remove_all(entry.path());
}

class KilledSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/penolith-killed-save-XXXXXX";
        if (char* made = mkdtemp(pattern))
            folder = made;
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    // Saves `next` over `previous` at `path` in child processes killed after
    // delays spread over the write's length; after each, the path holds one
    // of the two whole. Answers how many kills landed during the write.
    int KillSavesAtVaryingPoints(const kit::FileWrapper* previous, const kit::FileWrapper* next,
                                 const std::string& path)
    {
        std::string reason;
        std::string scratch = folder + "/scratch";
        auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(next->WriteAtomicallyToPath(scratch, &reason)) << reason;
        auto length = std::chrono::steady_clock::now() - started;
        Tree newTree = Read(scratch);
        std::filesystem::remove_all(scratch);
        EXPECT_TRUE(previous->WriteAtomicallyToPath(path, &reason)) << reason;
        Tree oldTree = Read(path);
        EXPECT_NE(oldTree, newTree);

        int duringTheWrite = 0;
        constexpr int Attempts = 24;
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            auto delay = length * (attempt % 12) / 8;
            pid_t child = fork();
            if (child == 0) {
                std::string ignoredReason;
                next->WriteAtomicallyToPath(path, &ignoredReason);
                _exit(0);
            }
            EXPECT_GT(child, 0);
            if (child <= 0)
                return duringTheWrite;
            std::this_thread::sleep_for(delay);
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            if (WIFSIGNALED(status) && LeftoverBeside(folder))
                ++duringTheWrite;

            Tree now = Read(path);
            EXPECT_TRUE(now == oldTree || now == newTree) << "a mixture after a kill " << attempt;
            if (now == newTree)
                EXPECT_TRUE(previous->WriteAtomicallyToPath(path, &reason)) << reason;
            RemoveLeftovers(folder);
        }
        return duringTheWrite;
    }

    std::string folder;
};

TEST_F(KilledSaveTest, APackageSaveKilledAnywhereLeavesThePreviousPackage)
{
    Ref<kit::FileWrapper> previous = Package(1, 3);
    Ref<kit::FileWrapper> next = Package(2, 10);
    std::string path = folder + "/Drawing.pnt";
    int during = KillSavesAtVaryingPoints(previous.Get(), next.Get(), path);
    EXPECT_GT(during, 0) << "no kill landed while the package was being written";

    // What is left is a package the document reads.
    PenolithPackageFolderFiles files;
    std::string reason;
    ASSERT_TRUE(PenolithPackageFolder_Read(path, &files, &reason)) << reason;
    EXPECT_NE(PenolithPackageFolder_MetadataFile(files), nullptr);
}

TEST_F(KilledSaveTest, AZippedSaveKilledAnywhereLeavesThePreviousFile)
{
    auto file = [](uint32_t seed, int parts) {
        std::string bytes = "PNZ_";
        for (int i = 0; i < parts; ++i) {
            Ref<foundation::Data> png = NoisePNG(seed * 10 + static_cast<uint32_t>(i));
            bytes.append(reinterpret_cast<const char*>(png->Bytes()), png->Length());
        }
        return kit::FileWrapper::MakeRegularFile(Text(bytes).Get());
    };
    Ref<kit::FileWrapper> previous = file(1, 2);
    Ref<kit::FileWrapper> next = file(2, 10);
    int during = KillSavesAtVaryingPoints(previous.Get(), next.Get(), folder + "/Drawing.pnz");
    EXPECT_GT(during, 0) << "no kill landed while the file was being written";
}

} // namespace
