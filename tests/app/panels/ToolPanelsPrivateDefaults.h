// ToolPanelsPrivateDefaults: a fixture whose standard user defaults live in a
// private file made for each test and removed after it, so that the brush
// panels' tests neither read nor write the user's settings, nor each other's.
// `ReopenDefaults` reads the file again, as a relaunch would.
#pragma once

#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>
#include <string>

class ToolPanelsPrivateDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/penolith-tool-panels-XXXXXX";
        if (char* made = mkdtemp(pattern))
            folder = made;
        ASSERT_FALSE(folder.empty());
        foundation::UserDefaults::UseStandardFile(DefaultsPath());
    }
    void TearDown() override
    {
        foundation::UserDefaults::UseStandardFile("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string DefaultsPath() const { return folder + "/defaults.plist"; }
    void ReopenDefaults() { foundation::UserDefaults::UseStandardFile(DefaultsPath()); }
    foundation::UserDefaults* Defaults() const { return foundation::UserDefaults::Standard(); }

    std::string folder;
};
