// The brush picker's descriptions in the preset files: every tool's every
// size names its tip (a display name) and its tip picture, whose "on" and
// "off" images the image generator makes; no two sizes of a tool share a
// name.
#include "brushes/BrushCanvas.h"
#include "imagegen/ImageCatalogue.h"
#include "runtime/AssetManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <set>
#include <string>

namespace {

std::string SourceFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool AssetExists(const char* path)
{
    AssetData asset = AssetManager_GetAssetData(path);
    bool found = asset.length > 0;
    AssetManager_ReleaseAssetData(&asset);
    return found;
}

std::string Attribute(const std::string& document, const std::string& name)
{
    std::smatch match;
    std::regex pattern("<Preset[^>]*\\s" + name + "=\"([^\"]*)\"");
    return std::regex_search(document, match, pattern) ? match[1].str() : std::string();
}

} // namespace

TEST(TipDescriptions, EverySizeNamesItsTipAndItsPictureIsGenerated)
{
    std::vector<std::string> paths;
    for (const BrushTool& tool : BrushCanvas_Tools()) {
        std::set<std::string> names;
        for (int size = 1; size <= tool.sizes; ++size) {
            std::string path = BrushCanvas_PresetPath(tool.name, size);
            SCOPED_TRACE(path);
            std::string document = SourceFile(std::string(PENOLITH_SOURCE_DIR) + "/resources/assets/" + path);
            ASSERT_FALSE(document.empty());
            std::string name = Attribute(document, "tipName"), image = Attribute(document, "tipImage");
            EXPECT_FALSE(name.empty());
            EXPECT_TRUE(names.insert(name).second) << name;
            ASSERT_FALSE(image.empty());
            for (const char* state : {".on.png", ".off.png"}) {
                const ImageCatalogueEntry* entry = ImageCatalogue_Find("images/" + image + state);
                ASSERT_NE(entry, nullptr) << image << state;
                EXPECT_EQ(entry->channels, 4);
                EXPECT_TRUE(AssetExists(entry->path));
            }
        }
    }
}
