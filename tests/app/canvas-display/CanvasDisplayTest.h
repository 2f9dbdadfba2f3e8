// CanvasDisplayTest: the fixture of the canvas tests on screen (run under
// xvfb-run; they skip without a display). Each test gets a titled, resizable
// window of `windowSize` points holding a fresh canvas over the real engine
// that fills it, with a delegate that answers "document set up" at once and
// a drawing of `drawingSize` pixels; set-up returns once the canvas is ready
// and has its GL context. The user defaults live in a file of their own for
// the test (so the stylus settings are the defaults), removed at tear-down.
//
// Ownership: the fixture owns the window and the canvas; tear-down resets
// the canvas (the engine frees the document in its context) and closes the
// window.
#pragma once

#include "platform/kit-display/DisplayTest.h"

#include "canvas/PenolithView.h"
#include "canvas/PenolithViewDelegate.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/Ref.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLWidget>

#include <string>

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

    static bool IsPaper(QRgb pixel) { return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255; }
    // The light appearance's background: 216 / 255 grey.
    static bool IsBackground(QRgb pixel)
    {
        return qRed(pixel) == 216 && qGreen(pixel) == 216 && qBlue(pixel) == 216;
    }

    const kit::Size windowSize;
    const kit::Size drawingSize;
    foundation::AutoreleasePool pool;
    std::string defaultsPath;
    CanvasDisplayDelegate delegate;
    foundation::Ref<kit::Window> window;
    foundation::Ref<PenolithView> canvas;
};
