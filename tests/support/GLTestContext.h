// GLTestContext: the headless GL context every engine test draws on.
//
// The context itself is HeadlessGL.h's; GL entry points come from libepoxy,
// like the engine's. Derive GL tests from the GLTest fixture: it makes the
// context current before each test and fails a test that leaves a GL error
// behind.
#pragma once

#include "support/HeadlessGL.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

class GLTest : public ::testing::Test {
protected:
    // Makes the context current (a fatal failure skips the test body),
    // binds framebuffer 0 and clears errors left by earlier tests.
    void SetUp() override;
    // Fails the test when GL holds an error it caused.
    void TearDown() override;
};
