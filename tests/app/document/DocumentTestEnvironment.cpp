// Every test of this program keeps its user defaults in a private file (the
// engine wrapper writes its time constant there), chosen again around each
// test since fixtures with a file of their own return to the standard one.
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PrivateDefaultsListener : public ::testing::EmptyTestEventListener {
public:
    explicit PrivateDefaultsListener(std::string path) : path(std::move(path)) {}
    void OnTestStart(const ::testing::TestInfo&) override { foundation::UserDefaults::UseStandardFile(path); }
    void OnTestEnd(const ::testing::TestInfo&) override { foundation::UserDefaults::UseStandardFile(path); }

private:
    std::string path;
};

class PrivateDefaults : public ::testing::Environment {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/penolith-document-tests-XXXXXX";
        if (char* made = mkdtemp(pattern))
            folder = made;
        std::string path = folder + "/defaults.plist";
        foundation::UserDefaults::UseStandardFile(path);
        // The listener list owns and frees the listener.
        ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateDefaultsListener(path));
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

// Registered before main runs the tests; gtest owns the environment.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new PrivateDefaults());

} // namespace
