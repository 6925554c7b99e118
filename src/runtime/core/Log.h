#pragma once
// One place where the runtime and the game write their log lines (stderr by
// default; tests may capture them).
#include <functional>
#include <string>

namespace rt {

using LogSink = std::function<void(const std::string&)>;

void logLine(const std::string& line);
// Replaces the sink; returns the previous one. An empty sink restores stderr.
LogSink setLogSink(LogSink sink);

}  // namespace rt
