// Helpers of the layer operation tests: a small document on the headless
// context with four layers (paper and three drawing layers), an undo-stack
// handler that records every report, and pixel painting and read-backs.
#pragma once

#include "api/PenolithEngine.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/Layers.h"
#include "renderer/StackLayerElement.h"
#include "runtime/Layer.h"
#include "runtime/Thread.h"

#include "../renderer/QueueReset.h"
#include "support/EngineGLTest.h"
#include "support/GLTestView.h"
#include "support/RecordingHandler.h"

#include "foundation/AutoreleasePool.h"

#include <epoxy/gl.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace layers_test {

constexpr int Width = 64;
constexpr int Height = 48;

using Pixels = std::vector<uint8_t>;

// Paints a rectangle of layer pixels (rows from the bottom).
inline void Paint(Layer* layer, int x, int y, int w, int h, float r, float g, float b, float a)
{
    Layer_Use(layer);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    Layer_SetEmpty(layer, false);
}

inline Pixels Read(Layer* layer)
{
    int w = static_cast<int>(Layer_GetWidth(layer));
    int h = static_cast<int>(Layer_GetHeight(layer));
    Pixels pixels(static_cast<size_t>(w) * h * 4);
    Layer_Use(layer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// RGBA of one pixel of a read-back (rows from the bottom).
inline std::vector<int> At(const Pixels& pixels, int x, int y)
{
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Bounded poll: the writer stops itself once its queue is empty.
inline bool WaitForWriter()
{
    for (int i = 0; i < 5000; ++i) {
        if (!UndoStackLayer_Thread || !Thread_IsStarted(UndoStackLayer_Thread))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

class LayersTest : public EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        if (HasFatalFailure())
            return;
        view = std::make_unique<GLTestView>(Width, Height);
        view->Bind();
        PEOnSurfaceCreated();
        PEOnSurfaceChanged(Width, Height, 1.0f, 1.0f);
        PESetScreenSize(Width, Height, 1.0f, 1.0f);
        PEAddLayer(false);
        PEAddLayer(false);
        handler = RecordingHandler::Make();
        PESetUndoStackHandler(handler.Get());
        Frame();
        ASSERT_EQ(Layers_Count(), 4u);
    }
    void TearDown() override
    {
        QueueReset();
        PEDisableUndoStack(false);
        PEInitUndoManager();
        Frame();
        PESetUndoStackHandler(nullptr);
        WaitForWriter();
        PEOnSurfaceCreated();
        view.reset();
        EngineGLTest::TearDown();
    }

    void Frame()
    {
        view->Bind();
        PEOnDrawFrame();
    }

    // The reports with group addresses replaced by "<address>".
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> lines;
        static const std::regex group("group#0x[0-9a-f]+");
        for (const std::string& line : handler->lines)
            lines.push_back(std::regex_replace(line, group, "group#<address>"));
        return lines;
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

    foundation::AutoreleasePool pool;
    std::unique_ptr<GLTestView> view;
    foundation::Ref<RecordingHandler> handler;
};

} // namespace layers_test
