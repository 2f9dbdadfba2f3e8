// Brush tips and grains on the headless context: procedural dabs and image
// tips in the texture registry, their references, the grain's wrapping and
// scale, and the paper grain with its fall-back.
#include "brushes/Brush.h"
#include "brushes/BrushEnvironment.h"
#include "brushes/XMLParserDelegate.h"
#include "engine/runtime/TestFolder.h"
#include "renderer/DrawingRendererState.h"
#include "runtime/Array.h"
#include "runtime/PNGCodec.h"
#include "runtime/Textures.h"
#include "support/EngineGLTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The tip arrays keep the GL texture name in the pointer slot itself, so the value is cast back to
// a number and never dereferenced. An id of 0 stands for a tip without a texture.
uint32_t TipAt(const Array* tips, uint32_t index)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Array_Get(tips, index)));
}

// Writes an RGBA (or alpha) PNG of a flat colour.
bool WritePNG(const TestFolder& folder, const std::string& name, uint32_t width, uint32_t height)
{
    // Four bytes per pixel, each 128, give a half-transparent mid grey. The image struct below
    // only borrows this buffer, so the vector has to stay alive until the PNG has been encoded.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 128);
    RawImageData image = {width, height, static_cast<int32_t>(pixels.size()), GL_RGBA, pixels.data()};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    if (!png.bytes)
        return false;
    // The length is passed along because PNG data contains zero bytes, and a string built from the
    // pointer alone would stop at the first of them. The string copies the bytes, so the PNG
    // buffer can be released whether or not the write succeeds.
    bool ok = folder.Write(name, std::string(reinterpret_cast<char*>(png.bytes), png.length));
    Textures_ReleasePNGData(&png);
    return ok;
}

// The content scale and the paper file name are global state, so the fixture resets both before
// and after each test. Without that, a test that sets scale 2 or a paper would change the dab
// sizes and grains of the tests after it. The folder is a member, so each test writes its images
// into its own.
class BrushTexturesGL : public EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        contentScaleFactor = PointMake(1, 1);
        BrushEnvironment_SetPaperFileName(nullptr);
    }
    void TearDown() override
    {
        contentScaleFactor = PointMake(1, 1);
        BrushEnvironment_SetPaperFileName(nullptr);
        EngineGLTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folder.At(name); }
    TestFolder folder;
};

// The name a caller sets is only a request: the 2 in "brushDab:2" is the softness, and the brush
// stores a full key with the width, 16 on a new brush, and the softness to six decimals. The
// registry is asked by that full key.
TEST_F(BrushTexturesGL, ProceduralDabAtScaleTwo)
{
    // The content scale has to be in place before the name is set, since the dab is drawn at that
    // moment. At scale 2 a 16 wide tip covers 32 pixels, and the 64 texel texture is twice that,
    // in line with the dabScale of 2.
    contentScaleFactor = PointMake(2, 2);
    Brush* brush = Brush_Alloc();
    Brush_SetBrushName(brush, "brushDab:2");
    const std::string key = "brushDab:16:2.000000";
    ASSERT_STREQ(Brush_GetBrushName(brush), key.c_str());
    ASSERT_EQ(Array_Length(brush->tipTextures), 1u);
    uint32_t id = TipAt(brush->tipTextures, 0);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(Textures_GetTextureWidth(key.c_str()), 64);
    EXPECT_EQ(Textures_GetTextureHeight(key.c_str()), 64);
    EXPECT_EQ(Textures_GetTextureFormat(key.c_str()), GL_ALPHA);
    EXPECT_FLOAT_EQ(brush->dabScale, 2.0f);
    // The texture holds the dab: opaque centre, clear corners.
    std::vector<unsigned char> pixels(64 * 64, 7);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows must be packed tightly for the index y * 64 + x to hold. The default alignment of 4
    // happens to agree for rows of 64 bytes, but would pad the rows of a side that is not a
    // multiple of 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The buffer starts filled with 7, so a read that fails cannot pass for the opaque 255 or the
    // clear 0 expected below.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(pixels[32 * 64 + 32], 255);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[64 * 64 - 1], 0);
    Brush_Free(brush);
    EXPECT_FALSE(Textures_HasTexture(key.c_str()));
}

// The references to the softness 1 dab run 1 for the brush, 2 with the test's own, still 2 when
// the name is repeated, 1 after the switch, 2 on return and 3 with the other brush. Freeing both
// brushes leaves 1, which the test gives back. One count too many would keep the texture at the
// end, and one too few would lose it before the last release.
TEST_F(BrushTexturesGL, DabReferencesReturnToTheirStart)
{
    Brush* brush = Brush_Alloc();
    Brush_SetBrushName(brush, "brushDab:1");
    const std::string key = "brushDab:16:1.000000";
    ASSERT_NE(Textures_RetainTexture(key.c_str()), 0u); // the test's own reference
    Brush_SetBrushName(brush, "brushDab:1");            // set twice: kept, not counted again
    Brush_SetBrushName(brush, "brushDab:0.5");          // switch: the first is given back
    Brush_SetBrushName(brush, "brushDab:1");            // and taken again
    Brush* other = Brush_Alloc();
    Brush_SetBrushName(other, "brushDab:1"); // shares the texture
    EXPECT_EQ(TipAt(other->tipTextures, 0), TipAt(brush->tipTextures, 0));
    Brush_Free(other);
    Brush_Free(brush);
    EXPECT_FALSE(Textures_HasTexture("brushDab:16:0.500000"));
    ASSERT_TRUE(Textures_HasTexture(key.c_str()));
    Textures_ReleaseTexture(key.c_str());
    EXPECT_FALSE(Textures_HasTexture(key.c_str()));
}

// Setting a width does not redraw the dab or rename the tip; that waits for
// Brush_GenerateDabIfNeeded, which handles the main and the tap tip in one call. Widths are cut to
// whole numbers in the key, so 8.9 becomes 8.
TEST_F(BrushTexturesGL, DabFollowsTheWidthOnlyWhenAsked)
{
    Brush* brush = Brush_Alloc();
    Brush_SetBrushName(brush, "brushDab:1");
    Brush_SetTapBrushName(brush, "brushDab:0.5");
    Brush_SetBrushWidth(brush, 40);
    Brush_SetTapBrushWidth(brush, 8.9f);
    EXPECT_STREQ(Brush_GetBrushName(brush), "brushDab:16:1.000000");
    Brush_GenerateDabIfNeeded(brush);
    EXPECT_STREQ(Brush_GetBrushName(brush), "brushDab:40:1.000000");
    EXPECT_STREQ(Brush_GetTapBrushName(brush), "brushDab:8:0.500000");
    // Redrawing at width 40 must also give back the dab of width 16, or every change of width
    // would leave a texture behind.
    EXPECT_FALSE(Textures_HasTexture("brushDab:16:1.000000"));
    EXPECT_TRUE(Brush_IsTapActive(brush));
    Brush_Free(brush);
    EXPECT_FALSE(Textures_HasTexture("brushDab:40:1.000000"));
    EXPECT_FALSE(Textures_HasTexture("brushDab:8:0.500000"));
}

// Here the widths are set before the names, so the dab takes them at once and needs no separate
// generate call. A width of 0.4 would be cut to 0, but the key shows that 1 is the least width
// used, which keeps the scale at a finite 64 rather than a division by zero.
TEST_F(BrushTexturesGL, TinyTapWidthKeepsAFiniteDabScale)
{
    Brush* brush = Brush_Alloc();
    Brush_SetTapBrushWidth(brush, 0.4f);
    Brush_SetTapBrushName(brush, "brushDab:1");
    EXPECT_STREQ(Brush_GetTapBrushName(brush), "brushDab:1:1.000000");
    EXPECT_NE(TipAt(brush->tapTipTextures, 0), 0u);
    EXPECT_FLOAT_EQ(brush->tapDabScale, 64.0f);
    // A width of exactly 0 meets the same lower limit, and a softness of 0 is still a valid dab.
    Brush_SetBrushWidth(brush, 0);
    Brush_SetBrushName(brush, "brushDab:0");
    EXPECT_STREQ(Brush_GetBrushName(brush), "brushDab:1:0.000000");
    EXPECT_FLOAT_EQ(brush->dabScale, 64.0f);
    Brush_Free(brush);
}

TEST_F(BrushTexturesGL, AWidthBeyondTheDabGridKeepsARoundTip)
{
    // 5000 is a little past the 4096 limit checked below. 1e9 still fits an int32_t, but its
    // square or four times its value does not, so size arithmetic done before the limit is applied
    // would overflow.
    const float widths[] = {5000.0f, 1e9f};
    for (float width : widths) {
        SCOPED_TRACE(width);
        Brush* brush = Brush_Alloc();
        Brush_SetBrushName(brush, "brushDab:1");
        Brush_SetBrushWidth(brush, width);
        Brush_GenerateDabIfNeeded(brush);
        // The largest dab that fits the grid, drawn scaled up to the width.
        ASSERT_EQ(Array_Length(brush->tipTextures), 1u);
        EXPECT_NE(TipAt(brush->tipTextures, 0), 0u);
        ASSERT_NE(Brush_GetBrushName(brush), nullptr);
        // The size is looked up under whatever name the brush now holds, so the test fixes the
        // limit on the side and not the exact key chosen for an oversized width.
        int32_t side = Textures_GetTextureWidth(Brush_GetBrushName(brush));
        EXPECT_GT(side, 0);
        EXPECT_LE(side, 4096);
        EXPECT_TRUE(std::isfinite(brush->dabScale));
        EXPECT_GT(brush->dabScale, 0.0f);
        // Back at a plain width, the tip follows again.
        Brush_SetBrushWidth(brush, 16);
        // The limit must not stick: once the width is 16 again, the key has to be the ordinary
        // one, as if the huge width had never been set.
        Brush_GenerateDabIfNeeded(brush);
        EXPECT_STREQ(Brush_GetBrushName(brush), "brushDab:16:1.000000");
        EXPECT_NE(TipAt(brush->tipTextures, 0), 0u);
        Brush_Free(brush);
    }
}

TEST_F(BrushTexturesGL, AMissingTipImageFallsBackToTheRoundDab)
{
    // The capture has to exist before the failing load, or the message checked at the end would be
    // missed.
    LogCapture log;
    Brush* brush = Brush_Alloc();
    // The width is set first because the substitute dab is drawn inside Brush_SetBrushName and
    // takes the width of that moment, hence the 12 in the key.
    Brush_SetBrushWidth(brush, 12);
    const std::string missing = Path("no-such-tip.png");
    Brush_SetBrushName(brush, missing.c_str());
    ASSERT_EQ(Array_Length(brush->tipTextures), 1u);
    uint32_t id = TipAt(brush->tipTextures, 0);
    ASSERT_NE(id, 0u);
    // The brush takes over the name of the dab in place of the missing path. The final check shows
    // that freeing the brush then gives back the texture under that key.
    EXPECT_STREQ(Brush_GetBrushName(brush), "brushDab:12:1.000000");
    EXPECT_EQ(Textures_GetTextureFormat(Brush_GetBrushName(brush)), GL_ALPHA);
    bool named = false;
    // The message has to carry the BRUSH tag and the file name, so that a reader of the log can
    // tell which tip was replaced.
    for (const std::string& message : log.MessagesTagged("BRUSH"))
        named = named || message.find("no-such-tip.png") != std::string::npos;
    EXPECT_TRUE(named);
    Brush_Free(brush);
    EXPECT_FALSE(Textures_HasTexture("brushDab:12:1.000000"));
}

TEST_F(BrushTexturesGL, HostileDabSoftnessMakesNoTexture)
{
    Brush* brush = Brush_Alloc();
    Brush_SetBrushWidth(brush, 16);
    // 1e30 is a finite float, so a test for infinity or NaN alone would let it through to the
    // drawing of the dab. The tip id stays 0, and the brush must still accept another name
    // afterwards.
    Brush_SetBrushName(brush, "brushDab:1e30");
    EXPECT_EQ(TipAt(brush->tipTextures, 0), 0u);
    Brush_SetBrushName(brush, "brushDab:nan");
    EXPECT_NE(TipAt(brush->tipTextures, 0), 0u); // no softness: a hard dab
    Brush_Free(brush);
}

TEST_F(BrushTexturesGL, ImageTips)
{
    ASSERT_TRUE(WritePNG(folder, "a.png", 8, 8));
    ASSERT_TRUE(WritePNG(folder, "b.png", 16, 16));
    const std::string a = Path("a.png"), b = Path("b.png");
    // A colon separates the paths of several tips in one name, and the order of the paths is the
    // order of the ids in the tip array.
    const std::string both = a + ":" + b;
    Brush* brush = Brush_Alloc();
    Brush_SetBrushName(brush, both.c_str());
    ASSERT_EQ(Array_Length(brush->tipTextures), 2u);
    uint32_t first = TipAt(brush->tipTextures, 0);
    EXPECT_NE(first, 0u);
    EXPECT_NE(TipAt(brush->tipTextures, 1), 0u);
    // Image tips are drawn at their own size, so the scale stays 1, unlike that of the procedural
    // dabs.
    EXPECT_FLOAT_EQ(brush->dabScale, 1.0f);
    Brush_SetBrushName(brush, both.c_str()); // no reload
    ASSERT_EQ(Array_Length(brush->tipTextures), 2u);
    EXPECT_EQ(TipAt(brush->tipTextures, 0), first);
    // b.png is in both the old and the new list. It has to survive the change with the brush
    // holding it, while a.png, used by nothing else, leaves the registry.
    Brush_SetBrushName(brush, b.c_str()); // a new name: the old tips go first
    EXPECT_FALSE(Textures_HasTexture(a.c_str()));
    ASSERT_EQ(Array_Length(brush->tipTextures), 1u);
    // A file that does not load leaves a 0 and holds nothing.
    LogCapture log;
    // In a list, a missing file keeps its place as a 0 so that the other tips keep their index.
    // This differs from a lone missing image, which is replaced by the round dab.
    const std::string missing = Path("missing.png") + ":" + b;
    Brush_SetBrushName(brush, missing.c_str());
    ASSERT_EQ(Array_Length(brush->tipTextures), 2u);
    EXPECT_EQ(TipAt(brush->tipTextures, 0), 0u);
    EXPECT_NE(TipAt(brush->tipTextures, 1), 0u);
    Brush_Free(brush);
    EXPECT_FALSE(Textures_HasTexture(b.c_str()));
}

TEST_F(BrushTexturesGL, GrainTextureRepeatsAndScales)
{
    // Taller than wide: asset loading pads wider images to a square.
    ASSERT_TRUE(WritePNG(folder, "grain.png", 64, 128));
    ASSERT_TRUE(WritePNG(folder, "other.png", 32, 32));
    const std::string grain = Path("grain.png"), other = Path("other.png");
    Brush* brush = Brush_Alloc();
    // The scale is set before the image is known, so loading the grain has to apply it. Half the
    // image size times the scale gives the repeat: 64 by 128 at scale 2 yields 1/64 across and
    // 1/128 down.
    Brush_SetTextureScale(brush, 2);
    Brush_SetTextureName(brush, grain.c_str());
    ASSERT_NE(brush->textureId, 0u);
    EXPECT_FLOAT_EQ(brush->textureScaleU, 1.0f / (32 * 2));
    EXPECT_FLOAT_EQ(brush->textureScaleV, 1.0f / (64 * 2));
    EXPECT_TRUE(brush->textureHasColor);
    // Both start at 0, which is not a wrap mode, so a query that writes nothing fails the checks.
    GLint wrapS = 0, wrapT = 0;
    glBindTexture(GL_TEXTURE_2D, brush->textureId);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(wrapS, GL_REPEAT);
    EXPECT_EQ(wrapT, GL_REPEAT);
    Brush_SetTextureStrokeAlphaModeLevel(brush, 0.7f);
    EXPECT_FLOAT_EQ(Brush_GetTextureStrokeAlphaModeLevel(brush), 0.7f);
    // A scale of 0 would divide by zero, so it is raised to 0.0001. The factor is worked out again
    // at once, without reloading the image: 1 / (32 * 0.0001) is 312.5.
    Brush_SetTextureScale(brush, 0);
    EXPECT_FLOAT_EQ(Brush_GetTextureScale(brush), 0.0001f);
    EXPECT_FLOAT_EQ(brush->textureScaleU, 1.0f / (32 * 0.0001f));
    uint32_t id = brush->textureId;
    Brush_SetTextureName(brush, grain.c_str()); // same name: kept
    EXPECT_EQ(brush->textureId, id);
    Brush_SetTextureName(brush, other.c_str()); // switch: the first goes
    EXPECT_FALSE(Textures_HasTexture(grain.c_str()));
    // A null name removes the grain altogether and gives its texture back, leaving an id of 0.
    Brush_SetTextureName(brush, nullptr);
    EXPECT_EQ(brush->textureId, 0u);
    EXPECT_FALSE(Textures_HasTexture(other.c_str()));
    Brush_Free(brush);
}

// While a brush follows the paper, its grain name is derived from the paper's file name:
// canvas.paper.png leads to canvas.grey.png beside it. After each change of the global paper name
// the test calls Brush_UpdatePaperTexture to bring the brush in line.
TEST_F(BrushTexturesGL, PaperGrainWithFallback)
{
    ASSERT_TRUE(WritePNG(folder, "canvas.paper.png", 64, 64));
    ASSERT_TRUE(WritePNG(folder, "canvas.grey.png", 32, 32));
    const std::string paper = Path("canvas.paper.png"), grey = Path("canvas.grey.png");
    BrushEnvironment_SetPaperFileName(paper.c_str());
    Brush* brush = Brush_Alloc();
    Brush_SetTextureName(brush, grey.c_str());
    Brush_SetUsePaperTexture(brush, true);
    EXPECT_STREQ(Brush_GetTextureName(brush), grey.c_str());
    ASSERT_NE(brush->textureId, 0u);
    Brush_SetTextureName(brush, paper.c_str()); // ignored while the paper is followed
    EXPECT_STREQ(Brush_GetTextureName(brush), grey.c_str());
    // A paper without a grey image: the fall-back (absent in a test tree, so
    // no texture) becomes the name.
    LogCapture log;
    // Neither this file nor a linen.grey.png is written to the folder, so the derived grain cannot
    // be loaded.
    const std::string lonely = Path("linen.paper.png");
    BrushEnvironment_SetPaperFileName(lonely.c_str());
    Brush_UpdatePaperTexture(brush);
    // The old grain has to be given back even though the fall-back supplies no texture to take its
    // place.
    EXPECT_FALSE(Textures_HasTexture(grey.c_str()));
    EXPECT_STREQ(Brush_GetTextureName(brush), "grains/grain.interesting2Cblur.png");
    BrushEnvironment_SetPaperFileName(paper.c_str());
    Brush_UpdatePaperTexture(brush);
    EXPECT_STREQ(Brush_GetTextureName(brush), grey.c_str());
    // Leaving the paper clears both texture and name. The grain name set by hand at the start is
    // not brought back.
    Brush_SetUsePaperTexture(brush, false);
    EXPECT_EQ(brush->textureId, 0u);
    EXPECT_EQ(Brush_GetTextureName(brush), nullptr);
    EXPECT_FALSE(Textures_HasTexture(grey.c_str()));
    Brush_Free(brush);
}

TEST_F(BrushTexturesGL, PresetTipAndGrainAttributes)
{
    ASSERT_TRUE(WritePNG(folder, "grain.png", 16, 16));
    const std::string text = "<Preset><Brush brushWidth=\"10\" brushName=\"brushDab:0.5\" textureName=\"" +
                             Path("grain.png") + "\" textureScale=\"0.5\"/></Preset>";
    XMLParserDelegate* reader = XMLParserDelegate_Alloc();
    ASSERT_TRUE(XMLParserDelegate_ParseDocument(reader, text.data(), text.size()));
    ObjectDeallocator deallocator = nullptr;
    // The reader hands out a copy together with the function that frees it. The copy has to
    // outlive the reader, which is freed before the brush is looked at.
    auto* brush = static_cast<Brush*>(XMLParserDelegate_CopyActiveRenderer(reader, &deallocator));
    XMLParserDelegate_Free(reader);
    ASSERT_NE(brush, nullptr);
    EXPECT_STREQ(Brush_GetBrushName(brush), "brushDab:10:0.500000");
    // The preset names no tap tip, so the tap takes the main tip's name and width. Both then share
    // one texture, and the deallocator must give back both references for the key to disappear.
    EXPECT_STREQ(Brush_GetTapBrushName(brush), "brushDab:10:0.500000");
    EXPECT_TRUE(Brush_IsTapActive(brush));
    EXPECT_NE(brush->textureId, 0u);
    // Half of 16 is 8, times the scale 0.5 is 4, so the grain advances by 0.25 per unit.
    EXPECT_FLOAT_EQ(brush->textureScaleU, 1.0f / (8 * 0.5f));
    deallocator(brush);
    EXPECT_FALSE(Textures_HasTexture("brushDab:10:0.500000"));
    EXPECT_FALSE(Textures_HasTexture(Path("grain.png").c_str()));
}

} // namespace
