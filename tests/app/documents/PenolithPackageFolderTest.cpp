// The package on disk: written with exactly its entries (an older package at
// the place is replaced whole, foreign files and all), read back byte for
// byte, and hostile folders read without following links or names out of
// the package.
#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageFolder.h"

#include "PackageTestFolder.h"

#include "foundation/Data.h"
#include "support/ConsoleLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using foundation::Data;
using foundation::Ref;

namespace {

// Exercises the package writer and reader on real folders. Each test gets its own temporary
// folder, puts a package there through PenolithPackageFolder_Write or by hand with mkdir, symlink
// and WriteText, then inspects it by listing the entries or reading it back. Contents are short
// marker strings, so a comparison tells which write a file came from. Building by hand is how the
// tests get old, foreign or linked entries to put before the code.
Ref<Data> Bytes(const std::string& text) { return Data::Make(text.data(), text.size()); }

// The temporary stream closes before this returns, so the text is on disk for the next call. The
// folder must already exist, because a failed open is not reported here.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The folder code passes bytes through unparsed, so the markers need not be real PNG, JPEG or
// metadata.
PenolithPackageContents ThreeLayers()
{
    PenolithPackageContents contents;
    contents.properties = Bytes("<plist/>");
    for (int i = 0; i < 3; ++i)
        contents.files.push_back({PenolithPackage_LayerFileName(i), Bytes("layer " + std::to_string(i))});
    contents.hasQuickLook = true;
    contents.quickLookFiles = {{PenolithPackagePreviewFileName, Bytes("jpeg")},
                               {PenolithPackageThumbnailFileName, Bytes("png")}};
    return contents;
}

// Gives the first match. A missing name comes back as a marker text, so a failed comparison prints
// it instead of crashing on a null.
std::string Find(const std::vector<PenolithPackageFile>& files, const std::string& name)
{
    for (const PenolithPackageFile& file : files)
        if (file.name == name)
            return std::string(reinterpret_cast<const char*>(file.bytes->Bytes()), file.bytes->Length());
    return "(missing)";
}

TEST(PenolithPackageFolder, AThreeLayerPackageHoldsExactlyItsEntries)
{
    PackageTestFolder folder;
    std::string package = folder / "Drawing.pnt";
    std::string error;
    ASSERT_TRUE(PenolithPackageFolder_Write(ThreeLayers(), package, &error)) << error;
    // The listing goes into subfolders. The parent folder therefore counts 8 entries further down:
    // these 7 and the package folder itself.
    EXPECT_EQ(PackageTestFolder_Entries(package),
              (std::vector<std::string>{"Layer~0.png", "Layer~1.png", "Layer~2.png", "Properties.plist", "QuickLook",
                                        "QuickLook/Preview.jpg", "QuickLook/Thumbnail.png"}));
    // Nothing is left beside it.
    EXPECT_EQ(PackageTestFolder_Entries(folder.Path()).size(), 8u);

    PenolithPackageFolderFiles files;
    ASSERT_TRUE(PenolithPackageFolder_Read(package, &files, &error)) << error;
    // Three layers and Properties.plist. The QuickLook files come back in a list of their own and
    // are not counted here.
    EXPECT_EQ(files.files.size(), 4u);
    EXPECT_EQ(Find(files.files, "Layer~2.png"), "layer 2");
    EXPECT_EQ(Find(files.files, "Properties.plist"), "<plist/>");
    EXPECT_EQ(Find(files.quickLookFiles, "Preview.jpg"), "jpeg");
    EXPECT_EQ(Find(files.quickLookFiles, "Thumbnail.png"), "png");
}

// The old package is built by hand, with leftovers that a file-by-file overwrite would keep.
TEST(PenolithPackageFolder, WritingOverAnOlderPackageDropsEveryEntryNotWritten)
{
    PackageTestFolder folder;
    std::string package = folder / "Drawing.pnt";
    ASSERT_EQ(::mkdir(package.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((package + "/QuickLook").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((package + "/Foreign").c_str(), 0755), 0);
    // Different kinds of leftovers: old metadata, a layer numbered past the new last one, a layer
    // whose name is reused, a stray top-level file, and files inside both a kept and a foreign
    // folder.
    WriteText(package + "/PenolithFileManagerCachePaths.plist", "legacy");
    WriteText(package + "/Layer~5.png", "old layer");
    WriteText(package + "/Layer~0.png", "old bottom");
    WriteText(package + "/Preview.jpg", "top-level preview");
    WriteText(package + "/QuickLook/Stale.png", "stale");
    WriteText(package + "/Foreign/file", "foreign");

    PenolithPackageContents contents = ThreeLayers();
    std::string error;
    ASSERT_TRUE(PenolithPackageFolder_Write(contents, package, &error)) << error;
    EXPECT_EQ(PackageTestFolder_Entries(package),
              (std::vector<std::string>{"Layer~0.png", "Layer~1.png", "Layer~2.png", "Properties.plist", "QuickLook",
                                        "QuickLook/Preview.jpg", "QuickLook/Thumbnail.png"}));
    PenolithPackageFolderFiles files;
    ASSERT_TRUE(PenolithPackageFolder_Read(package, &files, &error));
    // The name exists in both packages, so only the content tells them apart: "old bottom" here
    // would mean the old file survived.
    EXPECT_EQ(Find(files.files, "Layer~0.png"), "layer 0");
    // The old package went with the swap: only the new one is left.
    EXPECT_EQ(PackageTestFolder_Entries(folder.Path()).size(), 8u);
}

TEST(PenolithPackageFolder, AnUnsafeNameRefusesTheWriteAndKeepsTheOldPackage)
{
    PackageTestFolder folder;
    std::string package = folder / "Drawing.pnt";
    std::string error;
    ASSERT_TRUE(PenolithPackageFolder_Write(ThreeLayers(), package, &error));
    // Two names have a path in them, one of which climbs out of the package, one is empty, and two
    // would collide with entries the package has of its own.
    for (const char* name : {"../escaped.png", "", "QuickLook", "Properties.plist", "a/b.png"}) {
        SCOPED_TRACE(name);
        PenolithPackageContents contents;
        contents.properties = Bytes("new");
        contents.files = {{name, Bytes("bad")}};
        EXPECT_FALSE(PenolithPackageFolder_Write(contents, package, &error));
        EXPECT_FALSE(error.empty());
        PenolithPackageFolderFiles files;
        ASSERT_TRUE(PenolithPackageFolder_Read(package, &files, nullptr));
        // The refused contents carry "new" as their properties, so the old marker shows that
        // nothing of them reached the package.
        EXPECT_EQ(Find(files.files, "Properties.plist"), "<plist/>");
    }
    // From inside the package, "../escaped.png" would land here, beside it.
    EXPECT_FALSE(std::filesystem::exists(folder / "escaped.png"));
    // Still the package and its 7 entries after five refused writes, so no partial folder stays
    // behind.
    EXPECT_EQ(PackageTestFolder_Entries(folder.Path()).size(), 8u);

    // A place whose folder does not exist.
    EXPECT_FALSE(PenolithPackageFolder_Write(ThreeLayers(), folder / "missing/Drawing.pnt", &error));
}

TEST(PenolithPackageFolder, ReadingPassesOverLinksFoldersAndNonPackages)
{
    // Has to exist before the read, whose message about the skipped link is checked below.
    ConsoleLogCapture log;
    PackageTestFolder folder;
    std::string package = folder / "Drawing.pnt";
    ASSERT_EQ(::mkdir(package.c_str(), 0755), 0);
    WriteText(folder / "outside.txt", "secret");
    WriteText(package + "/Layer~0.png", "bottom");
    // The link has a proper layer name, so it must be passed over for being a link, not for its
    // name.
    ASSERT_EQ(::symlink((folder / "outside.txt").c_str(), (package + "/Layer~1.png").c_str()), 0);
    // Points to the folder that holds outside.txt, so following it would bring that file into
    // quickLookFiles.
    ASSERT_EQ(::symlink(folder.Path().c_str(), (package + "/QuickLook").c_str()), 0);
    ASSERT_EQ(::mkdir((package + "/Sub").c_str(), 0755), 0);
    WriteText(package + "/Sub/Layer~2.png", "nested");

    PenolithPackageFolderFiles files;
    std::string error;
    // Entries that don't belong are passed over one by one and the read as a whole still succeeds.
    ASSERT_TRUE(PenolithPackageFolder_Read(package, &files, &error)) << error;
    ASSERT_EQ(files.files.size(), 1u);
    EXPECT_EQ(files.files[0].name, "Layer~0.png");
    EXPECT_TRUE(files.quickLookFiles.empty());
    EXPECT_TRUE(log.Contains("Layer~1.png"));

    // A file, or nothing, is no package.
    EXPECT_FALSE(PenolithPackageFolder_Read(folder / "outside.txt", &files, &error));
    EXPECT_FALSE(PenolithPackageFolder_Read(folder / "none", &files, &error));
    // The earlier read left Layer~0.png in files, so an empty list means a failed read clears what
    // it was given.
    EXPECT_TRUE(files.files.empty());
}

TEST(PenolithPackageFolder, PropertiesWinsOverTheLegacyMetadataFile)
{
    PackageTestFolder folder;
    std::string package = folder / "Old.pnt";
    ASSERT_EQ(::mkdir(package.c_str(), 0755), 0);
    WriteText(package + "/PenolithFileManagerCachePaths.plist", "legacy");
    PenolithPackageFolderFiles files;
    ASSERT_TRUE(PenolithPackageFolder_Read(package, &files, nullptr));
    // Only the legacy file: it is the metadata.
    const PenolithPackageFile* metadata = PenolithPackageFolder_MetadataFile(files);
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->name, "PenolithFileManagerCachePaths.plist");
    EXPECT_TRUE(PenolithPackageFolder_IsMetadataFileName(metadata->name));
    EXPECT_FALSE(PenolithPackageFolder_IsMetadataFileName("Layer~0.png"));

    // Both, in either listing order: Properties.plist.
    WriteText(package + "/Properties.plist", "current");
    ASSERT_TRUE(PenolithPackageFolder_Read(package, &files, nullptr));
    for (int turn = 0; turn < 2; ++turn) {
        metadata = PenolithPackageFolder_MetadataFile(files);
        ASSERT_TRUE(metadata);
        EXPECT_EQ(metadata->name, "Properties.plist");
        // A folder listing has no fixed order, so the second turn looks the metadata up again with
        // the entries reversed.
        std::reverse(files.files.begin(), files.files.end());
    }
    files.files.clear();
    EXPECT_EQ(PenolithPackageFolder_MetadataFile(files), nullptr);
}

} // namespace
