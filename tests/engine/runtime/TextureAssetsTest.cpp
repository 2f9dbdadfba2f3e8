// PNG assets as textures on the headless context: decoding into the right
// GL format, ratio padding, explicit mip level files, sharing by name, and
// the refusals that must register nothing.
#include "support/EngineGLTest.h"
#include "support/LogCapture.h"

#include "PNGTestImages.h"
#include "TestFolder.h"
#include "TextureTestSupport.h"

#include "runtime/Context.h"
#include "runtime/Shader.h"
#include "runtime/TextureAssets.h"
#include "runtime/String.h"
#include "runtime/Textures.h"
#include "support/GLTestView.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

namespace {

// Asset files in a scratch folder, looked up by their absolute paths.
class AssetFolder : public TestFolder {
public:
    // Hides the base class's Write, which returns a bool. The full path returned here is both the
    // file to load and the name the tests later use to query and release the texture.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        TestFolder::Write(name, std::string(bytes.begin(), bytes.end()));
        return At(name);
    }
};

// Each test gets its own fixture object and so its own empty folder, which lets tests reuse file
// names. The folder is a member, so it is removed before the base fixture is destroyed.
class TextureAssets : public EngineGLTest {
protected:
    AssetFolder folder;
};

// Opaque RGBA whose every row is (row + 1) in red, so rows can be told apart.
std::vector<uint8_t> StripedRows(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> rgba;
    // Pixel x = 1 of row 0 is {1, 1, 7, 255}. Red would wrap to 0 at row 255, but the tallest
    // image used here has 200 rows, so every row keeps its own non-zero red. Full alpha means
    // premultiplying leaves the bytes as they are, and no pixel can be mistaken for transparent
    // padding.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {uint8_t(y + 1), uint8_t(x), 7, 255});
    return rgba;
}

TEST_F(TextureAssets, LoadingTheSameAssetTwiceSharesOneTexture)
{
    std::string path = folder.Write("tip.png", TestPNG_WriteRGBA(2, 2, StripedRows(2, 2)));
    uint32_t first = Textures_LoadPNGAssetIntoTexture(path.c_str(), TextureMipmapNone, GL_RGBA);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Textures_LoadPNGAssetIntoTexture(path.c_str(), TextureMipmapNone, GL_RGBA), first);
    // Two loads need two releases: the first leaves the texture alive and still found by name, the
    // second deletes the GL object and drops the name.
    Textures_ReleaseTexture(path.c_str());
    EXPECT_TRUE(glIsTexture(first));
    EXPECT_EQ(Textures_GetTextureWidth(path.c_str()), 2);
    Textures_ReleaseTexture(path.c_str());
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_FALSE(Textures_HasTexture(path.c_str()));
}

TEST_F(TextureAssets, GreyBecomesAlphaAndPaletteBecomesPremultipliedRGBA)
{
    TestPNGSpec grey;
    grey.width = 3;
    grey.height = 1;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.samples = {0, 100, 255};
    std::string greyPath = folder.Write("grain.grey.png", TestPNG_Write(grey));

    TestPNGSpec palette;
    palette.width = 2;
    palette.height = 1;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.samples = {0, 1};
    // Two RGB entries: (200, 100, 50) and (1, 2, 3).
    palette.palette = {200, 100, 50, 1, 2, 3};
    // Covers entry 0 alone; PNG treats palette entries without a listed alpha as opaque.
    // Premultiplied, entry 0 becomes 200 * 128 / 255 = 100, then 50 and 25, with alpha 128, while
    // entry 1 keeps 1, 2, 3 with alpha 255.
    palette.paletteAlpha = {128};
    std::string palettePath = folder.Write("paper.png", TestPNG_Write(palette));

    // GL_RGBA is requested here too, yet the grey file ends up as GL_ALPHA: the file's colour type
    // decides the format, not this argument.
    uint32_t greyId = Textures_LoadPNGAssetIntoTexture(greyPath.c_str(), TextureMipmapNone, GL_RGBA);
    ASSERT_NE(greyId, 0u);
    EXPECT_EQ(Textures_GetTextureFormat(greyPath.c_str()), GL_ALPHA);
    // Ratio 1 pads the 3 x 1 image to 3 x 3, one byte per pixel.
    EXPECT_EQ(ReadTextureLevel(greyId, 0, GL_ALPHA), std::vector<uint8_t>({0, 0, 0, 0, 100, 255, 0, 0, 0}));

    uint32_t paletteId = Textures_LoadPNGAssetIntoTexture(palettePath.c_str(), TextureMipmapNone, GL_RGBA);
    ASSERT_NE(paletteId, 0u);
    EXPECT_EQ(Textures_GetTextureFormat(palettePath.c_str()), GL_RGBA);
    // 2 x 1 padded to 2 x 2: no whole row fits above, one transparent row below.
    EXPECT_EQ(ReadTextureLevel(paletteId, 0, GL_RGBA),
              std::vector<uint8_t>({100, 50, 25, 128, 1, 2, 3, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
    Textures_ReleaseTexture(greyPath.c_str());
    Textures_ReleaseTexture(palettePath.c_str());
}

TEST_F(TextureAssets, RatioPadsFlatImagesWithCentredTransparentRows)
{
    // The wanted height is width times ratio. A shorter image is padded up to it, with half of the
    // added rows, rounded down, placed above. At ratio 2, 100 x 100 wants 200 rows, so 100 are
    // added and 50 go above; at ratio 0.5 it wants 50 and is not cropped.
    struct Case {
        uint32_t width, height;
        float ratio;
        int texturedHeight;
        int rowsAbove;
    };
    const Case cases[] = {
        {200, 100, 1.0f, 200, 50},  // flatter than square: padded
        {100, 200, 1.0f, 200, 0},   // taller than requested: unchanged
        {101, 100, 1.0f, 100, 0},   // within 1%: unchanged
        {102, 100, 1.0f, 102, 1},   // one row above, one below
        {100, 100, 2.0f, 200, 50},
        {100, 100, 0.5f, 100, 0},
        {10, 3, 1.0f, 10, 3},       // 7 rows to add: 3 above, 4 below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at ratio " << c.ratio);
        std::vector<uint8_t> image = StripedRows(c.width, c.height);
        // Every case overwrites the same file, so the release at the end of the loop matters: with
        // the name still registered, the next load would share the previous case's texture.
        std::string path = folder.Write("ratio.png", TestPNG_WriteRGBA(c.width, c.height, image));
        uint32_t id = Textures_LoadPNGAssetIntoTextureWithRatio(path.c_str(), TextureMipmapNone, GL_RGBA, c.ratio);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(Textures_GetTextureWidth(path.c_str()), int(c.width));
        ASSERT_EQ(Textures_GetTextureHeight(path.c_str()), c.texturedHeight);
        std::vector<uint8_t> texture = ReadTextureLevel(id, 0, GL_RGBA);
        size_t rowBytes = size_t(c.width) * 4;
        // Starts as all zero bytes, which is the transparent padding; the image is then laid over
        // its middle. For 10 x 3 a row is 40 bytes, so the image fills bytes 120 to 239 of 400,
        // leaving 3 clear rows above and 4 below.
        std::vector<uint8_t> expected(rowBytes * c.texturedHeight, 0);
        std::copy(image.begin(), image.end(), expected.begin() + c.rowsAbove * rowBytes);
        EXPECT_EQ(texture, expected);
        Textures_ReleaseTexture(path.c_str());
    }
}

// A w x h alpha image filled with one value.
std::vector<unsigned char> FlatGrey(uint32_t w, uint32_t h, uint8_t value)
{
    TestPNGSpec spec;
    spec.width = w;
    spec.height = h;
    spec.colorType = PNG_COLOR_TYPE_GRAY;
    // Widening before the multiplication keeps the sample count out of 32-bit arithmetic.
    spec.samples.assign(size_t(w) * h, value);
    return TestPNG_Write(spec);
}

TEST_F(TextureAssets, FromFilesModeUploadsEveryLevelFileUpToTheFirstMissing)
{
    // Each level file holds a different value, so reading a level back shows which file filled it.
    // The sides 4, 2 and 1 are the full mip chain of a 4 x 4 texture.
    std::string base = folder.Write("dab0.png", FlatGrey(4, 4, 40));
    folder.Write("dab1.png", FlatGrey(2, 2, 41));
    folder.Write("dab2.png", FlatGrey(1, 1, 42));
    folder.Write("dab4.png", FlatGrey(1, 1, 44));  // after the gap: never read
    uint32_t id = Textures_LoadPNGAssetIntoTexture(base.c_str(), TextureMipmapFromFiles, GL_RGBA);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(ReadTextureLevel(id, 0, GL_ALPHA), std::vector<uint8_t>(16, 40));
    EXPECT_EQ(ReadTextureLevel(id, 1, GL_ALPHA), std::vector<uint8_t>(4, 41));
    EXPECT_EQ(ReadTextureLevel(id, 2, GL_ALPHA), std::vector<uint8_t>(1, 42));
    EXPECT_EQ(LevelSize(id, 3), std::make_pair(0, 0));
    // Level 4 stays undefined although dab4.png exists, because the search ended at the absent
    // dab3.png.
    EXPECT_EQ(LevelSize(id, 4), std::make_pair(0, 0));
    Textures_ReleaseTexture(base.c_str());
}

// Draws texture `id` with the basic program over the whole view.
RGBA8 DrawMinified(uint32_t id, int viewSize)
{
    // The quad fills the view, so the view size sets the minification: a texture 4 texels wide
    // drawn into a view 1 pixel wide puts 4 texels on one pixel.
    GLTestView view(viewSize, viewSize);
    Shader* basic = Shader_Create("basicShader");
    if (!basic) {
        ADD_FAILURE() << "no basicShader";
        // Transparent black equals none of the opaque colours the caller expects, so its
        // comparison fails as well.
        return RGBA8{};
    }
    Shader_Use(basic);
    const float size = float(viewSize);
    const float vertices[8] = {0, size, size, size, 0, 0, size, 0};
    const float coordinates[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const float white[4] = {1, 1, 1, 1};
    Context_GlBeginProjection();
    // Bottom is size and top is 0, so y grows downwards. The visible depth starts 1 unit in front
    // of the eye, which is why the quad is moved to z = -1 below; at z = 0 it would be clipped.
    Context_GlOrtho(0, size, size, 0, 1, 100);
    Context_GlEndProjection();
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    Context_GlTranslate(0, 0, -1);
    Context_GlEndModelView();
    // The source replaces whatever the view held, so the pixel read back does not depend on the
    // earlier contents.
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    Context_GlBindTexture(id, basic);
    Context_GlColor(white, basic);
    Context_GlVertexPointer(vertices, 0, basic);
    Context_GlTexCoordPointer(coordinates, 0, basic);
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, basic);
    // Both arrays live in this function's stack frame, so neither is left set as a vertex source
    // when it returns.
    Context_GlVertexPointer(nullptr, 0, basic);
    Context_GlTexCoordPointer(nullptr, 0, basic);
    RGBA8 pixel = view.Pixel(0, 0);
    // GL keeps a deleted program alive while it is current, so it is unbound before the shader is
    // freed.
    glUseProgram(0);
    Shader_Free(basic);
    return pixel;
}

std::vector<unsigned char> FlatRGBA(uint32_t side, RGBA8 colour)
{
    std::vector<uint8_t> rgba;
    for (uint32_t i = 0; i < side * side; ++i)
        rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    return TestPNG_WriteRGBA(side, side, rgba);
}

TEST_F(TextureAssets, LevelFilesMakeACompleteChainThatMinificationSamples)
{
    // One colour per level, so a drawn pixel tells which level was sampled. Under a mipmapping
    // filter GL treats a chain with a missing level as incomplete, and none of these colours would
    // then be drawn.
    const RGBA8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    std::string base = folder.Write("chain0.png", FlatRGBA(4, red));
    folder.Write("chain1.png", FlatRGBA(2, green));
    folder.Write("chain2.png", FlatRGBA(1, blue));
    uint32_t id = Textures_LoadPNGAssetIntoTexture(base.c_str(), TextureMipmapFromFiles, GL_RGBA);
    ASSERT_NE(id, 0u);
    // 4 texels per pixel picks level 2 exactly, 2 per pixel level 1, 1 level 0.
    EXPECT_EQ(DrawMinified(id, 1), blue);
    EXPECT_EQ(DrawMinified(id, 2), green);
    EXPECT_EQ(DrawMinified(id, 4), red);
    Textures_ReleaseTexture(base.c_str());
}

TEST_F(TextureAssets, LevelFilesAreSoughtOnlyInFromFilesModeAndOnlyForNamesWith0Png)
{
    // Both level 1 files really exist, so an undefined level 1 below proves they were not looked
    // for, rather than not found.
    folder.Write("tip1.png", FlatGrey(2, 2, 1));
    folder.Write("brush1.png", FlatGrey(2, 2, 1));
    struct Case {
        const char* file;
        int32_t mode;
    };
    // Each case breaks one condition: tip0.png has the right name but the wrong mode, brush.png
    // the right mode but a name without the 0.
    for (Case c : {Case{"tip0.png", TextureMipmapNone}, Case{"brush.png", TextureMipmapFromFiles}}) {
        SCOPED_TRACE(c.file);
        std::string path = folder.Write(c.file, FlatGrey(4, 4, 9));
        uint32_t id = Textures_LoadPNGAssetIntoTexture(path.c_str(), c.mode, GL_RGBA);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(LevelSize(id, 1), std::make_pair(0, 0));
        Textures_ReleaseTexture(path.c_str());
    }
}

TEST_F(TextureAssets, RefusedAssetsRegisterNothing)
{
    std::vector<unsigned char> good = TestPNG_WriteRGBA(2, 2, StripedRows(2, 2));
    std::vector<unsigned char> corrupt = good;
    // After 8 signature bytes, 4 of length, 4 of type and 4 of width, byte 20 is the top byte of
    // the height, which turns from 2 into 0xff000002.
    corrupt[20] ^= 0xff;  // inside IHDR: its checksum no longer matches
    const std::string truncatedPath =
        folder.Write("truncated.png", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2));
    const std::string corruptPath = folder.Write("corrupt.png", corrupt);
    const std::string textPath = folder.Write("text.png", {'h', 'e', 'l', 'l', 'o'});
    const std::string emptyPath = folder.Write("empty.png", {});
    folder.Write("compressed.pvr", {'P', 'V', 'R', 3, 0, 0, 0});
    // Only the .pvr file is on disk under this base name; asking for the .png must not fall back
    // to it.
    const std::string pvrSibling = folder.At("compressed.png");
    const std::string missing = folder.At("missing.png");

    for (const std::string& path : {truncatedPath, corruptPath, textPath, emptyPath, pvrSibling, missing}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so a message logged for an earlier path cannot satisfy the
        // check below.
        LogCapture log;
        EXPECT_EQ(Textures_LoadPNGAssetIntoTexture(path.c_str(), TextureMipmapFromFiles, GL_RGBA), 0u);
        EXPECT_FALSE(Textures_HasTexture(path.c_str()));
        EXPECT_EQ(Textures_GetTextureWidth(path.c_str()), 0);
        EXPECT_FALSE(log.MessagesTagged("TEXTURES").empty());
        // A second attempt is refused the same way (nothing half-registered).
        EXPECT_EQ(Textures_LoadPNGAssetIntoTexture(path.c_str(), TextureMipmapNone, GL_RGBA), 0u);
        EXPECT_FALSE(Textures_HasTexture(path.c_str()));
    }
    EXPECT_FALSE(Textures_HasTexture(folder.At("compressed.pvr").c_str()));
    EXPECT_EQ(Textures_LoadPNGAssetIntoTexture(nullptr, TextureMipmapNone, GL_RGBA), 0u);
}

// A brush tip or grain larger than the brush's work grid is refused from
// its header; an image within the limit loads as before.
TEST_F(TextureAssets, AnAssetLargerThanItsTargetIsRefusedBeforeDecoding)
{
    // The limit passed below is 4 and is inclusive: a width of 4 loads, a width of 5 is refused.
    const std::string small = folder.Write("small.png", TestPNG_WriteRGBA(4, 2, StripedRows(4, 2)));
    const std::string wide = folder.Write("wide.png", TestPNG_WriteRGBA(5, 2, StripedRows(5, 2)));
    EXPECT_NE(Textures_LoadPNGAssetIntoTextureWithin(small.c_str(), TextureMipmapNone, GL_RGBA, 4), 0u);
    EXPECT_EQ(Textures_GetTextureWidth(small.c_str()), 4);
    // Created after the accepted load, so the message checked below comes from the refused one.
    LogCapture log;
    EXPECT_EQ(Textures_LoadPNGAssetIntoTextureWithin(wide.c_str(), TextureMipmapNone, GL_RGBA, 4), 0u);
    EXPECT_FALSE(Textures_HasTexture(wide.c_str()));
    EXPECT_TRUE(log.Contains("PNG of 5 x 2 refused: its target takes no side above 4"));
    Textures_ReleaseTexture(small.c_str());
}

TEST_F(TextureAssets, HasSuffix)
{
    EXPECT_TRUE(String_HasSuffix("a/b.pvr", ".pvr"));
    EXPECT_TRUE(String_HasSuffix(".pvr", ".pvr"));
    EXPECT_TRUE(String_HasSuffix("x", ""));
    // The suffix is longer than the text, so the answer must be false without comparing from
    // before the text's start.
    EXPECT_FALSE(String_HasSuffix("pvr", ".pvr"));
    // A match in the middle does not count; the text has to end with it.
    EXPECT_FALSE(String_HasSuffix("a.pvr.png", ".pvr"));
}

} // namespace
