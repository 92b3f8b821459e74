#pragma once
// The local crash reporter. Once installed, a fatal signal (segmentation fault, bus error,
// illegal instruction, arithmetic fault, abort) or an exception nobody caught writes a
// short report to a file beside the profile before the process ends the way it would
// have anyway; the next start finds the report and shows it to the player.
//
//   CrashReporter::Install(dataDir);                     // once per process
//   if (auto report = CrashReporter::TakePendingReport(dataDir)) ...   // at the next start
//
// The handlers are process-wide by nature (a signal has one handler per process); they
// only ever write to the one path fixed at installation, with calls that are safe inside
// a signal handler, and then let the signal take its default course.
#include <optional>
#include <string>

namespace pl {

struct CrashReport {
    std::string text;  // the report as written
    std::string path;  // where it is kept now (the report of the previous crash)
};

class CrashReporter {
public:
    static constexpr const char* kFileName = "crash-report.txt";
    // A report once shown is kept under this name, replacing the one before: there are
    // never more than two report files.
    static constexpr const char* kShownFileName = "crash-report.shown.txt";

    // False when the folder is empty or the path too long to keep. A second call moves
    // the report path.
    static bool Install(const std::string& dataDir, const std::string& appVersion = "");
    static bool Installed();
    // Puts the handlers that were there before back.
    static void Uninstall();

    // The report an earlier run left, moved aside so that it is shown once; null if none.
    static std::optional<CrashReport> TakePendingReport(const std::string& dataDir);
    // The first lines of a report, for the player: what happened and when.
    static std::string Summary(const std::string& report);
};

}  // namespace pl
