// NewDocumentSheetTestSupport: the fixture of the new-document sheet's
// logic tests: user defaults in a private file, one made-up 1440 x 900
// screen at backing scale 2, the size presets from the test list
// (fixtures/new-document/sizes.plist), a recording colour picker, and a
// correction-alert presenter that notes each alert and keeps its dismissal
// for the test to call. `LoadSheet` loads the sheet's nib with `owner` as
// owner. Tear-down puts back every process-wide setting it changed.
#pragma once

#include "documents/document/PenolithNewDocumentSheet.h"
#include "documents/document/PenolithNewDocumentSheetNib.h"
#include "documents/document/PenolithNewDocumentViewController.h"
#include "documents/document/PenolithNumberFormatter.h"

#include "foundation/Ref.h"
#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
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
        services.showColorPicker = [this](kit::Color color, std::function<void(kit::Color)> accepted) {
            pickerSeeds.push_back(color);
            pickerAccept = std::move(accepted);
            return pickerAnswer;
        };
        PenolithNewDocumentViewController::setServices(services);
        previousPresenter = PenolithNumberFormatter_SetAlertPresenter(
            [this](kit::Window* window, const std::string& message, std::function<void()> dismissed) {
                alerts.push_back(message);
                alertWindows.push_back(window);
                dismissAlert = std::move(dismissed);
            });
    }

    void TearDown() override
    {
        if (dismissAlert)
            dismissAlert();
        PenolithNumberFormatter_SetAlertPresenter(previousPresenter);
        PenolithNewDocumentViewController::setServices({});
        topLevel.clear();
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

    static kit::Size SizeOf(const PenolithNewDocumentViewController* controller) { return controller->documentSize(); }

    std::string defaultsPath;
    std::string presetList = NewDocumentFixture("sizes.plist");
    std::vector<foundation::Ref<foundation::Object>> topLevel;
    // The colour picker: the seeds it was opened with, what it answers (null:
    // another picker is open) and its OK.
    std::vector<kit::Color> pickerSeeds;
    foundation::Ref<foundation::Object> pickerAnswer;
    std::function<void(kit::Color)> pickerAccept;
    // The correction alerts shown, on which window, and the last one's dismissal.
    std::vector<std::string> alerts;
    std::vector<kit::Window*> alertWindows;
    std::function<void()> dismissAlert;
    PenolithNumberFormatterAlertPresenter previousPresenter;
};

#define EXPECT_SIZE(size, w, h)            \
    do {                                   \
        EXPECT_DOUBLE_EQ((size).width, w); \
        EXPECT_DOUBLE_EQ((size).height, h); \
    } while (0)
