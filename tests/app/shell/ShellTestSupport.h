// ShellTestSupport: the fixture of the application shell's logic tests:
// the recording fake engine, the run loop in virtual time, user defaults in
// a private file, empty shell services, and a window whose content view
// notes every event that reaches it.
#pragma once

#include "shell/PenolithShellServices.h"

#include "fakepe/FakePE.h"

#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Clock.h"
#include "kit/Event.h"
#include "kit/Menu.h"
#include "kit/RunLoop.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Notes each event with the time it arrived.
class NotingView : public kit::View {
public:
    explicit NotingView(kit::Rect frame) : kit::View(frame) {}
    bool AcceptsFirstResponder() override { return true; }
    void MouseDown(kit::Event* e) override { Note("mouse down", e); }
    void MouseUp(kit::Event* e) override { Note("mouse up", e); }
    void RightMouseDown(kit::Event* e) override { Note("right down", e); }
    void RightMouseUp(kit::Event* e) override { Note("right up", e); }
    void KeyDown(kit::Event* e) override { Note("key down " + e->CharactersIgnoringModifiers(), e); }
    void KeyUp(kit::Event* e) override { Note("key up " + e->CharactersIgnoringModifiers(), e); }
    void Note(const std::string& what, kit::Event*)
    {
        events.push_back(what);
        times.push_back(kit::Clock_Now());
    }
    std::vector<std::string> events;
    std::vector<double> times;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakePE_Reset();
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(1000.0);
        char pattern[] = "/tmp/penolith-shell-tests-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
        PenolithShellServices_Set({});
        window = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 400, 300), kit::WindowStyleTitled);
        view = foundation::MakeRef<NotingView>(kit::RectMake(0, 0, 400, 300));
        window->SetContentView(view.Get());
        window->MakeKeyAndOrderFront();
        window->MakeFirstResponder(view.Get());
    }
    void TearDown() override
    {
        // The pressed-button count is the process's: leave no button down.
        kit::Application_SetSendEventHandler(nullptr);
        kit::Application_SendEvent(Mouse(kit::EventType::LeftMouseUp).Get());
        kit::Application_SendEvent(Mouse(kit::EventType::RightMouseUp, 1).Get());
        window->OrderOut();
        kit::Menu::SetPopUpPresenter(nullptr);
        kit::Application_SetSendEventHandler(nullptr);
        kit::Application_SetSupplementaryResponders(nullptr);
        kit::Application_SetMainMenu(nullptr);
        kit::Application_SetDelegate(nullptr);
        PenolithShellServices_Set({});
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        foundation::UserDefaults::UseStandardFile("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        FakePE_Reset();
    }

    foundation::Ref<kit::Event> Key(kit::EventType type, const std::string& characters, uint32_t flags)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.characters = characters;
        fields.charactersIgnoringModifiers = characters;
        fields.modifierFlags = flags;
        fields.timestamp = kit::Clock_Now();
        return kit::Event::Make(fields, window.Get());
    }
    foundation::Ref<kit::Event> Mouse(kit::EventType type, int button = 0)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.buttonNumber = button;
        fields.locationInWindow = kit::PointMake(100, 100);
        fields.timestamp = kit::Clock_Now();
        return kit::Event::Make(fields, window.Get());
    }
    // Sends a key down and its key up, as the toolkit delivers them.
    void Press(const std::string& characters, uint32_t flags)
    {
        kit::Application_SendEvent(Key(kit::EventType::KeyDown, characters, flags).Get());
        kit::Application_SendEvent(Key(kit::EventType::KeyUp, characters, flags).Get());
    }

    std::string folder;
    foundation::Ref<kit::Window> window;
    foundation::Ref<NotingView> view;
};
