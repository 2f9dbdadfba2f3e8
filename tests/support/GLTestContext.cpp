/*
 * Brackets each test with a drained GL error queue, so an error found at tear-down belongs to that
 * test.
 */
#include "support/GLTestContext.h"

void GLTest::SetUp()
{
    std::string error;
    ASSERT_TRUE(GLTestContext_MakeCurrent(&error)) << "no headless GL context: " << error;
    GLTestContext_DrainErrors();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLTest::TearDown()
{
    // GoogleTest calls TearDown even when SetUp failed fatally.
    if (!GLTestContext_HasMadeCurrent())
        return;
    GLenum error = GLTestContext_DrainErrors();
    EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR)) << "GL error 0x" << std::hex << error << " left by the test";
}
