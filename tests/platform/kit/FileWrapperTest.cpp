/*
 * Checks the in-memory tree of files and folders against a real disk: building it, writing it out,
 * reading it back, and replacing what is already there. The tests work inside the private folder
 * that the shared base class makes and removes, and prepare awkward inputs there with plain system
 * calls, such as links, a pipe, a huge file and deep nesting. Refusals show as an empty reference,
 * false or an empty name, mostly with a message in the error string. A sample tree built in one
 * place serves the round trip and both kinds of write.
 */
#include "DocumentTestSupport.h"

#include "kit/FileWrapper.h"

#include <fstream>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using foundation::Ref;
using kit::FileWrapper;

namespace {

// Passes the size along with the pointer, so contents with NUL bytes keep their full length.
Ref<foundation::Data> Bytes(const std::string& text) { return foundation::Data::Make(text.data(), text.size()); }

// Accepts null, so the result of a child lookup can be passed straight in. The marker text keeps a
// missing file apart from an empty one, which gives an empty string.
std::string Contents(const FileWrapper* file)
{
    const foundation::Data* data = file ? file->RegularFileContents() : nullptr;
    return data ? std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()) : std::string("<none>");
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before the next step reads it.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Lists one level only. A set puts the names in a fixed order, since a directory is walked in no
// particular one.
std::set<std::string> Listing(const std::string& path)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.insert(entry.path().filename().string());
    return names;
}

// A package-like tree: two files at the top, one folder with a binary file.
Ref<FileWrapper> SamplePackage()
{
    Ref<FileWrapper> package = FileWrapper::MakeDirectory();
    package->AddRegularFile(Bytes("<plist/>").Get(), "Properties.plist");
    // The length of 7 is needed because the first byte is NUL: taken as a C string, the contents
    // would be empty.
    std::string binary("\x00\x01\xff\x00png", 7);
    package->AddRegularFile(Bytes(binary).Get(), "Layer~0.png");
    Ref<FileWrapper> quickLook = FileWrapper::MakeDirectory();
    // A folder is added without a name argument, so it must carry its own before it joins the
    // package.
    quickLook->SetPreferredFilename("QuickLook");
    quickLook->AddRegularFile(Bytes("jpeg").Get(), "Preview.jpg");
    package->AddFileWrapper(quickLook.Get());
    return package;
}

} // namespace

class FileWrapperTest : public DocumentTestBase {};

TEST_F(FileWrapperTest, FolderRoundTripsThroughDiskWithNamesAndBinaryContents)
{
    std::string error;
    ASSERT_TRUE(SamplePackage()->WriteToPath(Path("Drawing.pnt"), &error)) << error;

    Ref<FileWrapper> read = FileWrapper::ReadFromPath(Path("Drawing.pnt"), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(read->IsDirectory());
    EXPECT_EQ(read->Filename(), "Drawing.pnt");
    // Counts direct children only: two files and the folder, whose own file is not included.
    EXPECT_EQ(read->FileWrappers().size(), 3u);
    EXPECT_EQ(Contents(read->ChildNamed("Properties.plist")), "<plist/>");
    EXPECT_EQ(Contents(read->ChildNamed("Layer~0.png")), std::string("\x00\x01\xff\x00png", 7));
    FileWrapper* quickLook = read->ChildNamed("QuickLook");
    ASSERT_TRUE(quickLook && quickLook->IsDirectory());
    EXPECT_EQ(Contents(quickLook->ChildNamed("Preview.jpg")), "jpeg");
}

TEST_F(FileWrapperTest, AddingUnderATakenNameKeepsBothAndBadNamesAreRefused)
{
    Ref<FileWrapper> folderWrapper = FileWrapper::MakeDirectory();
    // The return value is the name really used. A taken name gets a number before its extension,
    // starting at 2, and the first file keeps both its name and its contents.
    EXPECT_EQ(folderWrapper->AddRegularFile(Bytes("a").Get(), "Layer~1.png"), "Layer~1.png");
    EXPECT_EQ(folderWrapper->AddRegularFile(Bytes("b").Get(), "Layer~1.png"), "Layer~1 2.png");
    EXPECT_EQ(folderWrapper->AddRegularFile(Bytes("c").Get(), "Layer~1.png"), "Layer~1 3.png");
    EXPECT_EQ(Contents(folderWrapper->ChildNamed("Layer~1.png")), "a");

    for (const char* bad : {"", ".", "..", "a/b", "../x"})
        EXPECT_EQ(folderWrapper->AddRegularFile(Bytes("x").Get(), bad), "") << bad;
    EXPECT_EQ(folderWrapper->FileWrappers().size(), 3u);

    // A file holds no children.
    Ref<FileWrapper> file = FileWrapper::MakeRegularFile(nullptr);
    EXPECT_EQ(file->AddRegularFile(Bytes("x").Get(), "name"), "");
    // Null data makes an empty file, with contents of length 0 rather than none.
    EXPECT_EQ(file->RegularFileContents()->Length(), 0u);
}

TEST_F(FileWrapperTest, ReadingRefusesASymbolicLinkAndPassesOverLinksInside)
{
    std::filesystem::create_directory(Path("package"));
    WriteFile(Path("package/Properties.plist"), "plist");
    WriteFile(Path("secret"), "outside the package");
    // Two links are set up: one inside the package that points out of it, and one that points to
    // the package. The first is skipped with a log line and the rest is still read; the second is
    // the path asked for, so the whole read fails.
    ASSERT_EQ(::symlink(Path("secret").c_str(), Path("package/Layer~0.png").c_str()), 0);
    ASSERT_EQ(::symlink(Path("package").c_str(), Path("link.pnt").c_str()), 0);

    std::string error;
    EXPECT_FALSE(FileWrapper::ReadFromPath(Path("link.pnt"), &error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;

    Ref<FileWrapper> read = FileWrapper::ReadFromPath(Path("package"), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->FileWrappers().size(), 1u);
    EXPECT_FALSE(read->ChildNamed("Layer~0.png"));
    EXPECT_TRUE(Logged("Layer~0.png"));
}

TEST_F(FileWrapperTest, ReadingRefusesAHugeFileAndWhatIsNoFileOrFolder)
{
    // Sparse: the size is what is refused, nothing is read.
    int fd = ::open(Path("huge.png").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Extends the file to one byte over the limit without writing data, so the test stays quick
    // and takes hardly any disk space.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kit::FileWrapperMaximumFileSize + 1)), 0);
    ::close(fd);
    std::string error;
    EXPECT_FALSE(FileWrapper::ReadFromPath(Path("huge.png"), &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;

    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that did not check the type first could hang.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
    EXPECT_FALSE(FileWrapper::ReadFromPath(Path("pipe"), &error));
    EXPECT_FALSE(FileWrapper::ReadFromPath(Path("missing"), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FileWrapperTest, ReadingRefusesFoldersNestedTooDeep)
{
    std::string path = Path("deep");
    // Makes one folder more than the limit, as level 0 counts too: a limit of 3 would give four
    // nested folders. Each is created before the path grows, because create_directory makes just
    // the last part of a path.
    for (int level = 0; level <= kit::FileWrapperMaximumDepth; ++level) {
        std::filesystem::create_directory(path);
        path += "/d";
    }
    std::string error;
    EXPECT_FALSE(FileWrapper::ReadFromPath(Path("deep"), &error));
    EXPECT_NE(error.find("deep"), std::string::npos) << error;
}

TEST_F(FileWrapperTest, PlainWriteRefusesAnExistingTarget)
{
    WriteFile(Path("taken"), "old");
    std::string error;
    EXPECT_FALSE(SamplePackage()->WriteToPath(Path("taken"), &error));
    // Reads the target back, since a refused write must also leave the old contents untouched.
    std::ifstream in(Path("taken"));
    std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(left, "old");
}

TEST_F(FileWrapperTest, AtomicWriteReplacesAnOlderPackageWhollyAndLeavesNoTemporary)
{
    std::filesystem::create_directory(Path("Drawing.pnt"));
    // The sample has no file of this name, so it would survive if the new package were merged into
    // the old one instead of replacing it.
    WriteFile(Path("Drawing.pnt/Layer~7.png"), "stale layer");
    WriteFile(Path("Drawing.pnt/Properties.plist"), "old");

    std::string error;
    ASSERT_TRUE(SamplePackage()->WriteAtomicallyToPath(Path("Drawing.pnt"), &error)) << error;
    EXPECT_EQ(Listing(Path("Drawing.pnt")), (std::set<std::string>{"Layer~0.png", "Properties.plist", "QuickLook"}));
    // Lists the parent folder, where a temporary left beside the target would show up.
    EXPECT_EQ(Listing(folder), (std::set<std::string>{"Drawing.pnt"}));

    // A file over a folder, and a file over a file.
    Ref<FileWrapper> single = FileWrapper::MakeRegularFile(Bytes("zip").Get());
    // The target is now a folder with contents, which a plain rename of a file could not replace.
    ASSERT_TRUE(single->WriteAtomicallyToPath(Path("Drawing.pnt"), &error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("Drawing.pnt")));
    Ref<FileWrapper> again = FileWrapper::MakeRegularFile(Bytes("zip 2").Get());
    ASSERT_TRUE(again->WriteAtomicallyToPath(Path("Drawing.pnt"), &error)) << error;
    EXPECT_EQ(Contents(FileWrapper::ReadFromPath(Path("Drawing.pnt"), &error).Get()), "zip 2");
    EXPECT_EQ(Listing(folder), (std::set<std::string>{"Drawing.pnt"}));
}
