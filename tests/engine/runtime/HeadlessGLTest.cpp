// The headless context itself: what every other GL test stands on.
#include "support/GLTestContext.h"
#include "support/GLTestView.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

class HeadlessGL : public GLTest {};

TEST_F(HeadlessGL, IsDesktopCompatibilityOnLlvmpipe)
{
    EXPECT_TRUE(epoxy_is_desktop_gl());
    EXPECT_GE(epoxy_gl_version(), 20);
    EXPECT_NE(GLTestContext_Renderer().find("llvmpipe"), std::string::npos) << GLTestContext_Renderer();
    // Compatibility profile: GL_ALPHA textures and client-side arrays work.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t coverage[4] = {0, 64, 128, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 2, 2, 0, GL_ALPHA, GL_UNSIGNED_BYTE, coverage);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

TEST_F(HeadlessGL, ViewReadsBackRowsTopFirst)
{
    GLTestView view(4, 3);
    ASSERT_TRUE(view.IsComplete());
    // GL's scissor counts rows from the bottom: its top row is GL row 2.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 2, 1, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(3, 0, 1, 1);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    EXPECT_EQ(view.Pixel(0, 0), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(view.Pixel(3, 2), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(view.Pixel(1, 1), (RGBA8{0, 0, 0, 0}));
    std::vector<uint8_t> pixels = view.ReadPixels();
    ASSERT_EQ(pixels.size(), 4u * 3u * 4u);
    EXPECT_EQ(pixels[0], 255);                    // top-left red
    EXPECT_EQ(pixels[(2 * 4 + 3) * 4 + 2], 255);  // bottom-right blue
    EXPECT_EQ(pixels[(2 * 4 + 3) * 4 + 0], 0);
}
