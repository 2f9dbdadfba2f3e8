// PresetTestEngine: a document on the headless context with preset loads
// driven through the public functions, for the preset loading and brush
// settings tests.
//
// `Load` queues PELoadPreset for a file of tests/fixtures/preset-loading
// with a recording handler, runs one frame, and answers the handler's
// "onPresetLoaded" arguments.
#pragma once

#include "api/PenolithEngine.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/PresetLoading.h"

#include "support/EngineDocumentTest.h"
#include "support/RecordingHandler.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

struct PresetLoadedCall {
    bool called = false;
    bool loaded = false;
    float brushAlpha = -1.0f;
    float strokeOpacity = -1.0f;
    float brushWidth = -1.0f;
    long compositingMode = -1;
    bool dried = false;
};

inline std::string PresetFixture(const std::string& name)
{
    return std::string(PENOLITH_TEST_FIXTURES_DIR) + "/preset-loading/" + name;
}

// The arguments of the last "onPresetLoaded" line of the handler.
inline PresetLoadedCall PresetLoadedCall_Parse(const RecordingHandler& handler)
{
    PresetLoadedCall call;
    for (const std::string& line : handler.lines) {
        std::istringstream words(line);
        std::string method, loaded, dried;
        words >> method;
        if (method != "onPresetLoaded")
            continue;
        words >> loaded >> call.brushAlpha >> call.strokeOpacity >> call.brushWidth >> call.compositingMode >> dried;
        call.called = true;
        call.loaded = loaded == "true";
        call.dried = dried == "true";
    }
    return call;
}

class PresetTestEngine : public EngineDocumentTest {
protected:
    static constexpr int ViewWidth = 64;
    static constexpr int ViewHeight = 48;

    PresetTestEngine() : EngineDocumentTest(ViewWidth, ViewHeight) {}

    void TearDown() override
    {
        Frame();
        EngineDocumentTest::TearDown();
    }

    PresetLoadedCall Load(const std::string& name)
    {
        foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
        PELoadPreset(foundation::String::Make(PresetFixture(name)).Get(), handler.Get());
        Frame();
        return PresetLoadedCall_Parse(*handler);
    }
};
