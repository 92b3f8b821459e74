/*
 * Appends each record as one line and keeps a running byte count, read from the disk once at
 * construction, to decide when to rotate.
 */
#include "services/AnalyticsFileLog.h"

#include <filesystem>
#include <sstream>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/TextFile.h"

namespace pl {

AnalyticsFileLog::AnalyticsFileLog(AnalyticsFileLogDef def) : def_(std::move(def)) {
    size_ = std::max(0LL, TextFile::Size(def_.path));
}

void AnalyticsFileLog::Write(const Json& record) {
    const std::string line = record.dump() + "\n";
    // An empty file takes a line of any length. With a cap of 1000 and 950 bytes held, a 50-byte
    // line still fits and a 51-byte line rotates.
    if (size_ > 0 && size_ + (long long)line.size() > (long long)def_.maxBytes) {
        std::error_code ec;
        std::filesystem::rename(def_.path, RotatedPath(), ec);
        if (ec && def_.log) def_.log->Warning("analytics log not rotated: " + ec.message());
        size_ = 0;
        // After a failed rename the old file is deleted instead, at the cost of its records, to
        // match the count of 0.
        if (ec) std::filesystem::remove(def_.path, ec);
    }
    std::string error;
    if (!TextFile::Append(def_.path, line, &error)) {
        if (!failed_ && def_.log) def_.log->Warning("analytics log not written: " + error);
        failed_ = true;
        return;
    }
    failed_ = false;
    size_ += (long long)line.size();
}

std::vector<Json> AnalyticsFileLog::ReadRecords(const std::string& path, size_t maxBytes) {
    std::vector<Json> out;
    const auto text = TextFile::Read(path, maxBytes);
    if (!text) return out;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a bad line yields a discarded value, which is not an object.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

}  // namespace pl
