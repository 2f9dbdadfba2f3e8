// The committed brush presets: each is read by the engine's preset reader
// without a complaint (the brush picker's own attributes aside) and builds
// its renderer; a brush (an eraser's inner brush, a dual brush's first) has
// its shader, tips and grain on the headless context; each image a preset
// names is a generated one, found in the build tree at its catalogue size.
#include "brushes/Brush.h"
#include "brushes/BrushEnvironment.h"
#include "brushes/DualBrush.h"
#include "brushes/Eraser.h"
#include "brushes/Smudge.h"
#include "brushes/XMLParserDelegate.h"
#include "imagegen/ImageCatalogue.h"
#include "renderer/DrawingRendererState.h"
#include "resources/ResourceFiles.h"
#include "runtime/Array.h"
#include "runtime/PNGCodec.h"
#include "runtime/Textures.h"
#include "support/EngineGLTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

std::string SourcePreset(const std::string& asset)
{
    return ResourceFiles_Read(std::string(PENOLITH_SOURCE_DIR) + "/resources/assets/" + asset);
}

class PresetFilesGL : public EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        contentScaleFactor = PointMake(1, 1);
        BrushEnvironment_SetPaperFileName(nullptr);
    }
};

} // namespace

TEST(PresetFiles, EveryFileHasAnAssetNameTheApplicationAsksFor)
{
    // The tools' sizes are "xmls/<tool>.<two-digit size>.xml"; the fill,
    // text and pattern presets and the fill edges are named apart; the
    // tools' reset loads "xmls/debug.xml", which no tool uses.
    const std::regex form("xmls/[a-z]+\\.[0-9]{2}\\.xml");
    const std::vector<std::string> named = {"xmls/debug.xml", "xmls/marker.pattern.xml", "xmls/fill.pastel.xml",
                                            "xmls/fill.watercolor.xml"};
    for (const std::string& preset : ResourceFiles_Presets())
        EXPECT_TRUE(std::regex_match(preset, form) || std::find(named.begin(), named.end(), preset) != named.end())
            << preset;
}

TEST(PresetFiles, EveryNamedImageIsGeneratedAndDecodesAtItsSize)
{
    for (const std::string& preset : ResourceFiles_Presets()) {
        SCOPED_TRACE(preset);
        std::vector<std::string> names;
        ASSERT_TRUE(ResourceFiles_ImageNames(SourcePreset(preset), &names));
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const ImageCatalogueEntry* entry = ImageCatalogue_Find(name);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(name, entry->path); // presets name level 0
            for (const std::string& level : ImageCatalogue_PathsOf(*entry))
                EXPECT_FALSE(ResourceFiles_Asset(level).empty()) << level;
            std::string bytes = ResourceFiles_Asset(name);
            PNGData png = {static_cast<int32_t>(bytes.size()), reinterpret_cast<unsigned char*>(bytes.data())};
            RawImageData raw = Textures_GetRawImageDataFromPNG(&png, GL_RGBA);
            EXPECT_EQ(raw.width, static_cast<uint32_t>(entry->width));
            EXPECT_EQ(raw.height, static_cast<uint32_t>(entry->height));
            Textures_ReleaseRawImageData(&raw);
        }
    }
}

TEST_F(PresetFilesGL, EveryPresetBuildsItsBrushWithoutAComplaint)
{
    std::vector<std::string> presets = ResourceFiles_Presets();
    ASSERT_GE(presets.size(), 9u);
    for (const std::string& preset : presets) {
        SCOPED_TRACE(preset);
        std::string document = SourcePreset(preset);
        ASSERT_FALSE(document.empty());
        LogCapture log;
        XMLParserDelegate* reader = XMLParserDelegate_Alloc();
        ASSERT_NE(reader, nullptr);
        EXPECT_TRUE(XMLParserDelegate_ParseDocument(reader, document.data(), document.size()));
        ObjectDeallocator filterFree = nullptr, rendererFree = nullptr, animatorFree = nullptr;
        void* filter = XMLParserDelegate_CopyActiveFilter(reader, &filterFree);
        void* renderer = XMLParserDelegate_CopyActiveRenderer(reader, &rendererFree);
        void* animator = XMLParserDelegate_CopyActiveAnimator(reader, &animatorFree);
        XMLParserDelegate_Free(reader);
        // Not a line: no unknown attribute, no missing file, no shader error;
        // only the brush picker's own attributes, which the engine passes by.
        for (const std::string& message : log.Messages())
            if (message.find("Unknown Preset attribute tipName.") == std::string::npos &&
                message.find("Unknown Preset attribute tipImage.") == std::string::npos)
                ADD_FAILURE() << "logged: " << message;

        ASSERT_NE(renderer, nullptr);
        // The fill edges are a renderer alone; every tool's preset has its
        // filter chain and animators.
        bool edge = preset.rfind("xmls/fill.", 0) == 0 && preset != "xmls/fill.01.xml";
        if (!edge) {
            EXPECT_NE(filter, nullptr);
            EXPECT_NE(animator, nullptr);
        }
        // The smudge has no brush; the eraser presets wrap theirs in an
        // Eraser, the watercolors in a dual brush.
        if (rendererFree == Smudge_Free) {
            rendererFree(renderer);
            if (animator)
                animatorFree(animator);
            if (filter)
                filterFree(filter);
            continue;
        }
        ASSERT_TRUE(rendererFree == Brush_Free || rendererFree == Eraser_Free || rendererFree == DualBrush_Free);
        Brush* brush = rendererFree == Eraser_Free     ? Eraser_GetBrush(static_cast<Eraser*>(renderer))
                       : rendererFree == DualBrush_Free ? DualBrush_GetAlphaBrush(static_cast<DualBrush*>(renderer))
                                                        : static_cast<Brush*>(renderer);
        EXPECT_NE(Brush_GetShader(reinterpret_cast<Renderer*>(brush)), nullptr);
        ASSERT_GT(Array_Length(brush->tipTextures), 0u);
        for (uint32_t i = 0; i < Array_Length(brush->tipTextures); ++i)
            EXPECT_NE(reinterpret_cast<uintptr_t>(Array_Get(brush->tipTextures, i)), 0u);
        // An image tip at its catalogue size; a procedural dab made for the
        // brush's width.
        std::string tip = Brush_GetBrushName(brush);
        const ImageCatalogueEntry* entry = ImageCatalogue_Find(tip);
        if (tip.rfind("brushDab:", 0) == 0) {
            EXPECT_GE(Textures_GetTextureWidth(tip.c_str()), 64);
        } else {
            ASSERT_NE(entry, nullptr) << tip;
            EXPECT_EQ(Textures_GetTextureWidth(tip.c_str()), entry->width);
        }
        if (Brush_GetTextureName(brush)) {
            EXPECT_NE(brush->textureId, 0u) << Brush_GetTextureName(brush);
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        if (animator)
            animatorFree(animator);
        rendererFree(renderer);
        if (filter)
            filterFree(filter);
    }
}
