// ConsoleLog: the process's diagnostic console, one line per message.
//
// Each message goes to standard error in a single write, prefixed with the
// local time and the process id ("2026-12-21 15:20:01.123 penolith[4242] ..."),
// and ends with exactly one newline (added when the message has none). The
// application logs through `ConsoleLog`; the engine's own log writes its
// already formatted messages through `ConsoleLog_Write`.
//
// A sink replaces the console (tests capture what was said); it receives the
// message without prefix or added newline.
#pragma once

#include "foundation/Export.h"

#include <cstdarg>
#include <functional>
#include <string>

namespace foundation {

FOUNDATION_API void ConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
FOUNDATION_API void ConsoleLogV(const char* format, va_list arguments);
FOUNDATION_API void ConsoleLog_Write(const std::string& message);

// printf-style formatting into a string (empty for a null or failed format).
FOUNDATION_API std::string FormatStringV(const char* format, va_list arguments);

using ConsoleLogSink = std::function<void(const std::string& message)>;
// Null restores standard error.
FOUNDATION_API void ConsoleLog_SetSink(ConsoleLogSink sink);

} // namespace foundation
