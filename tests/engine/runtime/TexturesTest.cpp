// The texture registry on the headless context: uploads read back from GL,
// sampling parameters, mip levels, reference counts and re-registration.
#include "support/EngineGLTest.h"
#include "support/LogCapture.h"

#include "TextureTestSupport.h"

#include "runtime/Textures.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Textures : public EngineGLTest {};

// A null name makes the registry build one from the GL name, so a lookup by string and a release
// by id must reach the same entry.
TEST_F(Textures, UnnamedTextureIsRegisteredByItsGLNameAndReleasedByIt)
{
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    uint32_t id = Textures_LoadTexture(nullptr, 2, 1, GL_RGBA, pixels.data(), TextureMipmapNone, 0, 1);
    // The registry answers 0 for a refused load, so the test stops here rather than build a name
    // from it.
    ASSERT_NE(id, 0u);
    const std::string name = "texture#" + std::to_string(id);
    EXPECT_TRUE(Textures_HasTexture(name.c_str()));
    EXPECT_EQ(Textures_GetTextureWidth(name.c_str()), 2);
    EXPECT_EQ(Textures_GetTextureHeight(name.c_str()), 1);
    EXPECT_EQ(Textures_GetTextureFormat(name.c_str()), GL_RGBA);
    EXPECT_EQ(ReadTextureLevel(id, 0, GL_RGBA), pixels);

    Textures_ReleaseTextureWithName(id);
    EXPECT_FALSE(Textures_HasTexture(name.c_str()));
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(Textures, EveryFormatUploadsTightRowsOfOddWidths)
{
    struct Case {
        GLenum format;
        int bytesPerPixel;
    };
    // The 3-pixel rows take 3, 6 and 12 bytes. Only the last is a multiple of 4, so an upload that
    // assumed padded rows would shift the second and third rows of the first two formats.
    for (Case c : {Case{GL_ALPHA, 1}, Case{GL_LUMINANCE_ALPHA, 2}, Case{GL_RGBA, 4}}) {
        SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << c.format);
        // 3 x 3: rows of 3 and 6 bytes are not 4-byte aligned.
        std::vector<uint8_t> pixels(size_t(3 * 3 * c.bytesPerPixel));
        // The multiplier is odd, so the values do not repeat within the at most 36 bytes even
        // though they wrap: byte 35 is 598 mod 256 = 86. A shifted or swapped byte therefore shows
        // up in the comparison.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(17 * i + 3);
        uint32_t id = Textures_LoadTexture("odd", 3, 3, GLint(c.format), pixels.data(), TextureMipmapNone, 0, 1);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(ReadTextureLevel(id, 0, c.format), pixels);
        // Releasing here lets the next format start from a fresh entry; otherwise the load would
        // update the one already registered under this name.
        Textures_ReleaseTexture("odd");
    }
}

TEST_F(Textures, SamplingParametersFollowTheMipmapMode)
{
    struct Case {
        int32_t mode;
        GLint minification;
    };
    const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    for (Case c : {Case{TextureMipmapNone, GL_LINEAR}, Case{TextureMipmapFromFiles, GL_LINEAR_MIPMAP_LINEAR},
                   Case{TextureMipmapGenerated, GL_LINEAR_MIPMAP_LINEAR}}) {
        SCOPED_TRACE(c.mode);
        uint32_t id = Textures_LoadTexture("params", 4, 4, GL_RGBA, pixels.data(), c.mode, 0, 1);
        ASSERT_NE(id, 0u);
        // glGetTexParameteriv answers for the texture bound to the active unit, so the texture has
        // to be bound before the queries.
        glBindTexture(GL_TEXTURE_2D, id);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
        EXPECT_EQ(value, c.minification);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
        EXPECT_EQ(value, GL_LINEAR);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
        EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
        EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
        Textures_ReleaseTexture("params");
    }
}

// Only level 0 is supplied; the smaller levels must exist and hold filtered pixels once the load
// returns.
TEST_F(Textures, GeneratedMipmapsAverageLevelZero)
{
    // Left half opaque white, right half transparent: level 2 (1 x 1 of 4 x 4)
    // is their average.
    std::vector<uint8_t> pixels;
    // Each row is 255, 255, 0, 0 in all four channels. Level 1 then has the columns 255 and 0, and
    // level 2 their mean of 127.5, which may round either way; hence the tolerance of 1 around
    // 128.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.insert(pixels.end(), 4, x < 2 ? 255 : 0);
    uint32_t id = Textures_LoadTexture("generated", 4, 4, GL_RGBA, pixels.data(), TextureMipmapGenerated, 0, 1);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(LevelSize(id, 1), std::make_pair(2, 2));
    EXPECT_EQ(LevelSize(id, 2), std::make_pair(1, 1));
    std::vector<uint8_t> top = ReadTextureLevel(id, 2, GL_RGBA);
    ASSERT_EQ(top.size(), 4u);
    for (uint8_t v : top)
        EXPECT_NEAR(v, 128, 1);
    Textures_ReleaseTexture("generated");
}

TEST_F(Textures, ExplicitLevelsGoOnlyIntoFromFilesTextures)
{
    // One byte per pixel gives 16, 4 and 1 bytes. Each level has its own value, so data stored in
    // the wrong level cannot pass.
    const std::vector<uint8_t> level0(4 * 4, 10), level1(2 * 2, 20), level2(1, 30);
    uint32_t id = Textures_LoadTexture("levels", 4, 4, GL_ALPHA, level0.data(), TextureMipmapFromFiles, 0, 1);
    ASSERT_NE(id, 0u);
    // A further level goes into the texture already registered under the name, so the load returns
    // the same id.
    EXPECT_EQ(Textures_LoadTexture("levels", 2, 2, GL_ALPHA, level1.data(), TextureMipmapFromFiles, 1, 0), id);
    EXPECT_EQ(Textures_LoadTexture("levels", 1, 1, GL_ALPHA, level2.data(), TextureMipmapFromFiles, 2, 0), id);
    EXPECT_EQ(ReadTextureLevel(id, 1, GL_ALPHA), level1);
    EXPECT_EQ(ReadTextureLevel(id, 2, GL_ALPHA), level2);
    // The entry keeps level 0's description.
    EXPECT_EQ(Textures_GetTextureWidth("levels"), 4);

    // Other modes, and unknown names, take no level.
    EXPECT_EQ(Textures_LoadTexture("levels", 2, 2, GL_ALPHA, level1.data(), TextureMipmapNone, 1, 0), 0u);
    EXPECT_EQ(Textures_LoadTexture("levels", 2, 2, GL_ALPHA, level1.data(), TextureMipmapGenerated, 1, 0), 0u);
    EXPECT_EQ(Textures_LoadTexture("absent", 2, 2, GL_ALPHA, level1.data(), TextureMipmapFromFiles, 1, 0), 0u);
    // A refused load must not leave an entry behind under the new name.
    EXPECT_FALSE(Textures_HasTexture("absent"));
    Textures_ReleaseTexture("levels");
}

// One load and two retains make three references: the first two releases must leave both the entry
// and the GL texture, and the third removes both.
TEST_F(Textures, ReferencesCountRetainsAndTheLastReleaseDeletes)
{
    // Null pixels give the texture storage without defined contents, which is enough here because
    // nothing reads it back.
    uint32_t id = Textures_LoadTexture("shared", 1, 1, GL_RGBA, nullptr, TextureMipmapNone, 0, 1);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Textures_RetainTexture("shared"), id);
    EXPECT_EQ(Textures_RetainTexture("shared"), id);
    for (int release = 0; release < 2; ++release) {
        Textures_ReleaseTexture("shared");
        EXPECT_TRUE(Textures_HasTexture("shared"));
        EXPECT_TRUE(glIsTexture(id));
    }
    Textures_ReleaseTexture("shared");
    EXPECT_FALSE(Textures_HasTexture("shared"));
    EXPECT_FALSE(glIsTexture(id));
    // The getters answer 0 for a name that is no longer registered.
    EXPECT_EQ(Textures_GetTextureWidth("shared"), 0);
    EXPECT_EQ(Textures_GetTextureFormat("shared"), 0);

    // Unregistered names: nothing counted, nothing released.
    EXPECT_EQ(Textures_RetainTexture("shared"), 0u);
    Textures_ReleaseTexture("shared");
    Textures_ReleaseTexture(nullptr);
    // The id belonged to the texture just deleted, so a release by id must also cope with finding
    // no entry.
    Textures_ReleaseTextureWithName(id);
    EXPECT_EQ(Textures_RetainTexture(nullptr), 0u);
}

TEST_F(Textures, LoadingARegisteredNameUpdatesTheEntryInPlace)
{
    const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255};
    uint32_t id = Textures_LoadTexture("mask", 2, 1, GL_RGBA, red.data(), TextureMipmapNone, 0, 1);
    ASSERT_NE(id, 0u);
    // Another holder keeps the texture while the name is loaded again.
    EXPECT_EQ(Textures_RetainTexture("mask"), id);
    const std::vector<uint8_t> coverage = {9, 8, 7};
    // Size and format both change, from 2 x 1 RGBA to 3 x 1 alpha, yet the id must stay the same
    // because the other holder still uses it.
    EXPECT_EQ(Textures_LoadTexture("mask", 3, 1, GL_ALPHA, coverage.data(), TextureMipmapNone, 0, 1), id);
    EXPECT_EQ(Textures_GetTextureWidth("mask"), 3);
    EXPECT_EQ(Textures_GetTextureFormat("mask"), GL_ALPHA);
    EXPECT_EQ(ReadTextureLevel(id, 0, GL_ALPHA), coverage);

    // Three references now: the two loads and the retain.
    Textures_ReleaseTexture("mask");
    // Two of the three references are gone after this, so the last one must still keep the entry
    // and the texture alive.
    Textures_ReleaseTexture("mask");
    EXPECT_TRUE(Textures_HasTexture("mask"));
    EXPECT_TRUE(glIsTexture(id));
    Textures_ReleaseTexture("mask");
    EXPECT_FALSE(Textures_HasTexture("mask"));
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(Textures, ReleasingWithoutPermissionLogsAndKeepsTheGLTexture)
{
    uint32_t id = Textures_LoadTexture("late", 1, 1, GL_RGBA, nullptr, TextureMipmapNone, 0, 1);
    ASSERT_NE(id, 0u);
    {
        // The scope ends before the checks below, so the permission is back to its earlier value
        // by then. The log is declared later and so is destroyed first.
        GLObjectDeletionAllowed forbidden(false);
        LogCapture log;
        Textures_ReleaseTexture("late");
        EXPECT_EQ(log.Count("Not initialized: prevent from deleting GL object.\n"), 1);
        ASSERT_EQ(log.MessagesTagged("TEXTURES").size(), 1u);
    }
    // The entry goes even though the GL deletion was refused: the name is free again while the GL
    // texture lives on.
    EXPECT_FALSE(Textures_HasTexture("late"));
    EXPECT_TRUE(glIsTexture(id));
    GLuint name = id;
    // The registry no longer knows this texture, so the test has to delete it itself.
    glDeleteTextures(1, &name);
}

TEST_F(Textures, NegativeSizesAreRefused)
{
    LogCapture log;
    // Width and height are tried separately, and each refusal must log its own message, which
    // gives the two counted below.
    EXPECT_EQ(Textures_LoadTexture("bad", -1, 4, GL_RGBA, nullptr, TextureMipmapNone, 0, 1), 0u);
    EXPECT_EQ(Textures_LoadTexture("bad", 4, -4, GL_RGBA, nullptr, TextureMipmapNone, 0, 1), 0u);
    EXPECT_FALSE(Textures_HasTexture("bad"));
    EXPECT_EQ(log.MessagesTagged("TEXTURES").size(), 2u);
}

} // namespace
