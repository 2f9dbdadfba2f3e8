/*
 * Formats each message into a 1024-byte stack buffer, so a longer one is cut to 1023 characters,
 * then hands it to the installed sink or, without one, to standard error.
 */
#include "kit/KitLog.h"

#include <cstdarg>
#include <cstdio>

namespace kit {

namespace {

std::function<void(const std::string&)>& Sink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

} // namespace

void KitLog(const char* format, ...)
{
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (Sink())
        Sink()(line);
    else
        std::fprintf(stderr, "kit: %s\n", line);
}

void KitLog_SetSink(std::function<void(const std::string& line)> sink) { Sink() = std::move(sink); }

} // namespace kit
