// NewDocumentSheetTestSupport: the fixture of the new-document sheet's
// logic tests: user defaults in a private file, one made-up 1440 x 900
// screen at backing scale 2, the size presets from the test list
// (fixtures/new-document/sizes.plist), virtual
// time, and an alert responder that notes each alert's message and answers
// OK (the alert's completion then runs at the next pass of the run loop:
// `DismissAlerts`). `LoadSheet` loads the sheet's nib with `owner` as owner;
// `ShowAndClose` puts the sheet on screen and closes it, as a run of the
// sheet does. Tear-down puts back every process-wide setting it changed.
#pragma once

#include "documents/document/PenolithNewDocumentSheet.h"
#include "documents/document/PenolithNewDocumentSheetNib.h"
#include "documents/document/PenolithNewDocumentViewController.h"
#include "documents/document/PenolithNumberFormatter.h"

#include "foundation/Ref.h"
#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
#include "kit/Alert.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

inline std::string NewDocumentFixture(const char* name)
{
    return std::string(PENOLITH_TEST_FIXTURES_DIR) + "/new-document/" + name;
}

class NewDocumentSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        defaultsPath = foundation::TemporaryDirectory() + "/new-document-defaults-" + std::to_string(getpid()) + ".plist";
        std::remove(defaultsPath.c_str());
        foundation::UserDefaults::UseStandardFile(defaultsPath);
        kit::Rect frame = kit::RectMake(0, 0, 1440, 900);
        kit::Screen::SetScreens({kit::Screen::Make(7, frame, frame, 2.0)});
        PenolithNewDocumentSheetServices services;
        services.presetListPath = [this] { return presetList; };
        PenolithNewDocumentViewController::setServices(services);
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(1000.0);
        kit::Alert_SetResponder([this](kit::Alert* alert) {
            alerts.push_back(alert->MessageText());
            return kit::AlertFirstButtonReturn;
        });
    }

    void TearDown() override
    {
        topLevel.clear();
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        kit::Alert_SetResponder(nullptr);
        PenolithNewDocumentViewController::setServices({});
        kit::Screen::SetScreens({});
        foundation::UserDefaults::UseStandardFile("");
        std::remove(defaultsPath.c_str());
    }

    // Loads a fresh sheet; its controller, or null when loading failed.
    PenolithNewDocumentViewController* LoadSheet(foundation::Object* owner = nullptr)
    {
        topLevel.clear();
        if (!PenolithNewDocumentSheetNib_Load(owner, &topLevel) || topLevel.size() != 2)
            return nullptr;
        return foundation::As<PenolithNewDocumentViewController>(topLevel[1].Get());
    }
    PenolithNewDocumentSheet* Sheet() const
    {
        return topLevel.empty() ? nullptr : foundation::As<PenolithNewDocumentSheet>(topLevel[0].Get());
    }

    void ShowAndClose()
    {
        Sheet()->MakeKeyAndOrderFront();
        Sheet()->Close();
    }
    // Lets the answered alerts' completions run.
    static void DismissAlerts() { kit::RunLoop_RunFor(0.01); }

    static kit::Size SizeOf(const PenolithNewDocumentViewController* controller) { return controller->documentSize(); }

    std::string defaultsPath;
    std::string presetList = NewDocumentFixture("sizes.plist");
    std::vector<foundation::Ref<foundation::Object>> topLevel;
    // The messages of the alerts shown.
    std::vector<std::string> alerts;
};

#define EXPECT_SIZE(size, w, h)            \
    do {                                   \
        EXPECT_DOUBLE_EQ((size).width, w); \
        EXPECT_DOUBLE_EQ((size).height, h); \
    } while (0)
