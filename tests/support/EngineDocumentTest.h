// EngineDocumentTest: the EngineGLTest fixture with a document on the
// headless context, driven through the public functions.
//
// Set-up binds a GLTestView of the size given to the constructor (64 x 48
// unless told) as the host view and creates the surface, the document and
// the screen at that size (scale 1); it runs no frame. Tear-down frees what
// a test left queued, forgets the surface (PEOnSurfaceCreated) and drops the
// view. A fixture with more to undo does its part first, then calls this
// tear-down. The fixture owns the view and an autorelease pool that lives as
// long as the test. Header-only, like EngineGLTest.
//
// Layer pixels are painted and read straight through GL, rows from the
// bottom as GL keeps them.
#pragma once

#include "api/PenolithEngine.h"
#include "runtime/Layer.h"

#include "support/EngineGLTest.h"
#include "support/GLTestView.h"
#include "support/QueueReset.h"

#include "foundation/AutoreleasePool.h"

#include <cstdint>
#include <memory>
#include <vector>

class EngineDocumentTest : public EngineGLTest {
public:
    // Clears a rectangle of the layer (x, y from the bottom left) to one
    // premultiplied colour and marks the layer as not empty.
    static void Paint(Layer* layer, int x, int y, int w, int h, float r, float g, float b, float a);

    // The whole layer's RGBA bytes, bottom row first.
    static std::vector<uint8_t> Read(Layer* layer);

protected:
    explicit EngineDocumentTest(int width = 64, int height = 48);

    void SetUp() override;
    void TearDown() override;

    // Binds the view and runs one engine frame.
    void Frame();

    const int viewWidth;
    const int viewHeight;
    foundation::AutoreleasePool pool;
    std::unique_ptr<GLTestView> view;
};

inline EngineDocumentTest::EngineDocumentTest(int width, int height) : viewWidth(width), viewHeight(height) {}

inline void EngineDocumentTest::SetUp()
{
    EngineGLTest::SetUp();
    if (HasFatalFailure())
        return;
    view = std::make_unique<GLTestView>(viewWidth, viewHeight);
    view->Bind();
    PEOnSurfaceCreated();
    PEOnSurfaceChanged(viewWidth, viewHeight, 1.0f, 1.0f);
    PESetScreenSize(viewWidth, viewHeight, 1.0f, 1.0f);
}

inline void EngineDocumentTest::TearDown()
{
    QueueReset();
    PEOnSurfaceCreated();
    view.reset();
    EngineGLTest::TearDown();
}

inline void EngineDocumentTest::Frame()
{
    view->Bind();
    PEOnDrawFrame();
}

inline void EngineDocumentTest::Paint(Layer* layer, int x, int y, int w, int h, float r, float g, float b, float a)
{
    Layer_Use(layer);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    Layer_SetEmpty(layer, false);
}

inline std::vector<uint8_t> EngineDocumentTest::Read(Layer* layer)
{
    int w = static_cast<int>(Layer_GetWidth(layer));
    int h = static_cast<int>(Layer_GetHeight(layer));
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    Layer_Use(layer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
