// Helpers of the layer operation tests: a small document on the headless
// context with four layers (paper and three drawing layers) whose undo
// reports are recorded (EngineUndoDocumentTest), and pixel read-backs.
#pragma once

#include "api/PenolithEngine.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/Layers.h"
#include "renderer/StackLayerElement.h"
#include "runtime/Layer.h"

#include "support/EngineUndoDocumentTest.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace layers_test {

constexpr int Width = 64;
constexpr int Height = 48;

using Pixels = std::vector<uint8_t>;

// RGBA of one pixel of a read-back (rows from the bottom).
inline std::vector<int> At(const Pixels& pixels, int x, int y)
{
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class LayersTest : public EngineUndoDocumentTest {
protected:
    LayersTest() : EngineUndoDocumentTest(Width, Height) {}

    void SetUp() override
    {
        EngineUndoDocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        PEAddLayer(false);
        PEAddLayer(false);
        Frame();
        ASSERT_EQ(Layers_Count(), 4u);
    }

    // The reports of one event, in order ("onUndoStackUndoEvent" ...).
    std::vector<std::string> ReportsOf(const std::string& event) const
    {
        std::vector<std::string> names;
        for (const std::string& line : Reports())
            if (line.rfind(event + " text(", 0) == 0)
                names.push_back(line.substr(event.size() + 6, line.size() - event.size() - 7));
        return names;
    }
};

} // namespace layers_test
