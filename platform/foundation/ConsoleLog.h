// ConsoleLog: the process's diagnostic console, one line per message.
//
// Each message goes to standard error in a single write, prefixed with the
// local time and the process id ("2026-12-21 15:20:01.123 penolith[4242] ..."),
// and ends with exactly one newline (added when the message has none). The
// application logs through `ConsoleLog`; the engine's own log writes its
// already formatted messages through `ConsoleLog_Write`.
//
// Levels: `ConsoleLog` is for what went wrong or was refused and always
// reaches the console; `ConsoleDebugLog` is the routine trace (events
// queued, values redrawn, gestures begun), which reaches the console only
// when the environment variable PENOLITH_LOG is "debug". Trace messages are
// not even formatted when nothing would show them.
//
// A sink replaces the console (tests capture what was said); it receives
// every message, trace included, without prefix or added newline.
#pragma once

#include "foundation/Export.h"

#include <cstdarg>
#include <functional>
#include <string>

namespace foundation {

FOUNDATION_API void ConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
FOUNDATION_API void ConsoleLogV(const char* format, va_list arguments);
FOUNDATION_API void ConsoleLog_Write(const std::string& message);

FOUNDATION_API void ConsoleDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
FOUNDATION_API void ConsoleDebugLogV(const char* format, va_list arguments);
// True when trace messages go somewhere: a sink is set or PENOLITH_LOG is
// "debug" (read once, at the first call).
FOUNDATION_API bool ConsoleLog_WantsDebug();

// printf-style formatting into a string (empty for a null or failed format).
FOUNDATION_API std::string FormatStringV(const char* format, va_list arguments);

using ConsoleLogSink = std::function<void(const std::string& message)>;
// Null restores standard error.
FOUNDATION_API void ConsoleLog_SetSink(ConsoleLogSink sink);

} // namespace foundation
