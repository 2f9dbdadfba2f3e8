// CanvasDisplayTest: the fixture of the canvas tests on screen (run under
// xvfb-run; they skip without a display). Each test gets a titled, resizable
// window of `windowSize` points holding a fresh canvas over the real engine
// that fills it, with a delegate that answers "document set up" at once and
// a drawing of `drawingSize` pixels; set-up returns once the canvas is ready
// and has its GL context. The user defaults live in a file of their own for
// the test (so the stylus settings are the defaults), removed at tear-down.
// A test whose canvas must be the shared one sets `useSharedCanvas` in its
// constructor. The helpers send mouse events to the canvas's widget, read
// the current layer back, and wire an engine wrapper to the canvas as the
// window controller does (SetUpWrapper / TearDownWrapper).
//
// Ownership: the fixture owns the window, the canvas, the wrapper and its
// canvas adapter; tear-down releases the wrapper, resets the canvas (the
// engine frees the document in its context), closes the window and then
// drops the adapter.
#pragma once

#include "platform/kit-display/DisplayTest.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewDelegate.h"
#include "canvas/PenolithViewWrapperCanvas.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/Ref.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QOpenGLWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Answers "set up" at once and counts engineReady; ignores the rest.
class CanvasDisplayDelegate : public PenolithViewDelegate {
public:
    bool isDocumentSetup() override { return true; }
    void engineReady() override { ++readyCount; }
    void dryWasEnabled() override {}
    void dryWasDisabled() override {}
    void layerWasEdited() override { ++layerEdits; }
    void documentWasEdited() override { ++documentEdits; }
    void currentFrameWasEdited() override {}
    bool isBrushEditorHidden() override { return true; }
    void showBrushEditor(int) override {}
    void hideBrushEditor() override {}
    bool isColorPickerHidden() override { return true; }
    void showColorPicker() override {}
    void hideColorPicker() override {}
    kit::Rect cursorRect() override { return kit::Rect{}; }
    void shiftRuler(bool) override {}
    void togglePalette() override {}

    int readyCount = 0;
    int layerEdits = 0;
    int documentEdits = 0;
};

// While it lives, the kit runs on its virtual clock, so that a gesture's
// events carry the times of its own pace, whatever else the machine does:
// those times decide a brush's width by speed, and a pause of a second turns
// a stroke into a straight line. `Step` lets one frame's time pass and the
// toolkit paint.
class CanvasDisplayVirtualClock {
public:
    CanvasDisplayVirtualClock() { kit::Clock_UseVirtualTime(kit::Clock_Now()); }
    ~CanvasDisplayVirtualClock() { kit::Clock_UseRealTime(); }
    CanvasDisplayVirtualClock(const CanvasDisplayVirtualClock&) = delete;
    CanvasDisplayVirtualClock& operator=(const CanvasDisplayVirtualClock&) = delete;

    static void Step()
    {
        kit::RunLoop_RunFor(1.0 / 60.0);
        QCoreApplication::processEvents();
    }
};

// A layer's premultiplied RGBA bytes, rows from the top; empty for an empty
// layer.
struct CanvasLayerPixels {
    std::vector<uint8_t> bytes;
    int width = 0;
    // (x, y): drawing pixels from the top left.
    const uint8_t* At(int x, int y) const { return &bytes[(static_cast<size_t>(y) * width + x) * 4]; }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
    bool Empty() const { return bytes.empty(); }
};

// The window most display tests use: a 256 x 128 drawing centred in a
// 320 x 200 view; (DrawingLeft, DrawingTop) is its top left corner in
// widget pixels (y down).
namespace CentredDrawing {
constexpr double WindowWidth = 320;
constexpr double WindowHeight = 200;
constexpr int DrawingWidth = 256;
constexpr int DrawingHeight = 128;
constexpr int DrawingLeft = (static_cast<int>(WindowWidth) - DrawingWidth) / 2;
constexpr int DrawingTop = (static_cast<int>(WindowHeight) - DrawingHeight) / 2;
} // namespace CentredDrawing

class CanvasDisplayTest : public ::testing::Test {
protected:
    CanvasDisplayTest(kit::Size windowSize, kit::Size drawingSize)
        : windowSize(windowSize), drawingSize(drawingSize)
    {
    }

    void SetUp() override;
    void TearDown() override;

    QOpenGLWidget* Widget() const { return static_cast<QOpenGLWidget*>(canvas->Peer()->Widget()); }
    // One frame drawn by the widget into its framebuffer, read back (top row
    // first).
    QImage Grab() const { return Widget()->grabFramebuffer(); }

    // One mouse event at (x, y) widget pixels from the top left, sent to the
    // canvas's widget; `buttons` are those held after it.
    void Mouse(QEvent::Type type, double x, double y, Qt::MouseButtons buttons);
    // The current layer of the drawing, answered inside a synchronous frame.
    CanvasLayerPixels ReadCurrentLayer();

    // A wrapper redrawing the canvas through `adapter`, sized to the engine's
    // layers, ready, with the first drawing layer (above the paper) current.
    void SetUpWrapper();
    // Clears the undo history, stops the wrapper hearing the engine and
    // waits for the undo writer; does nothing without a wrapper.
    void TearDownWrapper();

    static bool IsPaper(QRgb pixel) { return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255; }
    // The light appearance's background: 216 / 255 grey.
    static bool IsBackground(QRgb pixel)
    {
        return qRed(pixel) == 216 && qGreen(pixel) == 216 && qBlue(pixel) == 216;
    }

    // Set by a test's constructor: the canvas is the process's shared one.
    bool useSharedCanvas = false;
    const kit::Size windowSize;
    const kit::Size drawingSize;
    foundation::AutoreleasePool pool;
    std::string defaultsPath;
    CanvasDisplayDelegate delegate;
    foundation::Ref<kit::Window> window;
    foundation::Ref<PenolithView> canvas;
    std::unique_ptr<PenolithViewWrapperCanvas> adapter;
    foundation::Ref<PenolithEngineWrapper> wrapper;
};

// The overlay tests: a 64 x 48 drawing centred in a 160 x 120 view of the
// shared canvas (the overlays follow the shared one; the test holds the
// process's reference and lets it go at tear-down), whose symmetry is
// switched off again after each test.
namespace SmallSharedCanvas {
constexpr double CanvasWidth = 160;
constexpr double CanvasHeight = 120;
constexpr int DrawingWidth = 64;
constexpr int DrawingHeight = 48;
} // namespace SmallSharedCanvas

class SharedCanvasDisplayTest : public CanvasDisplayTest {
protected:
    SharedCanvasDisplayTest()
        : CanvasDisplayTest(kit::SizeMake(SmallSharedCanvas::CanvasWidth, SmallSharedCanvas::CanvasHeight),
                            kit::SizeMake(SmallSharedCanvas::DrawingWidth, SmallSharedCanvas::DrawingHeight))
    {
        useSharedCanvas = true;
    }

    void TearDown() override
    {
        if (canvas)
            canvas->setSymmetry(false);
        CanvasDisplayTest::TearDown();
    }
};
