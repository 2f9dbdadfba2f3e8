// WrapperEngineTest: checks shared by the tests that run the engine wrapper
// over the real engine (the headless context, or the canvas on screen).
//
//   WrapperEngineTest_WaitForUndoWriter: waits, a bounded time, until the
//     engine's undo snapshot writer has stopped (it stops itself once its
//     queue is empty); false when it is still running.
//   WrapperEngineTest_ExpectInStep: the wrapper's layer information against
//     the engine's layers: count, hidden flag, opacity and compositing mode
//     of each, and, with `checkCurrentLayer`, the current layer (the engine
//     clamps its index to the top layer when it reads it).
//   WrapperEngineTest_LetEngineGo: the end of a test with a canvas on
//     screen: its undo stack emptied in its context and drawn once, the
//     wrapper cut off from the engine's handler and the view, the snapshot
//     writer stopped.
//
// Header-only, for programs that link the engine core and the canvas logic.
#pragma once

#include "canvas/PenolithEngineWrapper.h"

#include "PenolithEngine.h"
#include "renderer/Layers.h"
#include "renderer/StackLayerElement.h"
#include "runtime/Layer.h"
#include "runtime/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

inline bool WrapperEngineTest_WaitForUndoWriter()
{
    for (int i = 0; i < 5000; ++i) {
        if (!UndoStackLayer_Thread || !Thread_IsStarted(UndoStackLayer_Thread))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// `Canvas` is the canvas view (anything with PerformWithContext and
// performDrawRect).
template <typename Canvas>
void WrapperEngineTest_LetEngineGo(Canvas& canvas, PenolithEngineWrapper& wrapper)
{
    canvas.PerformWithContext([] { PEInitUndoManager(); });
    canvas.performDrawRect();
    PESetUndoStackHandler(nullptr);
    wrapper.setViewToRefresh(nullptr);
    EXPECT_TRUE(WrapperEngineTest_WaitForUndoWriter());
}

inline void WrapperEngineTest_ExpectInStep(const PenolithEngineWrapper& wrapper, const std::string& step,
                                           bool checkCurrentLayer = true)
{
    SCOPED_TRACE(step);
    ASSERT_EQ(wrapper.numberOfLayers(), Layers_Count());
    for (uint32_t i = 0; i < Layers_Count(); ++i) {
        Layer* layer = Layers_Get(static_cast<int32_t>(i));
        EXPECT_EQ(wrapper.isLayerHiddenAtIndex(i), Layer_IsHidden(layer)) << "layer " << i;
        EXPECT_NEAR(wrapper.layerOpacityAtIndex(i), Layer_GetOpacity(layer) * 100.0, 1e-3) << "layer " << i;
        EXPECT_EQ(wrapper.layerBlendModeAtIndex(i), Layer_GetCompositingMode(layer)) << "layer " << i;
    }
    if (checkCurrentLayer)
        EXPECT_EQ(static_cast<long>(wrapper.currentLayerIndex()), PEGetLayerIndex());
}
