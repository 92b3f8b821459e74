#pragma once
// Engine log. The game switches diagnostic output off at start; tests attach a capture
// sink to read what was logged. One Log is created by whoever creates the scene and is
// shared by the backends, so there is no process-wide logger.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    // Switching the log off silences its output (stderr); captures still receive every
    // line, so tests and the driver see what the game logged while it plays quietly.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    void SetMinLevel(LogLevel level) { minLevel_ = level; }
    // Writes to stderr as well as the sinks while enabled. Off by default.
    void SetEcho(bool echo) { echo_ = echo; }

    int AddSink(Sink sink);
    void RemoveSink(int id);

    void Write(LogLevel level, std::string_view text);

    // The last kHistoryLines lines written, oldest first: a capture made after start-up
    // (the driver's) still shows what opening the profile or building the scene logged.
    static constexpr size_t kHistoryLines = 256;
    const std::deque<LogLine>& History() const { return history_; }
    void Debug(std::string_view t) { Write(LogLevel::Debug, t); }
    void Info(std::string_view t) { Write(LogLevel::Info, t); }
    void Warning(std::string_view t) { Write(LogLevel::Warning, t); }
    void Error(std::string_view t) { Write(LogLevel::Error, t); }

private:
    bool enabled_ = true;
    bool echo_ = false;
    LogLevel minLevel_ = LogLevel::Debug;
    int nextSink_ = 1;
    std::vector<std::pair<int, Sink>> sinks_;
    std::deque<LogLine> history_;
};

// Collects every line written while it lives (the newest kMaxRecorded at most); for tests
// and the driver's "log" dump. Made with Since::Start it begins with the log's history.
class LogCapture {
public:
    enum class Since { Now, Start };
    explicit LogCapture(Log& log, Since since = Since::Now);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    Log& log_;
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace pl
