/*
 * Writes a short text report when the process dies, and hands it over at the next start. Install
 * fixes the path and version in static buffers and hooks the signals and the terminate handler;
 * both hooks end in WriteReport and then let the process die. TakePendingReport reads that file in
 * a later run and moves it aside, and Summary shortens its text for the player.
 */
#include "services/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <sstream>

#include "platform/TextFile.h"

namespace pl {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Everything the handlers touch is fixed at installation: no allocation after a crash.
char gPath[4096];
char gVersion[128];
bool gInstalled = false;
// Same order as kSignals: entry i holds the action that Uninstall gives back to signal i.
struct sigaction gPrevious[std::size(kSignals)];
std::terminate_handler gPreviousTerminate = nullptr;
// A stack of its own, so that a stack overflow can still be reported.
alignas(16) char gAltStack[64 * 1024];

// A write may take only part of the text, so it goes on from where the last one stopped. On an
// error it gives up, since a dying process has nobody to tell.
void WriteAll(int fd, const char* text) {
    size_t n = std::strlen(text);
    while (n > 0) {
        const ssize_t w = ::write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= size_t(w);
    }
}

// Formats by hand because printf is not async-signal-safe. Digits are filled in from the end of
// the buffer: for -120 they go in as 0, 2, 1, then the minus sign, and the text is written from
// there. The do loop runs at least once, so 0 gives "0".
void WriteNumber(int fd, long long v) {
    char buf[32];
    int i = 31;
    buf[i] = '\0';
    const bool negative = v < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose positive value
    // does not fit the signed type.
    unsigned long long u = negative ? 0ULL - (unsigned long long)v : (unsigned long long)v;
    do {
        buf[--i] = char('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (negative) buf[--i] = '-';
    WriteAll(fd, buf + i);
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGFPE: return "SIGFPE (arithmetic fault)";
        case SIGABRT: return "SIGABRT (abort)";
    }
    return "a fatal signal";
}

// Only async-signal-safe calls from here on: open, write, time, backtrace (warmed up at
// installation, so it does not load anything now), close.
void WriteReport(const char* what, const char* detail) {
    // O_TRUNC makes a new report replace one that was never collected.
    const int fd = ::open(gPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    WriteAll(fd, "Pebble Loft closed unexpectedly.\n");
    WriteAll(fd, "what: ");
    WriteAll(fd, what);
    if (detail && *detail) {
        WriteAll(fd, ": ");
        WriteAll(fd, detail);
    }
    WriteAll(fd, "\ntime: ");
    WriteNumber(fd, (long long)::time(nullptr));
    WriteAll(fd, " (seconds since 1970, UTC)\nversion: ");
    WriteAll(fd, gVersion);
    WriteAll(fd, "\nbacktrace:\n");
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, fd);
    ::close(fd);
}

void OnSignal(int sig) {
    WriteReport("signal", SignalName(sig));
    // SA_RESETHAND has put the default back; raising again ends the process as the signal
    // would have (a core dump where the system keeps them).
    ::raise(sig);
}

void OnTerminate() {
    // Stays as it is when terminate was called with no exception in flight, for instance by
    // destroying a thread that is still joinable.
    const char* detail = "no exception";
    // Declared outside the try block because detail points into it until the report is written.
    std::string message;
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            message = ex.what();
        } catch (...) {
            message = "an exception that is not a std::exception";
        }
        detail = message.c_str();
    }
    WriteReport("uncaught exception", detail);
    // The abort that follows must not overwrite the report with its own.
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

bool CrashReporter::Install(const std::string& dataDir, const std::string& appVersion) {
    if (dataDir.empty()) return false;
    const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    // The terminating zero counts: with 4096 bytes, a path of 4095 characters fits and one of 4096
    // is refused, leaving any earlier path in place.
    if (path.size() + 1 > sizeof gPath) return false;
    std::memcpy(gPath, path.c_str(), path.size() + 1);
    // A longer version is cut to 127 characters, leaving room for the zero.
    const std::string version = appVersion.substr(0, sizeof gVersion - 1);
    std::memcpy(gVersion, version.c_str(), version.size() + 1);
    // Must come after the copies, so that a second call can change path and version, and before
    // the hooks: hooking twice would save OnSignal as the previous action, and Uninstall would
    // then restore it.
    if (gInstalled) return true;

    void* warm[4];
    ::backtrace(warm, 4);
    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof gAltStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
    gPreviousTerminate = std::set_terminate(&OnTerminate);
    gInstalled = true;
    return true;
}

bool CrashReporter::Installed() { return gInstalled; }

void CrashReporter::Uninstall() {
    if (!gInstalled) return;
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    std::set_terminate(gPreviousTerminate);
    gInstalled = false;
}

std::optional<CrashReport> CrashReporter::TakePendingReport(const std::string& dataDir) {
    if (dataDir.empty()) return std::nullopt;
    const std::filesystem::path dir(dataDir);
    const std::string pending = (dir / kFileName).string();
    const auto text = TextFile::Read(pending, 256 * 1024);
    if (!text) return std::nullopt;
    const std::string shown = (dir / kShownFileName).string();
    std::error_code ec;
    std::filesystem::rename(pending, shown, ec);
    if (ec) std::filesystem::remove(pending, ec);
    return CrashReport{*text, ec ? std::string() : shown};
}

// Takes the "what: " line and the "time: " line and stops there. "what: signal: SIGBUS (bus
// error)" and "time: 0 (...)" give "signal: SIGBUS (bus error), 1970-01-01 00:00 UTC". Text with
// neither line gives an empty string.
std::string CrashReporter::Summary(const std::string& report) {
    std::istringstream in(report);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind("what: ", 0) == 0) out = line.substr(6);
        if (line.rfind("time: ", 0) == 0) {
            // atoll stops at the first character that is not a digit, so the note after the number
            // does no harm.
            const long long seconds = std::atoll(line.c_str() + 6);
            char buf[64];
            const std::time_t t = std::time_t(seconds);
            std::tm utc{};
            gmtime_r(&t, &utc);
            std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", &utc);
            out += out.empty() ? buf : std::string(", ") + buf;
            break;
        }
    }
    return out;
}

}  // namespace pl
