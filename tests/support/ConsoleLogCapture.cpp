/*
 * Installs a console sink that appends each message to a vector, which Count searches for equal
 * messages and Contains for substrings.
 */
#include "support/ConsoleLogCapture.h"

#include "foundation/ConsoleLog.h"

ConsoleLogCapture::ConsoleLogCapture()
{
    // The sink holds this object's address, so the destructor must remove it.
    foundation::ConsoleLog_SetSink([this](const std::string& message) { messages.push_back(message); });
}

ConsoleLogCapture::~ConsoleLogCapture()
{
    foundation::ConsoleLog_SetSink(nullptr);
}

int ConsoleLogCapture::Count(const std::string& text) const
{
    int count = 0;
    for (const std::string& message : messages)
        count += message == text;
    return count;
}

bool ConsoleLogCapture::Contains(const std::string& text) const
{
    for (const std::string& message : messages)
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}
