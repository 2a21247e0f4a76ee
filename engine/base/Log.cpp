/*
 * Sends each log line through Write, which counts errors and then passes the line to the installed
 * sink or, without one, to stderr.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {
#ifdef NDEBUG
bool g_verbose = false;
#else
bool g_verbose = true;
#endif
Log::Sink g_sink;
int g_errors = 0;
}  // namespace

void Log::Info(const std::string& line) { Write(LogLevel::Info, line); }
void Log::Warning(const std::string& line) { Write(LogLevel::Warning, line); }
void Log::Error(const std::string& line) { Write(LogLevel::Error, line); }
void Log::SetVerbose(bool on) { g_verbose = on; }
bool Log::Verbose() { return g_verbose; }
void Log::SetSink(Sink sink) { g_sink = std::move(sink); }
int Log::ErrorCount() { return g_errors; }
void Log::ResetErrorCount() { g_errors = 0; }

void Log::Write(LogLevel level, const std::string& line) {
    // Counted before the sink is tried, so captured errors raise the count too.
    if (level == LogLevel::Error) ++g_errors;
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    // Reached only without a sink, so a capture receives info lines even when verbose is off.
    if (level == LogLevel::Info && !g_verbose) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

LogCapture::LogCapture() {
    Log::SetSink([this](LogLevel level, const std::string& line) {
        lines.push_back(line);
        levels.push_back(level);
    });
}
// The sink holds this object's address and must go before it does. No earlier sink is put back, so
// captures should not overlap.
LogCapture::~LogCapture() { Log::SetSink(nullptr); }
bool LogCapture::contains(const std::string& needle) const { return count(needle) > 0; }
int LogCapture::count(const std::string& needle) const {
    int n = 0;
    // Counts matching lines, not occurrences; an empty needle matches every line.
    for (const auto& l : lines) n += l.find(needle) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace engine
