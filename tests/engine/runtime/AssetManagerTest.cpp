/*
 * Checks which folder answers an asset lookup when several roots hold the same relative name.
 * Tests write files whose text names their root, point the manager at some of the roots, and read
 * the answer through Lookup, which copies the bytes and releases the record. Roots, category and
 * log sink are global settings that outlive a test, so the fixture sets its own in SetUp and
 * clears them in TearDown. The order being checked is an existing absolute path, the caches with
 * the category (or the user documents when no caches are set), documents/assets, then
 * resources/assets.
 */
#include "runtime/AssetManager.h"
#include "runtime/Log.h"

#include "TestFolder.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using foundation::Ref;
using foundation::String;

namespace {

// Roots laid out in one scratch folder; every asset file holds the name of
// the root it lies in, so a lookup's answer says which root won.
class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ends SetUp before paths are built from an empty folder name; googletest then skips the
        // test body.
        ASSERT_FALSE(folder.path.empty());
        ::setenv("XDG_DOCUMENTS_DIR", folder.At("userdocs").c_str(), 1);
        AssetManager_SetResourcesDirectory(folder.At("resources").c_str());
        // The sink captures `this`, so it must be removed before the fixture is destroyed. Only
        // the message text is kept.
        Log_SetSink([this](int, const char*, const std::string& message) { messages.push_back(message); });
    }

    // Runs after failed tests too, so a setting changed halfway through a test does not reach the
    // next one.
    void TearDown() override
    {
        AssetManager_SetCachesDirectory(nullptr);
        AssetManager_SetDocumentsDirectory(nullptr);
        AssetManager_SetCategory(nullptr);
        AssetManager_SetResourcesDirectory(nullptr);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        Log_SetSink(nullptr);
    }

    // In a call such as Text(...).Get() the reference lives until the end of that statement, which
    // covers the setter call itself.
    static Ref<String> Text(const std::string& text) { return String::Make(text); }

    // Which root answered, "" when nothing was read.
    std::string Lookup(const std::string& path)
    {
        // The bytes are copied by length, since file contents need not end in a zero, and before
        // the release, which resets the record. A missing file and an empty one both come back as
        // "".
        AssetData asset = AssetManager_GetAssetData(path.c_str());
        std::string contents;
        if (asset.bytes)
            contents.assign(static_cast<const char*>(asset.bytes), static_cast<size_t>(asset.length));
        AssetManager_ReleaseAssetData(&asset);
        EXPECT_EQ(asset.data, nullptr);
        return contents;
    }

    TestFolder folder;
    // Log texts since SetUp or the last clear().
    std::vector<std::string> messages;
};

} // namespace

// All roots hold the file at first. Removing the current winner in each round lets the next root
// answer, so the loop checks the full order and not just the first place.
TEST_F(AssetManagerTest, FirstExistingRootWinsInOrder)
{
    const std::string name = "shaders/brush.fsh";
    struct Root {
        const char* folder; // relative to the scratch folder
        const char* label;
    } roots[] = {
        {"caches/pens/", "caches+category"},
        {"documents/assets/", "documents/assets"},
        {"resources/assets/", "resources/assets"},
    };
    for (const Root& root : roots)
        ASSERT_TRUE(folder.Write(std::string(root.folder) + name, root.label));
    ASSERT_TRUE(folder.Write("caches/" + name, "caches alone")); // hidden by the category
    AssetManager_SetCachesDirectory(Text(folder.At("caches")).Get());
    AssetManager_SetCategory(Text("pens").Get());
    AssetManager_SetDocumentsDirectory(Text(folder.At("documents")).Get());

    for (const Root& root : roots) {
        EXPECT_EQ(Lookup(name), root.label);
        // Fatal on failure, because a file left in place would go on winning and make the later
        // rounds meaningless.
        ASSERT_EQ(std::remove(folder.At(std::string(root.folder) + name).c_str()), 0);
    }
    EXPECT_EQ(Lookup(name), "");
    // Without the category the caches folder is searched directly, which brings the file hidden so
    // far into reach.
    AssetManager_SetCategory(nullptr);
    EXPECT_EQ(Lookup(name), "caches alone");
}

TEST_F(AssetManagerTest, WithoutCachesTheUserDocumentsAreSearchedWithoutCategory)
{
    ASSERT_TRUE(folder.Write("userdocs/tip.png", "user documents"));
    // Would be the answer if the category were applied to the user documents as well.
    ASSERT_TRUE(folder.Write("userdocs/pens/tip.png", "with category"));
    ASSERT_TRUE(folder.Write("resources/assets/tip.png", "resources"));
    AssetManager_SetCategory(Text("pens").Get());
    EXPECT_EQ(Lookup("tip.png"), "user documents");
}

TEST_F(AssetManagerTest, WithoutDocumentsDirectoryTheResourcesFollowTheCaches)
{
    // Present from the start but not found until the documents directory is set; it then takes
    // precedence over the resources.
    ASSERT_TRUE(folder.Write("documents/assets/tip.png", "documents"));
    ASSERT_TRUE(folder.Write("resources/assets/tip.png", "resources"));
    AssetManager_SetCachesDirectory(Text(folder.At("caches")).Get());
    EXPECT_EQ(Lookup("tip.png"), "resources");
    AssetManager_SetDocumentsDirectory(Text(folder.At("documents")).Get());
    EXPECT_EQ(Lookup("tip.png"), "documents");
}

TEST_F(AssetManagerTest, AnExistingAbsolutePathIsReadFromThere)
{
    ASSERT_TRUE(folder.Write("elsewhere/tip.png", "absolute"));
    // The same absolute name appended to the resources root. Once the real file is gone, the
    // lookup falls back to joining the name to the roots and finds this one.
    ASSERT_TRUE(folder.Write("resources/assets" + folder.At("elsewhere/tip.png"), "resources"));
    EXPECT_EQ(Lookup(folder.At("elsewhere/tip.png")), "absolute");
    std::remove(folder.At("elsewhere/tip.png").c_str());
    EXPECT_EQ(Lookup(folder.At("elsewhere/tip.png")), "resources");
}

TEST_F(AssetManagerTest, FoldersAreNotAssets)
{
    // Writing x makes "papers" a folder in an earlier root. The lookup has to pass over it and go
    // on to the file in the resources.
    ASSERT_TRUE(folder.Write("userdocs/papers/x", "inside"));
    ASSERT_TRUE(folder.Write("resources/assets/papers", "the file"));
    EXPECT_EQ(Lookup("papers"), "the file");
}

TEST_F(AssetManagerTest, ParentComponentsAreRefused)
{
    // Lies one level above resources/assets, exactly where "../secret" would lead from that root.
    ASSERT_TRUE(folder.Write("resources/secret", "secret"));
    ASSERT_TRUE(folder.Write("resources/assets/a/b", "b"));
    for (const char* name : {"../secret", "a/../../secret", "a/.."}) {
        SCOPED_TRACE(name);
        messages.clear();
        EXPECT_EQ(Lookup(name), "");
        // Fatal on failure, because the next line reads messages[0].
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("refused"), std::string::npos) << messages[0];
    }
    messages.clear();
    // A single dot is no parent component, so this name is looked up as usual.
    EXPECT_EQ(Lookup("a/./b"), "b");
    EXPECT_EQ(Lookup("a/..b"), ""); // an ordinary (missing) name, not refused
    EXPECT_TRUE(messages.empty());
}

// Null, missing and empty inputs all give length 0. Releasing an empty record or a null pointer
// has to be accepted.
TEST_F(AssetManagerTest, EmptyRecordsForNullMissingAndEmpty)
{
    AssetData none = AssetManager_GetAssetData(nullptr);
    EXPECT_EQ(none.length, 0);
    EXPECT_EQ(none.bytes, nullptr);
    EXPECT_EQ(none.data, nullptr);
    AssetManager_ReleaseAssetData(&none);
    AssetManager_ReleaseAssetData(nullptr);

    AssetData missing = AssetManager_GetAssetData("missing.png");
    EXPECT_EQ(missing.length, 0);
    EXPECT_EQ(missing.data, nullptr);

    ASSERT_TRUE(folder.Write("resources/assets/empty.xml", ""));
    AssetData empty = AssetManager_GetAssetData("empty.xml");
    EXPECT_EQ(empty.length, 0);
    AssetManager_ReleaseAssetData(&empty);
}

TEST_F(AssetManagerTest, ResourcesRootCanBePointedElsewhereAndBack)
{
    EXPECT_EQ(AssetManager_GetResourcesDirectory(), folder.At("resources"));
    // Null brings back the standard folder, not an empty path.
    AssetManager_SetResourcesDirectory(nullptr);
    std::string standard = AssetManager_GetResourcesDirectory();
    EXPECT_FALSE(standard.empty());
    EXPECT_NE(standard, folder.At("resources"));
}

// Uses no fixture, so it depends on earlier fixture tests having cleared their settings when they
// run in the same process.
TEST(AssetManagerDefaults, TheShippedShaderSourcesAreFoundWithoutSettings)
{
    // The build tree's resources folder is the last root: "shaders/x" must
    // reach resources/assets/shaders/x without any configuration.
    AssetData asset = AssetManager_GetAssetData("shaders/basic.vsh");
    EXPECT_GT(asset.length, 0);
    AssetManager_ReleaseAssetData(&asset);
}
