// GLTestContext: the headless GL context every engine test draws on.
//
// One context per test program, made on first use and kept current on the
// calling thread until the program exits: EGL on Mesa's surfaceless platform
// (no display, no window system), a desktop OpenGL compatibility profile
// context (client-side vertex arrays, GL_ALPHA and GL_LUMINANCE_ALPHA
// textures), rendered by llvmpipe. There is no default framebuffer: a test
// draws into a GLTestView (GLTestView.h), an FBO it binds as the host view.
//
// GL entry points come from libepoxy, like the engine's. Derive GL tests
// from the GLTest fixture: it makes the context current before each test and
// fails a test that leaves a GL error behind.
#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

// Makes the program's context current, creating it on the first call.
// Answers false, with the reason in *error, when no such context can be made.
bool GLTestContext_MakeCurrent(std::string* error);

// Makes a second, OpenGL ES 2 context of the same display current (made on
// the first call), for checking that sources also build as GLSL ES 1.00.
// GLTestContext_MakeCurrent (and so GLTest's SetUp) returns to the desktop
// context.
bool GLTestContext_MakeES2Current(std::string* error);

// GL_RENDERER of the context (empty before a successful GLTestContext_MakeCurrent).
std::string GLTestContext_Renderer();

// Clears pending GL errors; answers the first one (GL_NO_ERROR when none).
GLenum GLTestContext_DrainErrors();

class GLTest : public ::testing::Test {
protected:
    // Makes the context current (a fatal failure skips the test body),
    // binds framebuffer 0 and clears errors left by earlier tests.
    void SetUp() override;
    // Fails the test when GL holds an error it caused.
    void TearDown() override;
};
