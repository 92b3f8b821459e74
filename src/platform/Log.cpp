/*
 * Filters lines by level, keeps them in a bounded history and passes them to the sinks. LogCapture
 * is built on such a sink: it registers in its constructor and removes itself by id in its
 * destructor, so the Log must outlive it.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/KeepLatest.h"

namespace pl {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

int Log::AddSink(Sink sink) {
    sinks_.emplace_back(nextSink_, std::move(sink));
    // Ids count up and are not reused after a removal, so a stale id cannot remove a newer sink.
    return nextSink_++;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void Log::Write(LogLevel level, std::string_view text) {
    // A line below the minimum level reaches neither the history nor the sinks, whereas enabled_
    // affects only stderr.
    if (level < minLevel_) return;
    const LogLine line{level, std::string(text)};
    if (echo_ && enabled_) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.text.c_str());
    if (history_.size() == kHistoryLines) history_.pop_front();
    history_.push_back(line);
    // Copy: a sink may remove itself while being called.
    const auto sinks = sinks_;
    // A sink added during this loop first sees the next line.
    for (const auto& s : sinks) s.second(line);
}

LogCapture::LogCapture(Log& log, Since since) : log_(log) {
    if (since == Since::Start) lines_.assign(log.History().begin(), log.History().end());
    KeepLatest(lines_, kMaxRecorded);
    id_ = log_.AddSink([this](const LogLine& l) {
        lines_.push_back(l);
        // At 1025 lines this drops 1 + 256 = 257 and leaves 768, so the next drop is 257 lines
        // away.
        KeepLatest(lines_, kMaxRecorded);
    });
}

LogCapture::~LogCapture() { log_.RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

}  // namespace pl
