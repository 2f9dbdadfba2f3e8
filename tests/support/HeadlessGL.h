// HeadlessGL: the headless GL context of the test programs and benchmarks.
//
// One context per program, made on first use and kept current on the
// calling thread until the program exits: EGL on Mesa's surfaceless platform
// (no display, no window system), a desktop OpenGL compatibility profile
// context (client-side vertex arrays, GL_ALPHA and GL_LUMINANCE_ALPHA
// textures), rendered by llvmpipe. There is no default framebuffer: a
// program draws into a GLTestView (GLTestView.h), an FBO it binds as the
// host view. No GoogleTest here, so benchmarks link it too.
//
// llvmpipe's thread count comes from LP_NUM_THREADS when the environment
// sets it before the first call (scripts/test sets 0: no rasteriser threads).
#pragma once

#include <epoxy/gl.h>

#include <string>

// Makes the program's context current, creating it on the first call.
// Answers false, with the reason in *error, when no such context can be made.
bool GLTestContext_MakeCurrent(std::string* error);

// Leaves the calling thread with no EGL context current (the next
// GLTestContext_MakeCurrent makes it current again). A program that also
// shows Qt windows calls it before the toolkit draws with its own context.
void GLTestContext_Release();

// Makes a second, OpenGL ES 2 context of the same display current (made on
// the first call), for checking that sources also build as GLSL ES 1.00.
// GLTestContext_MakeCurrent (and so GLTest's SetUp) returns to the desktop
// context.
bool GLTestContext_MakeES2Current(std::string* error);

// GL_RENDERER of the context (empty before a successful GLTestContext_MakeCurrent).
std::string GLTestContext_Renderer();

// Clears pending GL errors; answers the first one (GL_NO_ERROR when none).
GLenum GLTestContext_DrainErrors();

// True once this module has made one of its contexts current.
bool GLTestContext_HasMadeCurrent();
