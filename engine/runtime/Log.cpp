#include "runtime/Log.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

std::mutex sinkMutex;
LogSink currentSink;

std::string FormatMessage(const char* format, va_list arguments)
{
    va_list measure;
    va_copy(measure, arguments);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void WriteToStandardError(const std::string& message)
{
    // One write call so that lines from several threads do not interleave.
    size_t written = 0;
    while (written < message.size()) {
        ssize_t n = ::write(STDERR_FILENO, message.data() + written, message.size() - written);
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

} // namespace

void LogV(int level, const char* tag, const char* format, va_list arguments)
{
    if (!format)
        return;
    std::string message = FormatMessage(format, arguments);
    LogSink sink;
    {
        std::lock_guard<std::mutex> guard(sinkMutex);
        sink = currentSink;
    }
    if (sink)
        sink(level, tag ? tag : "", message);
    else
        WriteToStandardError(message);
}

void Log(int level, const char* tag, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    LogV(level, tag, format, arguments);
    va_end(arguments);
}

void Log_SetSink(LogSink sink)
{
    std::lock_guard<std::mutex> guard(sinkMutex);
    currentSink = std::move(sink);
}
