// KitLog: the kit's diagnostics, one line each to standard error (prefixed
// "kit: "), or to a sink a test installs to read them.
#pragma once

#include <functional>
#include <string>

namespace kit {

void KitLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Null restores standard error.
void KitLog_SetSink(std::function<void(const std::string& line)> sink);

} // namespace kit
