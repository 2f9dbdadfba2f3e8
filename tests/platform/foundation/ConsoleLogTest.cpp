#include "foundation/ConsoleLog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <regex>
#include <string>
#include <unistd.h>

namespace {

// Runs `body` with standard error redirected into a pipe; answers what was written.
template <typename Body>
std::string CaptureStandardError(Body body)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    int saved = dup(STDERR_FILENO);
    dup2(fds[1], STDERR_FILENO);
    body();
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    return text;
}

} // namespace

TEST(ConsoleLog, PrefixesTimeAndProcessAndEndsWithOneNewline)
{
    std::string text = CaptureStandardError([] {
        foundation::ConsoleLog("layer %d", 3);
        foundation::ConsoleLog("already ended\n");
    });
    std::string pid = std::to_string(getpid());
    std::regex line("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} penolith\\[" + pid + "\\] ");
    std::string first = text.substr(0, text.find('\n') + 1);
    std::string second = text.substr(first.size());
    EXPECT_TRUE(std::regex_search(first, line)) << first;
    EXPECT_EQ(first.substr(first.size() - 8), "layer 3\n");
    EXPECT_EQ(second.substr(second.size() - 14), "already ended\n");
    EXPECT_EQ(second.find("\n\n"), std::string::npos);
}

TEST(ConsoleLog, SinkReceivesTheMessageAloneAndNothingReachesStandardError)
{
    std::string received;
    foundation::ConsoleLog_SetSink([&](const std::string& message) { received += message; });
    std::string text = CaptureStandardError([] { foundation::ConsoleLog("%s=%.1f", "opacity", 0.5); });
    foundation::ConsoleLog_SetSink(nullptr);
    EXPECT_EQ(received, "opacity=0.5");
    EXPECT_EQ(text, "");
}
