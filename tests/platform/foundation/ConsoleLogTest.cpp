/*
 * Checks what the console log writes to standard error and what goes to an installed sink instead.
 * Tests capture standard error around the calls and compare the text, or install a sink that
 * collects the messages. The sink is shared by the whole process, so a test that installs one
 * removes it before it ends.
 */
#include "foundation/ConsoleLog.h"

#include "support/StandardErrorCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>


TEST(ConsoleLog, PrefixesTimeAndProcessAndEndsWithOneNewline)
{
    std::string text = StandardErrorCapture([] {
        foundation::ConsoleLog("layer %d", 3);
        foundation::ConsoleLog("already ended\n");
    });
    std::string pid = std::to_string(getpid());
    std::regex line("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} penolith\\[" + pid + "\\] ");
    std::string first = text.substr(0, text.find('\n') + 1);
    std::string second = text.substr(first.size());
    EXPECT_TRUE(std::regex_search(first, line)) << first;
    // The last 8 characters are "layer 3" and its newline; the format had none, so the log added
    // it.
    EXPECT_EQ(first.substr(first.size() - 8), "layer 3\n");
    EXPECT_EQ(second.substr(second.size() - 14), "already ended\n");
    // The second message brought its own newline and must not get another.
    EXPECT_EQ(second.find("\n\n"), std::string::npos);
}

TEST(ConsoleLog, SinkReceivesTheMessageAloneAndNothingReachesStandardError)
{
    std::string received;
    foundation::ConsoleLog_SetSink([&](const std::string& message) { received += message; });
    std::string text = StandardErrorCapture([] { foundation::ConsoleLog("%s=%.1f", "opacity", 0.5); });
    // The sink refers to the local string received, so it has to be gone before that string is.
    // Removing it also sends later messages to the console again.
    foundation::ConsoleLog_SetSink(nullptr);
    EXPECT_EQ(received, "opacity=0.5");
    EXPECT_EQ(text, "");
}

// The routine trace stays off the console unless asked for, yet a sink
// (what tests install) still hears it.
TEST(ConsoleLog, TraceReachesTheSinkButNotTheConsoleByDefault)
{
    if (foundation::ConsoleLog_WantsDebug())
        GTEST_SKIP() << "PENOLITH_LOG=debug is set for this run";
    std::string text = StandardErrorCapture([] {
        foundation::ConsoleDebugLog("value = %f", 0.25);
        foundation::ConsoleLog("refused %d", 7);
    });
    EXPECT_EQ(text.find("value ="), std::string::npos) << text;
    EXPECT_NE(text.find("refused 7"), std::string::npos) << text;

    std::string received;
    foundation::ConsoleLog_SetSink([&](const std::string& message) { received += message + "|"; });
    foundation::ConsoleDebugLog("value = %.2f", 0.25);
    foundation::ConsoleLog_SetSink(nullptr);
    // The bar closes each message, so this also proves that the sink was called exactly once.
    EXPECT_EQ(received, "value = 0.25|");
}

// PENOLITH_LOG=debug, read once per process, lets the trace through: shown
// in a child that sets it before its first message.
TEST(ConsoleLog, TraceReachesTheConsoleWithTheDebugSetting)
{
    std::string text = StandardErrorCapture([] {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("PENOLITH_LOG", "debug", 1);
            foundation::ConsoleDebugLog("traced %d", 42);
            // Leaves without running exit handlers or flushing buffers copied from the parent, and
            // keeps the child from going on with the remaining tests.
            _exit(0);
        }
        int status = 0;
        // The capture must not end before the child has written its message, hence the wait inside
        // the captured function.
        waitpid(child, &status, 0);
    });
    EXPECT_NE(text.find("traced 42"), std::string::npos) << text;
}
