// Every test of this program keeps its user defaults in a private file, so
// that the wrapper's time constant never reaches the user's settings.
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PrivateDefaults : public ::testing::Environment {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/penolith-canvas-tests-XXXXXX";
        if (char* made = mkdtemp(pattern))
            folder = made;
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
    }
    void TearDown() override
    {
        foundation::UserDefaults::UseStandardFile("");
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

private:
    std::string folder = "/tmp";
};

// Registered before main runs the tests.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new PrivateDefaults());

} // namespace
