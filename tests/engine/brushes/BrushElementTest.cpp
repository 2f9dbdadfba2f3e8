/*
 * Feeds attribute names and values to BrushElement_ApplyAttribute and checks what the brush's
 * getters then return. A plain attribute also sets the tap value until the matching tap form has
 * been read, and the BrushTapFlags passed from call to call remember that, so the order of
 * attributes and the lifetime of the flags decide most results. Further tests run whole documents
 * through two parsers: XMLParserDelegate, which hands over a renderer, and ImageXMLParserDelegate,
 * which keeps a file name and a size. Two of the image descriptors are read from the preset
 * fixtures on disk.
 */
#include "brushes/Brush.h"
#include "brushes/BrushElement.h"
#include "brushes/ImageXMLParserDelegate.h"
#include "brushes/XMLParserDelegate.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using BrushPointer = std::unique_ptr<Brush, void (*)(void*)>;
using Attributes = std::vector<std::pair<const char*, const char*>>;
using Reader = std::unique_ptr<XMLParserDelegate, void (*)(XMLParserDelegate*)>;

// Applies attributes in order, as the elements of one file would, sharing
// one set of tap flags.
void Apply(Brush* brush, BrushTapFlags* flags, const Attributes& attributes)
{
    // EXPECT rather than ASSERT, so a refused attribute is reported by name and the ones after it
    // are still applied. Attributes that ought to be refused can't go through here; the tests call
    // BrushElement_ApplyAttribute directly for those.
    for (const auto& [name, value] : attributes)
        EXPECT_TRUE(BrushElement_ApplyAttribute(brush, name, value, flags)) << name;
}

// One run of attributes and the two widths it must leave behind.
struct TapCase {
    const char* title;
    Attributes attributes;
    float width, tapWidth;
};

// With the plain form first, 12 goes to both widths and the tap form then replaces the tap one
// with 8. With the tap form first, 8 is stored and flagged, so the later 12 reaches only the plain
// width. Both orders must end at 12 and 8, which makes the result independent of attribute order
// in the preset.
TEST(BrushElement, TapCopyOrder)
{
    const TapCase cases[] = {
        {"plain alone copies", {{"brushWidth", "12"}}, 12, 12},
        {"tap form first wins", {{"tapBrush.brushWidth", "8"}, {"brushWidth", "12"}}, 12, 8},
        {"tap form last wins", {{"brushWidth", "12"}, {"tapBrush.brushWidth", "8"}}, 12, 8},
        {"neither", {{"flow", "0.2"}}, 16, 16},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.title);
        // A new brush and clear flags for each case: on a shared brush, "neither" would read the
        // 12 and 8 left by the case before it instead of the default 16.
        BrushPointer brush(Brush_Alloc(), Brush_Free);
        BrushTapFlags flags{};
        Apply(brush.get(), &flags, c.attributes);
        EXPECT_FLOAT_EQ(Brush_GetBrushWidth(brush.get()), c.width);
        EXPECT_FLOAT_EQ(Brush_GetTapBrushWidth(brush.get()), c.tapWidth);
    }
}

// Every plain attribute with a tap form copies until that form is read.
struct CopyCase {
    // The readers have the signature of the plain brush getters, so those go into the table as
    // they are; a colour channel needs a small wrapper.
    const char* plain;
    const char* tap;
    float (*read)(Brush* brush);
    float (*readTap)(Brush* brush);
};

// The colour getters return a pointer to the channels, with red at index 0 and alpha at 3. These
// wrappers pick out one channel so that it fits CopyCase.
float ColorA(Brush* b) { return Brush_GetColor(b)[3]; }
float TapColorA(Brush* b) { return Brush_GetTapColor(b)[3]; }
float ColorR(Brush* b) { return Brush_GetColor(b)[0]; }
float TapColorR(Brush* b) { return Brush_GetTapColor(b)[0]; }

TEST(BrushElement, EveryTapFormStopsItsCopy)
{
    const CopyCase cases[] = {
        {"color.a", "tapBrush.color.a", ColorA, TapColorA},
        {"color.r", "tapBrush.color.r", ColorR, TapColorR},
        {"squash", "tapBrush.squash", Brush_GetSquash, Brush_GetTapSquash},
        {"rotation", "tapBrush.rotation", Brush_GetRotation, Brush_GetTapRotation},
        {"sizeJitter", "tapBrush.sizeJitter", Brush_GetSizeJitter, Brush_GetTapSizeJitter},
        {"positionJitter", "tapBrush.positionJitter", Brush_GetPositionJitter, Brush_GetTapPositionJitter},
        {"angleJitter", "tapBrush.angleJitter", Brush_GetAngleJitter, Brush_GetTapAngleJitter},
        {"opacityJitter", "tapBrush.opacityJitter", Brush_GetOpacityJitter, Brush_GetTapOpacityJitter},
        {"colorHueJitter", "tapBrush.colorHueJitter", Brush_GetColorHueJitter, Brush_GetTapColorHueJitter},
        {"colorSaturationJitter", "tapBrush.colorSaturationJitter", Brush_GetColorSaturationJitter,
         Brush_GetTapColorSaturationJitter},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.plain);
        BrushPointer brush(Brush_Alloc(), Brush_Free);
        BrushTapFlags flags{};
        // No tap form has been read yet, so 0.5 must arrive in both values.
        Apply(brush.get(), &flags, {{c.plain, "0.5"}});
        EXPECT_NEAR(c.read(brush.get()), 0.5f, 1e-6);
        EXPECT_NEAR(c.readTap(brush.get()), 0.5f, 1e-6);
        // The same flags carry on from the first step, still clear for this attribute. The tap
        // form stores 0.25 and stops the copy, so the 0.75 that follows changes only the plain
        // value; without the flag both would read 0.75.
        Apply(brush.get(), &flags, {{c.tap, "0.25"}, {c.plain, "0.75"}});
        EXPECT_NEAR(c.read(brush.get()), 0.75f, 1e-6);
        EXPECT_NEAR(c.readTap(brush.get()), 0.25f, 1e-6);
    }
    BrushPointer brush(Brush_Alloc(), Brush_Free);
    BrushTapFlags flags{};
    // Each factor has a flag of its own: the tap source factor keeps its 770 when the plain source
    // becomes 0, while the destination factor, whose tap form was never given, still copies its 1.
    Apply(brush.get(), &flags, {{"tapBrush.blendSrcFactor", "770"}, {"blendSrcFactor", "0"},
                                {"blendDstFactor", "1"}});
    EXPECT_EQ(Brush_GetBlendSrcFactor(brush.get()), 0);
    EXPECT_EQ(Brush_GetTapBlendSrcFactor(brush.get()), 770);
    EXPECT_EQ(Brush_GetBlendDstFactor(brush.get()), 1);
    EXPECT_EQ(Brush_GetTapBlendDstFactor(brush.get()), 1);
}

// These two attributes have no tap form of their own. The tap names are refused and leave the
// flags clear, so a later plain value still reaches both sides: after the refused 0.9, the plain
// 0.6 is read back from the brush and from its tap settings.
TEST(BrushElement, LuminosityJitterAndJitterModeAlwaysCopy)
{
    BrushPointer brush(Brush_Alloc(), Brush_Free);
    BrushTapFlags flags{};
    Apply(brush.get(), &flags, {{"colorLuminosityJitter", "0.3"}, {"colorJitterMode", "sawtooth"}});
    EXPECT_FLOAT_EQ(Brush_GetTapColorLuminosityJitter(brush.get()), 0.3f);
    EXPECT_EQ(Brush_GetTapColorJitterMode(brush.get()), 1);
    EXPECT_FALSE(BrushElement_ApplyAttribute(brush.get(), "tapBrush.colorLuminosityJitter", "0.9", &flags));
    EXPECT_FALSE(BrushElement_ApplyAttribute(brush.get(), "tapBrush.colorJitterMode", "steps", &flags));
    Apply(brush.get(), &flags, {{"colorLuminosityJitter", "0.6"}, {"colorJitterMode", "other"}});
    EXPECT_FLOAT_EQ(Brush_GetColorLuminosityJitter(brush.get()), 0.6f);
    EXPECT_FLOAT_EQ(Brush_GetTapColorLuminosityJitter(brush.get()), 0.6f);
    EXPECT_EQ(Brush_GetColorJitterMode(brush.get()), 2);
    EXPECT_EQ(Brush_GetTapColorJitterMode(brush.get()), 2);
    EXPECT_FALSE(flags.set[BrushTapFlagColorLuminosityJitter]);
    EXPECT_FALSE(flags.set[BrushTapFlagColorJitterMode]);
}

// How text becomes a value. For the switches, "0" and an empty value read as true, and "false" as
// false. Whole numbers drop their fraction, 7.9 giving 7, and text that is no number gives 0. The
// texture mode word is case-sensitive, so "Darken" gives 21, the result for an unknown word, and
// not the 0 of "darken".
TEST(BrushElement, ValueReadingsReachTheAccessors)
{
    BrushPointer brush(Brush_Alloc(), Brush_Free);
    Brush* b = brush.get();
    BrushTapFlags flags{};
    Apply(b, &flags, {
                         {"oriented", "0"},
                         {"autoOriented", "false"},
                         {"debug", ""},
                         {"blendFunc", "32776"},
                         {"mixPeriod", "7.9"},
                         {"mixWriteDelay", "twelve"},
                         {"mixEnable", "false"},
                         {"mixRateIn", "0.4"},
                         {"textureMode", "Darken"},
                         {"textureInBrushSpace", "true"},
                         {"smudgeBrush.rate", "0.2"},
                         {"stampsPerSecond", "30"},
                         {"pencilRotation", "0.5"},
                     });
    EXPECT_TRUE(Brush_IsOriented(b));
    EXPECT_FALSE(Brush_IsAutoOriented(b));
    EXPECT_TRUE(Brush_IsDebug(b));
    EXPECT_EQ(Brush_GetBlendFunc(b), 32776);
    EXPECT_EQ(Brush_GetMixPeriod(b), 7);
    EXPECT_EQ(Brush_GetMixWriteDelay(b), 0);
    // The mix rate in is 0.4 here, so it is mixEnable that holds mixing off.
    EXPECT_FALSE(Brush_HasColorMix(b));
    EXPECT_FLOAT_EQ(Brush_GetMixRateIn(b), 0.4f);
    EXPECT_EQ(Brush_GetTextureMode(b), 21);
    EXPECT_EQ(Brush_GetTextureBrushSpace(b), 1);
    EXPECT_TRUE(Brush_IsSmudgeActive(b));
    EXPECT_FLOAT_EQ(Brush_GetStampsPerSecond(b), 30);
    EXPECT_NEAR(Brush_GetPencilRotation(b), 0.5f, 1e-6);
    // Attribute names are case-sensitive too: the call returns false and the width stays at its
    // default of 16.
    EXPECT_FALSE(BrushElement_ApplyAttribute(b, "BrushWidth", "3", &flags));
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(b), 16);
}

// Tap flags belong to the file: a tap form read on one Brush element stops
// the copy on every later one.
TEST(BrushElement, TapFlagsSpanTheWholeFile)
{
    Reader reader(XMLParserDelegate_Alloc(), XMLParserDelegate_Free);
    const std::string text =
        "<Preset><Brush tapBrush.brushWidth=\"8\"/><Brush brushWidth=\"12\" color.a=\"0.5\"/></Preset>";
    // With a plain brush as the renderer the second element has no target,
    // so drive the element directly as a composite renderer's brushes would.
    BrushPointer first(Brush_Alloc(), Brush_Free);
    BrushPointer second(Brush_Alloc(), Brush_Free);
    // Both brushes use the reader's own flags, as two elements of one document would. The first
    // brush raises the tap width flag.
    Apply(first.get(), &reader->tapFlags, {{"tapBrush.brushWidth", "8"}});
    Apply(second.get(), &reader->tapFlags, {{"brushWidth", "12"}, {"color.a", "0.5"}});
    EXPECT_FLOAT_EQ(Brush_GetTapBrushWidth(first.get()), 8);
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(second.get()), 12);
    // The second brush never had a tap width of its own, yet 12 isn't copied because the first
    // one's flag is still up, so the default 16 remains. No tap alpha was read, so 0.5 does copy.
    EXPECT_FLOAT_EQ(Brush_GetTapBrushWidth(second.get()), 16);
    EXPECT_FLOAT_EQ(Brush_GetTapColor(second.get())[3], 0.5f);
    // Through the reader: the first brush is the renderer; the second has no
    // target and is skipped.
    LogCapture log;
    ASSERT_TRUE(XMLParserDelegate_ParseDocument(reader.get(), text.data(), text.size()));
    // The renderer comes with the function that frees it, and the test must call that function
    // itself once it is done.
    ObjectDeallocator deallocator = nullptr;
    auto* renderer = static_cast<Brush*>(XMLParserDelegate_CopyActiveRenderer(reader.get(), &deallocator));
    ASSERT_NE(renderer, nullptr);
    // Still the default 16: the 12 of the skipped second element must not end up on the first
    // brush.
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(renderer), 16);
    EXPECT_FLOAT_EQ(Brush_GetTapBrushWidth(renderer), 8);
    EXPECT_TRUE(log.Contains("Brush element skipped"));
    deallocator(renderer);
}

// Reads in binary mode so that the parser gets the bytes exactly as stored. A file that can't be
// opened fails the test by name and gives an empty string.
std::string Fixture(const std::string& name)
{
    std::ifstream file(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/presets/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

using ImageReader = std::unique_ptr<ImageXMLParserDelegate, void (*)(ImageXMLParserDelegate*)>;

TEST(ImageDescriptor, FileAndSize)
{
    LogCapture log;
    ImageReader reader(ImageXMLParserDelegate_Alloc(), ImageXMLParserDelegate_Free);
    EXPECT_EQ(ImageXMLParserDelegate_GetImageFileName(reader.get()), nullptr);
    const std::string text = Fixture("image-descriptor.xml");
    ASSERT_TRUE(ImageXMLParserDelegate_ParseDocument(reader.get(), text.data(), text.size()));
    EXPECT_STREQ(ImageXMLParserDelegate_GetImageFileName(reader.get()), "grains/canvas.png");
    ImageXMLSize size = ImageXMLParserDelegate_GetImageSize(reader.get());
    EXPECT_FLOAT_EQ(size.width, 256);
    EXPECT_FLOAT_EQ(size.height, 128);
    // An unknown attribute doesn't fail the parse. It is logged once, and that is the only message
    // under this tag.
    EXPECT_EQ(log.Count("Unknown Image attribute scale.\n"), 1);
    EXPECT_EQ(log.MessagesTagged("IMAGE XML PARSER DELEGATE").size(), 1u);
}

// A second Image element replaces just the attributes it gives; the descriptor isn't cleared in
// between.
TEST(ImageDescriptor, LaterImageOverrides)
{
    ImageReader reader(ImageXMLParserDelegate_Alloc(), ImageXMLParserDelegate_Free);
    const std::string text = Fixture("image-descriptor-twice.xml");
    ASSERT_TRUE(ImageXMLParserDelegate_ParseDocument(reader.get(), text.data(), text.size()));
    EXPECT_STREQ(ImageXMLParserDelegate_GetImageFileName(reader.get()), "grains/second.png");
    ImageXMLSize size = ImageXMLParserDelegate_GetImageSize(reader.get());
    EXPECT_FLOAT_EQ(size.width, 32);
    EXPECT_FLOAT_EQ(size.height, 64); // not given again: kept
}

TEST(ImageDescriptor, MalformedIsRefused)
{
    ImageReader reader(ImageXMLParserDelegate_Alloc(), ImageXMLParserDelegate_Free);
    // The text ends inside the width value, so the document is not well formed.
    const std::string text = "<Image file=\"a.png\" width=\"1";
    EXPECT_FALSE(ImageXMLParserDelegate_ParseDocument(reader.get(), text.data(), text.size()));
    EXPECT_FALSE(ImageXMLParserDelegate_ParseDocument(reader.get(), nullptr, 3));
}

} // namespace
