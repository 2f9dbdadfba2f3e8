/*
 * Formats messages and routes them to a replaceable sink, or to the console log without one.
 */
#include "runtime/Log.h"

#include "foundation/ConsoleLog.h"

#include <mutex>

namespace {

std::mutex sinkMutex;
LogSink currentSink;

} // namespace

void LogV(int level, const char* tag, const char* format, va_list arguments)
{
    if (!format)
        return;
    LogSink sink;
    {
        // Copied so that the sink runs with the mutex released and may itself log or call
        // Log_SetSink.
        std::lock_guard<std::mutex> guard(sinkMutex);
        sink = currentSink;
    }
    if (level == LogLevel_Debug && !sink && !foundation::ConsoleLog_WantsDebug())
        return;
    std::string message = foundation::FormatStringV(format, arguments);
    if (sink)
        sink(level, tag ? tag : "", message);
    else
        foundation::ConsoleLog_Write(message);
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
    // A LogV already past its copy may still call the old sink after this returns.
    std::lock_guard<std::mutex> guard(sinkMutex);
    currentSink = std::move(sink);
}
