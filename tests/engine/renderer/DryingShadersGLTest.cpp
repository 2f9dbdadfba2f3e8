// The programs that dry wet paint (edges, both gaussian blurs in every
// quality, clip, darken) compile and link without a word in the log on
// desktop GL and on OpenGL ES 2.
#include "runtime/Shader.h"
#include "support/EngineGLTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds each listed shader program with the low blur switch off and on, asks GL whether it
// linked, and fails on anything the engine logged meanwhile. The same helper runs on the desktop
// context and on an OpenGL ES 2 context, so a source has to satisfy both compilers. The switch is
// engine-wide and must be set before a program is created.
const char* const kDryingPrograms[] = {"edgesShader",
                                       "horizontalGaussianBlurShader",
                                       "verticalGaussianBlurShader",
                                       "horizontalGaussianBlurShaderHigh",
                                       "verticalGaussianBlurShaderHigh",
                                       "clipShader",
                                       "darkenShader"};

void ExpectEveryDryingProgramLinks(const char* api)
{
    for (bool lowBlur : {false, true}) {
        Shader_SetUseLowBlurShader(lowBlur);
        for (const char* name : kDryingPrograms) {
            // A fresh capture for each program ties a message to the program that caused it.
            LogCapture log;
            Shader* shader = Shader_Create(name);
            ASSERT_NE(shader, nullptr) << name;
            GLint linked = GL_FALSE;
            glGetProgramiv(shader->program, GL_LINK_STATUS, &linked);
            EXPECT_EQ(linked, GL_TRUE) << api << " " << name << (lowBlur ? " (low blur)" : "");
            // A program that links can still log a warning, and that counts as a failure too.
            for (const std::string& message : log.Messages())
                ADD_FAILURE() << api << " " << name << ": " << message;
            Shader_Free(shader);
        }
    }
    Shader_SetUseLowBlurShader(false);
}

class DryingShadersGL : public EngineGLTest {};

TEST_F(DryingShadersGL, CompileAndLinkOnDesktopGL)
{
    ExpectEveryDryingProgramLinks("desktop");
}

TEST_F(DryingShadersGL, CompileAndLinkOnGLES2)
{
    std::string error;
    ASSERT_TRUE(GLTestContext_MakeES2Current(&error)) << error;
    ExpectEveryDryingProgramLinks("GLES 2");
    // Errors belong to the current context, so they are collected before switching back to the
    // desktop one.
    GLenum glError = GLTestContext_DrainErrors();
    ASSERT_TRUE(GLTestContext_MakeCurrent(&error)) << error;
    EXPECT_EQ(glError, GLenum(GL_NO_ERROR));
}

} // namespace
