// The generated images: the same bytes on every run, found by the engine's
// asset lookup in the build tree, decoded by its PNG codec at the size and
// format the catalogue gives, tips bare at their border, surfaces tiling.
#include "imagegen/ImageCatalogue.h"
#include "imagegen/Noise.h"
#include "imagegen/Patterns.h"
#include "resources/ResourceFiles.h"
#include "runtime/AssetManager.h"
#include "runtime/PNGCodec.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool IsFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The images are made once for the whole program; painting them is the slow
// part.
const std::vector<GeneratedImage>& Generated()
{
    static const std::vector<GeneratedImage> images = ImageCatalogue_Generate();
    return images;
}

int LevelOf(const std::string& path)
{
    size_t at = path.rfind("mipmap");
    return at == std::string::npos ? 0 : std::atoi(path.c_str() + at + 6);
}

bool IsTip(const std::string& path)
{
    return path.rfind("tips/", 0) == 0;
}

// The fill pattern picker's button pictures: crops of a pattern, not tiles.
bool IsPatternButton(const std::string& path)
{
    for (const std::string& name : Patterns_ButtonNames())
        if (path == "images/" + name + ".png")
            return true;
    return false;
}

// A plain fill's tile is white all over, on purpose.
bool IsPlainFill(const std::string& path)
{
    return path.rfind("patterns/plain.", 0) == 0;
}

// Mean absolute difference between two columns (or rows) of one channel.
double LineDifference(const Raster& raster, bool columns, int a, int b)
{
    int length = columns ? raster.height : raster.width;
    double sum = 0.0;
    for (int i = 0; i < length; ++i) {
        int va = columns ? Raster_Get(raster, a, i, 0) : Raster_Get(raster, i, a, 0);
        int vb = columns ? Raster_Get(raster, b, i, 0) : Raster_Get(raster, i, b, 0);
        sum += std::abs(va - vb);
    }
    return sum / length;
}

} // namespace

TEST(GeneratedImages, SameBytesOnEveryRunAndInTheBuildTree)
{
    std::vector<GeneratedImage> again = ImageCatalogue_Generate();
    const std::vector<GeneratedImage>& first = Generated();
    ASSERT_EQ(first.size(), again.size());
    const std::string assets = AssetManager_GetResourcesDirectory() + "/assets/";
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].path);
        ASSERT_EQ(first[i].path, again[i].path);
        ASSERT_FALSE(first[i].png.empty());
        EXPECT_TRUE(first[i].png == again[i].png);
        // The build's own run of penolith-imagegen, another process.
        std::string built = ResourceFiles_Read(assets + first[i].path);
        EXPECT_TRUE(built == std::string(first[i].png.begin(), first[i].png.end()));
    }
}

TEST(GeneratedImages, EngineLooksInTheBuildTreeResources)
{
    const std::string resources = AssetManager_GetResourcesDirectory();
    EXPECT_EQ(resources, std::string(PENOLITH_RESOURCES_DIR));
    EXPECT_NE(resources, std::string(PENOLITH_SOURCE_DIR) + "/resources");
    // Source files show through, unchanged.
    std::string source = ResourceFiles_Read(std::string(PENOLITH_SOURCE_DIR) + "/resources/assets/shaders/basic.vsh");
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(ResourceFiles_Asset("shaders/basic.vsh"), source);
    // Generated images live in the build tree only.
    for (const GeneratedImage& image : Generated()) {
        EXPECT_FALSE(IsFile(std::string(PENOLITH_SOURCE_DIR) + "/resources/assets/" + image.path)) << image.path;
        EXPECT_TRUE(IsFile(resources + "/assets/" + image.path)) << image.path;
    }
}

TEST(GeneratedImages, EveryImageDecodesAtItsCatalogueSizeAndFormat)
{
    for (const ImageCatalogueEntry& entry : ImageCatalogue_Entries()) {
        for (const std::string& path : ImageCatalogue_PathsOf(entry)) {
            SCOPED_TRACE(path);
            std::string bytes = ResourceFiles_Asset(path);
            ASSERT_FALSE(bytes.empty());
            PNGData png = {static_cast<int32_t>(bytes.size()),
                           reinterpret_cast<unsigned char*>(bytes.data())};
            RawImageData raw = Textures_GetRawImageDataFromPNG(&png, GL_RGBA);
            int level = LevelOf(path);
            EXPECT_EQ(raw.width, static_cast<uint32_t>(std::max(1, entry.width >> level)));
            EXPECT_EQ(raw.height, static_cast<uint32_t>(std::max(1, entry.height >> level)));
            // Grey images are coverage (alpha textures); RGB ones opaque colour.
            EXPECT_EQ(raw.format, entry.channels == 1 ? GL_ALPHA : GL_RGBA);
            Textures_ReleaseRawImageData(&raw);
        }
    }
}

TEST(GeneratedImages, MipmappedTipsGoDownToOnePixel)
{
    for (const ImageCatalogueEntry& entry : ImageCatalogue_Entries()) {
        if (!entry.mipmapped)
            continue;
        std::vector<std::string> paths = ImageCatalogue_PathsOf(entry);
        SCOPED_TRACE(entry.path);
        EXPECT_EQ(paths.size(), static_cast<size_t>(std::log2(std::max(entry.width, entry.height))) + 1);
        EXPECT_EQ(paths.back(), std::string(entry.path).replace(std::string(entry.path).rfind("mipmap0"), 7,
                                                                "mipmap" + std::to_string(paths.size() - 1)));
        EXPECT_EQ(ImageCatalogue_Find(paths.back()), &entry);
    }
    EXPECT_EQ(ImageCatalogue_Find("tips/none.png"), nullptr);
}

// The engine stretches a tip over the whole stamp with clamped edges: a
// non-zero border would print the square's edge.
TEST(GeneratedImages, TipsAreBareAtTheBorderAndCoveredInTheMiddle)
{
    int tips = 0;
    for (const GeneratedImage& image : Generated()) {
        if (!IsTip(image.path) || LevelOf(image.path) != 0)
            continue;
        ++tips;
        SCOPED_TRACE(image.path);
        const Raster& r = image.raster;
        int border = 0;
        for (int i = 0; i < r.width; ++i)
            border = std::max({border, int(Raster_Get(r, i, 0, 0)), int(Raster_Get(r, i, r.height - 1, 0)),
                               int(Raster_Get(r, 0, i, 0)), int(Raster_Get(r, r.width - 1, i, 0))});
        EXPECT_EQ(border, 0);
        EXPECT_GT(Raster_Get(r, r.width / 2, r.height / 2, 0), 100);
    }
    EXPECT_EQ(tips, 7);
}

// Papers and grains repeat: the seam from the last column (row) to the
// first is no rougher than the step between neighbours inside.
TEST(GeneratedImages, SurfacesTileWithoutASeam)
{
    for (const GeneratedImage& image : Generated()) {
        if (IsTip(image.path) || IsPatternButton(image.path) || IsPlainFill(image.path))
            continue;
        SCOPED_TRACE(image.path);
        const Raster& r = image.raster;
        for (bool columns : {true, false}) {
            int side = columns ? r.width : r.height;
            double inside = 0.0;
            for (int i = 0; i + 1 < side; ++i)
                inside += LineDifference(r, columns, i, i + 1);
            inside /= side - 1;
            double seam = LineDifference(r, columns, side - 1, 0);
            EXPECT_LE(seam, 2.0 * inside + 0.5) << (columns ? "columns" : "rows");
        }
    }
}

TEST(GeneratedImages, SurfacesAreNotFlat)
{
    for (const GeneratedImage& image : Generated()) {
        if (IsTip(image.path) || IsPlainFill(image.path))
            continue;
        SCOPED_TRACE(image.path);
        auto [low, high] = std::minmax_element(image.raster.bytes.begin(), image.raster.bytes.end());
        EXPECT_GE(*high - *low, 4);
    }
}

struct PeriodCase {
    double x, y;
    int period;
};

TEST(Noise, RepeatsEveryPeriodAndStaysInRange)
{
    const PeriodCase cases[] = {{0.25, 0.75, 1}, {3.5, 1.25, 4}, {-2.3, 7.9, 8}, {100.1, -50.6, 32}};
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.period);
        double value = Noise_Value(c.x, c.y, c.period, 5u);
        // Shifting by a period moves the fraction by rounding only.
        EXPECT_NEAR(value, Noise_Value(c.x + c.period, c.y, c.period, 5u), 1e-12);
        EXPECT_NEAR(value, Noise_Value(c.x, c.y - c.period, c.period, 5u), 1e-12);
        double gradient = Noise_Gradient(c.x, c.y, c.period, 5u);
        EXPECT_NEAR(gradient, Noise_Gradient(c.x - 2 * c.period, c.y + c.period, c.period, 5u), 1e-12);
        double fractal = Noise_Fractal(c.x, c.y, c.period, 3, 5u);
        EXPECT_NEAR(fractal, Noise_Fractal(c.x + c.period, c.y + c.period, c.period, 3, 5u), 1e-12);
        for (double v : {value, gradient, fractal}) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
    }
    EXPECT_NE(Noise_Hash(1, 2, 3u), Noise_Hash(2, 1, 3u));
    EXPECT_NE(Noise_Hash(1, 2, 3u), Noise_Hash(1, 2, 4u));
}

// Every texture the fill patterns name has its tile and its descriptor in
// the build tree, and the descriptor names that tile at the tile's size.
TEST(GeneratedImages, EveryFillTextureHasItsTileAndDescriptor)
{
    const std::string assets = AssetManager_GetResourcesDirectory() + "/assets/";
    const std::vector<std::string>& textures = Patterns_TextureNames();
    ASSERT_FALSE(textures.empty());
    std::vector<GeneratedText> descriptors = Patterns_Descriptors();
    ASSERT_EQ(descriptors.size(), textures.size());
    for (size_t i = 0; i < textures.size(); ++i) {
        SCOPED_TRACE(textures[i]);
        const std::string tile = "patterns/" + textures[i] + ".png";
        const ImageCatalogueEntry* entry = ImageCatalogue_Find(tile);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->channels, 1);
        EXPECT_TRUE(IsFile(assets + tile));
        EXPECT_EQ(descriptors[i].path, "patterns/" + textures[i] + ".xml");
        EXPECT_NE(descriptors[i].text.find("file=\"" + tile + "\""), std::string::npos);
        EXPECT_NE(descriptors[i].text.find("width=\"" + std::to_string(entry->width) + "\""), std::string::npos);
        EXPECT_EQ(ResourceFiles_Read(assets + descriptors[i].path), descriptors[i].text);
    }
    for (const std::string& name : Patterns_ButtonNames())
        EXPECT_NE(ImageCatalogue_Find("images/" + name + ".png"), nullptr) << name;
}
