// The canvas view's test bench: a canvas in a window on a made-up screen,
// against the fake PE library, in virtual time with private user defaults.
// The delegate and a scripted handler write what they are asked into the
// same log as the PE calls, so sequences read in order.
#pragma once

#include "canvas/PenolithView.h"
#include "canvas/PenolithViewDelegate.h"
#include "canvas/PenolithViewEventHandler.h"

#include "fakepe/FakePE.h"
#include "fakepe/FakePELog.h"
#include "support/ConsoleLogCapture.h"

#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
#include "kit/Clock.h"
#include "kit/Event.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

using CanvasLog = FakePELog;

// Stands in for the application around the canvas: it notes requests and answers questions from
// plain fields that a test can set beforehand. The log is borrowed and has to outlive the
// delegate.
class RecordingCanvasDelegate : public PenolithViewDelegate {
public:
    explicit RecordingCanvasDelegate(CanvasLog* log) : log(log) {}

    bool isDocumentSetup() override
    {
        // This question is noted, so it appears in expected sequences, whereas the two
        // hidden-state questions and cursorRect answer silently.
        log->Note("isDocumentSetup");
        return documentSetup;
    }
    void engineReady() override { log->Note("engineReady"); }
    void dryWasEnabled() override { log->Note("dryWasEnabled"); }
    void dryWasDisabled() override { log->Note("dryWasDisabled"); }
    void layerWasEdited() override { log->Note("layerWasEdited"); }
    void documentWasEdited() override { log->Note("documentWasEdited"); }
    void currentFrameWasEdited() override { log->Note("currentFrameWasEdited"); }
    bool isBrushEditorHidden() override { return brushEditorHidden; }
    void showBrushEditor(int kind) override
    {
        log->Note("showBrushEditor " + std::to_string(kind));
        // Show and hide also update the flag, so the canvas's next question gets the state it has
        // just asked for and a toggle can be tested in both directions.
        brushEditorHidden = false;
    }
    void hideBrushEditor() override
    {
        log->Note("hideBrushEditor");
        brushEditorHidden = true;
    }
    bool isColorPickerHidden() override { return colorPickerHidden; }
    void showColorPicker() override
    {
        log->Note("showColorPicker");
        colorPickerHidden = false;
    }
    void hideColorPicker() override
    {
        log->Note("hideColorPicker");
        colorPickerHidden = true;
    }
    kit::Rect cursorRect() override { return arrowArea; }
    void shiftRuler(bool down) override { log->Note(std::string("shiftRuler ") + (down ? "YES" : "NO")); }
    void togglePalette() override { log->Note("togglePalette"); }

    bool documentSetup = true;
    bool brushEditorHidden = true;
    bool colorPickerHidden = true;
    // Stays a default rectangle until a test fills it in.
    kit::Rect arrowArea;

private:
    CanvasLog* log;
};

// A handler that notes its events (with the event's kind) and answers as
// told; it can pose as the draw handler.
class ScriptedHandler : public PenolithViewEventHandler {
public:
    // The inherited constructor takes just the view, so the log and the draw flag are set
    // afterwards. Make handlers through this method: Note uses the log without a null check.
    static foundation::Ref<ScriptedHandler> make(PenolithView* view, CanvasLog* log, bool drawHandler = false)
    {
        foundation::Ref<ScriptedHandler> handler =
            foundation::Ref<ScriptedHandler>::Adopt(new (std::nothrow) ScriptedHandler(view));
        handler->log = log;
        handler->drawHandler = drawHandler;
        return handler;
    }
    bool mouseDown(kit::Event* event) override
    {
        // The base class sees the press and the release before they are noted, and its result is
        // dropped in favour of the scripted answer. Drags and the two key actions skip the base.
        PenolithViewEventHandler::mouseDown(event);
        Note("handler mouseDown", event);
        return answer;
    }
    bool mouseDragged(kit::Event* event) override
    {
        Note("handler mouseDragged", event);
        return answer;
    }
    bool mouseUp(kit::Event* event) override
    {
        PenolithViewEventHandler::mouseUp(event);
        Note("handler mouseUp", event);
        return answer;
    }
    bool performReturnAction() override
    {
        log->Note("handler return");
        return answer;
    }
    bool performEscapeAction() override
    {
        log->Note("handler escape");
        return answer;
    }
    void onPresetLoaded(foundation::Object* arguments) override { log->Note("handler onPresetLoaded"); }
    bool isDrawHandler() const override { return drawHandler; }

    // One answer serves the mouse methods and both key actions; set it to false to see what the
    // canvas does with an event the handler declines.
    bool answer = true;
    // Holds a reference to each event noted, so a test can still inspect it after the canvas has
    // finished with it.
    std::vector<foundation::Ref<kit::Event>> events;

private:
    using PenolithViewEventHandler::PenolithViewEventHandler;
    // One set of mouse methods receives touches too; the suffix tells them apart, as in "handler
    // mouseDown (touch)". A null event is tolerated: it gets no suffix, but still takes an entry
    // in events.
    void Note(const std::string& what, kit::Event* event)
    {
        events.push_back(foundation::RetainRef(event));
        bool touch = event && (event->Type() == kit::EventType::TouchesBegan ||
                               event->Type() == kit::EventType::TouchesMoved ||
                               event->Type() == kit::EventType::TouchesEnded);
        log->Note(what + (touch ? " (touch)" : ""));
    }
    CanvasLog* log = nullptr;
    bool drawHandler = false;
};

class CanvasViewTest : public ::testing::Test {
protected:
    static constexpr double WindowWidth = 400;
    static constexpr double WindowHeight = 300;

    void SetUp() override
    {
        FakePE_Reset();
        // Event timestamps come from this clock, so they start at 100 and stay put until a test
        // moves time.
        kit::Clock_UseVirtualTime(100.0);
        kit::RunLoop_Reset();
        defaultsPath = foundation::TemporaryDirectory() + "/canvas-view-defaults.plist";
        // A file left by an interrupted run would bring old settings into this test, so it goes
        // before the defaults are pointed at that path.
        std::remove(defaultsPath.c_str());
        foundation::UserDefaults::UseStandardFile(defaultsPath);
        screen1x = kit::Screen::Make(1, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1.0);
        kit::Screen::SetScreens({screen1x});
        // Puts back an empty environment before the canvas is made, so that no handler factory
        // from another test applies.
        PenolithView::setEnvironment(PenolithViewEnvironment{});
        window = foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, WindowWidth, WindowHeight),
                                                  kit::WindowStyleTitled | kit::WindowStyleResizable);
        window->SetScreen(screen1x.Get());
        canvas = PenolithView::make();
        canvas->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
        window->ContentView()->AddSubview(canvas.Get());
        // Created but not attached: until MakeReady runs, or a test calls setDelegate, the canvas
        // works without a delegate.
        delegate = std::make_unique<RecordingCanvasDelegate>(&log);
        // Discards the PE calls made while the canvas was built, so a test's sequence starts with
        // its own.
        FakePE_TakeCalls();
    }

    void TearDown() override
    {
        // A test may already have released the canvas to check its destruction.
        if (canvas) {
            // The canvas was given a plain pointer to the delegate, so the link is cut while both
            // still exist.
            canvas->setDelegate(nullptr);
            canvas->RemoveFromSuperview();
        }
        canvas = nullptr;
        window = nullptr;
        // The factory set by UseDrawHandler captures this fixture, and left in place it would
        // point to a destroyed object in the next test.
        PenolithView::setEnvironment(PenolithViewEnvironment{});
        kit::Screen::SetScreens({});
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        // The defaults leave the file before it is deleted.
        foundation::UserDefaults::UseStandardFile("");
        std::remove(defaultsPath.c_str());
        FakePE_Reset();
    }

    // A ready canvas showing a drawing of `size`, its first frames drawn and
    // the log emptied.
    void MakeReady(kit::Size size = kit::SizeMake(200, 100))
    {
        // The delegate goes in before the size, so that it hears what the canvas reports while
        // becoming ready. Drawing is called directly, without running the loop, and Take then
        // drops all those entries.
        canvas->setDelegate(delegate.get());
        canvas->setConfiguredDrawableSize(size);
        canvas->performDrawRect();
        log.Take();
    }

    // Installs `handler` as what the draw modes make, then enters mode 0.
    void UseDrawHandler(bool drawHandler = true)
    {
        PenolithViewEnvironment environment;
        // The flag is copied into the factory, which outlives this call; the fixture is captured
        // by pointer. lastMadeHandler holds just the newest handler, so entering a draw mode again
        // replaces it.
        environment.makeDrawHandler = [this, drawHandler](PenolithView* view) {
            foundation::Ref<ScriptedHandler> made = ScriptedHandler::make(view, &log, drawHandler);
            lastMadeHandler = made;
            return foundation::Ref<PenolithViewEventHandler>(made);
        };
        PenolithView::setEnvironment(environment);
        // Comes after setEnvironment, because entering the mode is what asks the factory for a
        // handler.
        canvas->setMode(PenolithViewModeDraw);
    }

    // Location is in window coordinates, not the canvas's own. The event belongs to the test
    // window and is stamped with virtual time.
    foundation::Ref<kit::Event> MakeEvent(kit::EventType type, kit::Point location, uint32_t flags = 0)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.locationInWindow = location;
        fields.modifierFlags = flags;
        fields.timestamp = kit::Clock_Now();
        return kit::Event::Make(fields, window.Get());
    }

    foundation::Ref<kit::Event> Flags(uint32_t flags)
    {
        return MakeEvent(kit::EventType::FlagsChanged, kit::Point{}, flags);
    }

    // Both character fields get the same text, so a modifier's effect isn't modelled: pass the
    // characters the canvas should see. Location and timestamp keep their defaults, unlike in
    // MakeEvent.
    foundation::Ref<kit::Event> Key(kit::EventType type, const std::string& characters, uint32_t flags = 0,
                                    bool repeat = false)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.characters = characters;
        fields.charactersIgnoringModifiers = characters;
        fields.modifierFlags = flags;
        fields.isARepeat = repeat;
        return kit::Event::Make(fields, window.Get());
    }

    // Declared first and so destroyed last: the delegate and the handlers keep plain pointers to
    // it, and lastMadeHandler may hold a handler until the fixture goes.
    CanvasLog log;
    ConsoleLogCapture console;
    std::string defaultsPath;
    foundation::Ref<kit::Screen> screen1x;
    foundation::Ref<kit::Window> window;
    foundation::Ref<PenolithView> canvas;
    std::unique_ptr<RecordingCanvasDelegate> delegate;
    foundation::Ref<ScriptedHandler> lastMadeHandler;
};
