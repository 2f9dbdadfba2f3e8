// LogCapture: collects what the engine logs while it lives.
//
// Diverts the engine's log sink (runtime/Log.h) from construction to
// destruction, then restores standard error. One at a time.
#pragma once

#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Messages() const { return messages; }
    // Messages under the given tag only.
    std::vector<std::string> MessagesTagged(const std::string& tag) const;
    // Number of messages equal to the text.
    int Count(const std::string& text) const;
    // True when some message contains the text.
    bool Contains(const std::string& text) const;
    void Clear();

private:
    std::vector<std::string> messages;
    std::vector<std::string> tags;
};
