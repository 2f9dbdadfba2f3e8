/*
 * Stores each log message and its tag in two parallel vectors, where one index names both halves
 * of an entry.
 */
#include "support/LogCapture.h"

#include "runtime/Log.h"

LogCapture::LogCapture()
{
    // The sink keeps a bare `this`, so the destructor must remove it before the vectors go.
    Log_SetSink([this](int, const char* tag, const std::string& message) {
        messages.push_back(message);
        // A null tag is stored as empty text so that the two vectors stay the same length.
        tags.push_back(tag ? tag : "");
    });
}

LogCapture::~LogCapture()
{
    Log_SetSink(nullptr);
}

std::vector<std::string> LogCapture::MessagesTagged(const std::string& tag) const
{
    std::vector<std::string> tagged;
    for (size_t i = 0; i < messages.size(); i++)
        if (tags[i] == tag)
            tagged.push_back(messages[i]);
    return tagged;
}

int LogCapture::Count(const std::string& text) const
{
    int count = 0;
    for (const std::string& message : messages)
        count += message == text;
    return count;
}

bool LogCapture::Contains(const std::string& text) const
{
    for (const std::string& message : messages)
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}

void LogCapture::Clear()
{
    messages.clear();
    tags.clear();
}
