// WrapperVirtualTimeTest: the fixture of the engine wrapper tests that run
// against the recording fake engine in the run loop's virtual time.
//
// Set-up resets the fake and the run loop, starts virtual time at the
// `startTime` given to the constructor and makes a wrapper; a test's own
// set-up adds what it needs, then takes the fake's calls so far. With
// `RefreshCanvasNotingActivity` the wrapper refreshes the recording canvas,
// and every draw notes in the journal whether the activity window is up.
// Tear-down lets go of the canvas, the run loop and virtual time and resets
// the fake. The fixture owns the journal, the canvas and the wrapper.
#pragma once

#include "canvas/PenolithEngineWrapper.h"

#include "RecordingCanvas.h"
#include "fakepe/FakePE.h"

#include "foundation/Ref.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <string>

class WrapperVirtualTimeTest : public ::testing::Test {
protected:
    explicit WrapperVirtualTimeTest(double startTime) : startTime(startTime) {}

    void SetUp() override
    {
        FakePE_Reset();
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(startTime);
        wrapper = PenolithEngineWrapper::make();
    }
    void TearDown() override
    {
        if (refreshesCanvas)
            wrapper->setViewToRefresh(nullptr);
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        FakePE_Reset();
    }

    void RefreshCanvasNotingActivity()
    {
        wrapper->setViewToRefresh(&canvas);
        refreshesCanvas = true;
        canvas.onDraw = [this](const std::string&) {
            journal.Note(wrapper->activityIndicator() ? "(activity window shown)" : "(no activity window)");
        };
    }

    CanvasJournal journal;
    RecordingCanvas canvas{&journal};
    foundation::Ref<PenolithEngineWrapper> wrapper;

private:
    const double startTime;
    bool refreshesCanvas = false;
};
