// A titled window on the display, shown before each test, for the tests of
// the views and controls put into it; without a display the window is not
// made and the tests skip themselves (REQUIRE_DISPLAY).
#pragma once

#include "DisplayTest.h"

#include "kit/Window.h"

#include "foundation/Ref.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

class ShownWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DisplayTest_Ready())
            return;
        window = foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, 300, 200), kit::WindowStyleTitled);
        window->MakeKeyAndOrderFront();
        DisplayTest_ProcessUntil([&]() { return window->PeerWidget() && window->PeerWidget()->isVisible(); });
    }
    void TearDown() override
    {
        if (window)
            window->OrderOut();
        // Widgets the test let go are deleted now, not in a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    foundation::Ref<kit::Window> window;
};
