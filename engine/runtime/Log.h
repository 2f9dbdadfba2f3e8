// Log: the engine's one diagnostic sink.
//
// Writes the formatted message alone to the console log (foundation/ConsoleLog.h,
// which adds the time and process id as the platform log does). The
// level and the tag name the caller ("DRAWING_RENDERER", "SHADER", "LAYER",
// ...) but are not printed and nothing is filtered by level; engine messages
// carry their own trailing newline. A test may divert the sink to capture
// what the engine says.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

void Log(int level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
void LogV(int level, const char* tag, const char* format, va_list arguments);

// Replaces the sink (null restores standard error). The sink receives the
// formatted message; it runs on the logging thread, under whatever lock the
// caller holds.
using LogSink = std::function<void(int level, const char* tag, const std::string& message)>;
void Log_SetSink(LogSink sink);
