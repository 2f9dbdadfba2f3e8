/*
 * Formats diagnostic messages and passes them to one destination: the sink if one is set,
 * otherwise standard error. The variadic functions forward to their va_list versions, which format
 * the text and end in ConsoleLog_Write, where the destination is picked. Debug messages first have
 * to pass ConsoleLog_WantsDebug, so a suppressed one costs no formatting. Access to currentSink is
 * guarded by sinkMutex.
 */
#include "foundation/ConsoleLog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace foundation {
namespace {

std::mutex sinkMutex;
ConsoleLogSink currentSink;

std::string Prefix();

} // namespace

std::string FormatStringV(const char* format, va_list arguments)
{
    if (!format)
        return std::string();
    // Measuring uses up an argument list, so it works on a copy and leaves the original for the
    // second call. "%d" with 42 measures 2, and the buffer gets 3 bytes, one for the NUL.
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

namespace {

std::string Prefix()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // Keeps the part within the current second: 1700000000007 % 1000 gives 7, which the format
    // below pads to 007.
    long milliseconds = static_cast<long>(duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char prefix[128];
    std::snprintf(prefix, sizeof prefix, "%s.%03ld penolith[%ld] ", stamp, milliseconds, static_cast<long>(getpid()));
    return prefix;
}

void WriteLine(const std::string& message)
{
    // One write call, so lines from several threads never interleave.
    std::string line = Prefix() + message;
    if (line.empty() || line.back() != '\n')
        line.push_back('\n');
    size_t written = 0;
    // write may take only part of the line, so the loop goes on from where it stopped; an error
    // drops the rest.
    while (written < line.size()) {
        ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

} // namespace

void ConsoleLog_Write(const std::string& message)
{
    // The sink is copied under the lock and called after it, so it may itself call
    // ConsoleLog_SetSink without a deadlock. A message already under way can therefore still reach
    // the old sink after a change.
    ConsoleLogSink sink;
    {
        std::lock_guard<std::mutex> guard(sinkMutex);
        sink = currentSink;
    }
    if (sink)
        sink(message);
    else
        WriteLine(message);
}

void ConsoleLogV(const char* format, va_list arguments)
{
    if (format)
        ConsoleLog_Write(FormatStringV(format, arguments));
}

void ConsoleLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ConsoleLogV(format, arguments);
    va_end(arguments);
}

bool ConsoleLog_WantsDebug()
{
    static const bool verbose = [] {
        const char* setting = std::getenv("PENOLITH_LOG");
        return setting && std::strcmp(setting, "debug") == 0;
    }();
    if (verbose)
        return true;
    std::lock_guard<std::mutex> guard(sinkMutex);
    return static_cast<bool>(currentSink);
}

void ConsoleDebugLogV(const char* format, va_list arguments)
{
    if (format && ConsoleLog_WantsDebug())
        ConsoleLog_Write(FormatStringV(format, arguments));
}

void ConsoleDebugLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ConsoleDebugLogV(format, arguments);
    va_end(arguments);
}

void ConsoleLog_SetSink(ConsoleLogSink sink)
{
    std::lock_guard<std::mutex> guard(sinkMutex);
    currentSink = std::move(sink);
}

} // namespace foundation
