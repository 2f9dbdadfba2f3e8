// Log: the engine's one diagnostic sink.
//
// Writes the formatted message alone to the console log (foundation/ConsoleLog.h,
// which adds the time and process id as the platform log does). The tag
// names the caller ("DRAWING_RENDERER", "SHADER", "LAYER", ...) and is not
// printed; engine messages carry their own trailing newline.
//
// Levels: the engine's messages pass 0 (`LogLevel_Default`): each reports
// something refused, missing or failed, and always reaches the console. The
// routine trace (events queued, tessellation counts) passes
// `LogLevel_Debug` and reaches the console only as the console's own trace
// does (PENOLITH_LOG=debug); when nothing would show it, it is not even
// formatted, so the trace costs nothing under the engine lock. A test may
// divert the sink to capture what the engine says: the sink receives every
// level.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

enum { LogLevel_Default = 0, LogLevel_Debug = 3 };

void Log(int level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
void LogV(int level, const char* tag, const char* format, va_list arguments);

// Replaces the sink (null restores standard error). The sink receives the
// formatted message; it runs on the logging thread, under whatever lock the
// caller holds.
using LogSink = std::function<void(int level, const char* tag, const std::string& message)>;
void Log_SetSink(LogSink sink);
