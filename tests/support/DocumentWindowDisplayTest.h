// DocumentWindowDisplayTest: the document window's controller on screen with
// the real engine (under xvfb-run), as the application makes it for a new
// drawing of DrawingWidth x DrawingHeight on Plain paper, with its own
// defaults file. SetUp returns once the shared canvas is ready, the default
// tool's preset is stored and the warm-up stroke has been flushed; without a
// display it leaves `canvas` null (the tests skip by REQUIRE_DISPLAY).
// TearDown puts the canvas and the window away for the next test.
//
// Header-only, for the display test programs that link the application's
// logic and the engine.
#pragma once

// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "platform/kit-display/DisplayTest.h"

#include "shell/PenolithViewController.h"

#include "PenolithEngine.h"

#include "support/RecordingHandler.h"

#include "foundation/Array.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"
#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Mesa's shader disk cache off, before any GL context exists (see the
// canvas display tests).
inline const bool documentWindowDisplayShaderCacheDisabled =
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;

class DocumentWindowDisplayTest : public ::testing::Test {
protected:
    static constexpr int DrawingWidth = 256;
    static constexpr int DrawingHeight = 128;

    // `defaultsName`: the defaults file's name in the temporary folder.
    explicit DocumentWindowDisplayTest(std::string defaultsName) : defaultsName(std::move(defaultsName)) {}

    void SetUp() override
    {
        if (!DisplayTest_Ready())
            return;
        defaultsPath = foundation::TemporaryDirectory() + "/" + defaultsName;
        std::remove(defaultsPath.c_str());
        foundation::UserDefaults::UseStandardFile(defaultsPath);
        ASSERT_EQ(PenolithView::currentViewAfterCreate(false, false), nullptr);

        // The process's wrapper, as the application has it: the first
        // drawing layer above the paper is current.
        wrapper = foundation::RetainRef(PenolithEngineWrapper::sharedInstance());
        store = PenolithBrushParametersStore::make();
        PenolithViewControllerHooks hooks;
        hooks.isNewDocument = [] { return true; };
        hooks.documentUserSelectedSize = [] { return kit::SizeMake(DrawingWidth, DrawingHeight); };
        hooks.documentUserSelectedPaperName = [] { return std::optional<std::string>("Plain"); };
        PenolithViewControllerParts parts;
        parts.store = store.Get();
        controller = PenolithViewController::make(hooks, parts);
        ASSERT_TRUE(controller);
        window = foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, 480, 320),
                                                  kit::WindowStyleTitled | kit::WindowStyleResizable);
        windowController = foundation::MakeRef<kit::WindowController>(window.Get());
        windowController->SetContentViewController(controller.Get());
        // The process keeps the shared canvas; the test takes that reference
        // and lets it go at tear-down.
        canvas = foundation::Ref<PenolithView>::Adopt(PenolithView::currentViewAfterCreate(false, false));
        ASSERT_TRUE(canvas);
        window->MakeKeyAndOrderFront();
        DisplayTest_ProcessUntil([&] { return canvas->isReady() && canvas->Context() && presetStored(); });
        // The warm-up stroke follows the frame of the answer.
        DisplayTest_ProcessUntil([&] { return !PEFlushAllEvents(); });
    }

    void TearDown() override
    {
        if (!canvas)
            return;
        WrapperEngineTest_LetEngineGo(*canvas, *wrapper);
        canvas->reset();
        window->OrderOut();
        windowController = nullptr;
        window = nullptr;
        controller = nullptr;
        canvas->RemoveFromSuperview();
        canvas = nullptr;
        wrapper = nullptr;
        foundation::UserDefaults::UseStandardFile("");
        std::remove(defaultsPath.c_str());
    }

    bool presetStored() const { return store->brushParametersForTool("pencil", 2) != nullptr; }

    QOpenGLWidget* Widget() const { return static_cast<QOpenGLWidget*>(canvas->Peer()->Widget()); }

    // The current layer's pixels, or none when the engine answers it empty.
    std::vector<uint8_t> ReadCurrentLayer()
    {
        std::vector<uint8_t> bytes;
        foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
        handler->onCall = [&](const std::string& method, foundation::Array* arguments) {
            auto* data = arguments ? foundation::As<foundation::Data>(arguments->ObjectAtIndex(1)) : nullptr;
            if (method == "onLayerRawDataReady" && data)
                bytes.assign(data->Bytes(), data->Bytes() + data->Length());
        };
        canvas->PerformWithContext(
            [&] { PEGetLayerCurrentRawData(PEGetLayerIndex(), handler.Get(), DrawingWidth, DrawingHeight, false); });
        canvas->performDrawRect();
        return bytes;
    }

    // A mouse event at (x, y) of the canvas's widget, the left button the one
    // that changed.
    void Mouse(QEvent::Type type, double x, double y, Qt::MouseButtons buttons)
    {
        QPointF local(x, y);
        QMouseEvent event(type, local, Widget()->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget(), &event);
    }

    foundation::AutoreleasePool pool;
    std::string defaultsName;
    std::string defaultsPath;
    foundation::Ref<PenolithEngineWrapper> wrapper;
    foundation::Ref<PenolithBrushParametersStore> store;
    foundation::Ref<PenolithViewController> controller;
    foundation::Ref<kit::Window> window;
    foundation::Ref<kit::WindowController> windowController;
    foundation::Ref<PenolithView> canvas;
};
