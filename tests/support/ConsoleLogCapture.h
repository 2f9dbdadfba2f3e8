// ConsoleLogCapture: collects what the application logs to the console while
// it lives (foundation/ConsoleLog.h), then restores standard error. One at a
// time; the engine's own log has LogCapture.
#pragma once

#include <string>
#include <vector>

class ConsoleLogCapture {
public:
    ConsoleLogCapture();
    ~ConsoleLogCapture();
    ConsoleLogCapture(const ConsoleLogCapture&) = delete;
    ConsoleLogCapture& operator=(const ConsoleLogCapture&) = delete;

    const std::vector<std::string>& Messages() const { return messages; }
    // Number of messages equal to the text.
    int Count(const std::string& text) const;
    // True when some message contains the text.
    bool Contains(const std::string& text) const;

private:
    std::vector<std::string> messages;
};
