// EngineGLTest: the GLTest fixture for engine code.
//
// On top of GLTest (GLTestContext.h): the engine may delete GL objects
// (`initalized` set), shader sources come from this source tree's
// resources/assets/shaders/, and the emulated context record starts from its
// defaults. Tear-down leaves no program bound and the source folder as it was.
// Header-only: PENOLITH_SOURCE_DIR is defined for each test program.
#pragma once

#include "runtime/Context.h"
#include "runtime/Shader.h"
#include "support/GLTestContext.h"

#include <string>

inline std::string EngineGLTest_ShaderDirectory()
{
    return std::string(PENOLITH_SOURCE_DIR) + "/resources/assets/shaders/";
}

class EngineGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        initalized = true;
        Shader_SetPathPrefix(EngineGLTest_ShaderDirectory().c_str());
        Context_LoadContext(&defaults);
    }
    void TearDown() override
    {
        glUseProgram(0);
        GLTest::TearDown();
    }

private:
    static Context MakeDefaults()
    {
        Context context;
        Context_Init(&context);
        return context;
    }
    Context defaults = MakeDefaults();
};
