// Set-up shared by the tests of the document architecture: virtual time and
// a clean run loop, no panel responders, no storyboards, a fresh shared
// document controller, the kit's log captured, and a private folder.
#pragma once

#include "kit/Alert.h"
#include "kit/Clock.h"
#include "kit/DocumentController.h"
#include "kit/KitLog.h"
#include "kit/OpenPanel.h"
#include "kit/RunLoop.h"
#include "kit/SavePanel.h"
#include "kit/Storyboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

class DocumentTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::Clock_UseVirtualTime(1000.0);
        kit::RunLoop_Reset();
        kit::Alert_SetResponder(nullptr);
        kit::SavePanel_SetResponder(nullptr);
        kit::OpenPanel_SetResponder(nullptr);
        kit::Storyboard::UnregisterAll();
        kit::DocumentController::SetShared(nullptr);
        kit::KitLog_SetSink([this](const std::string& line) { logLines.push_back(line); });
        char pattern[] = "/tmp/penolith-kit-doc-XXXXXX";
        folder = ::mkdtemp(pattern);
    }

    void TearDown() override
    {
        kit::Alert_SetResponder(nullptr);
        kit::SavePanel_SetResponder(nullptr);
        kit::OpenPanel_SetResponder(nullptr);
        kit::Storyboard::UnregisterAll();
        kit::DocumentController::SetShared(nullptr);
        kit::RunLoop_Reset();
        kit::KitLog_SetSink(nullptr);
        kit::Clock_UseRealTime();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Lets sheets answer: one pass of the main queue.
    void RunPending() { kit::RunLoop_RunFor(0.01); }

    bool Logged(const std::string& part) const
    {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string Path(const std::string& name) const { return folder + "/" + name; }

    std::string folder;
    std::vector<std::string> logLines;
};
