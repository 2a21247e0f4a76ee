#pragma once
// Diagnostics. Info lines are off unless verbose logging is switched on (a debug
// build or --verbose), warnings and errors always reach stderr. Tests capture
// every line through a sink; no behaviour of the game depends on logging.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);

    static void SetVerbose(bool on);
    static bool Verbose();

    // Every line of every level goes to the capture while one is installed.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void SetSink(Sink sink);
    // Counts errors since the last reset; the harness turns these into a failure.
    static int ErrorCount();
    static void ResetErrorCount();

private:
    static void Write(LogLevel level, const std::string& line);
};

// Installs a capturing sink for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines;
    std::vector<LogLevel> levels;
    bool contains(const std::string& needle) const;
    int count(const std::string& needle) const;
};

}  // namespace engine
