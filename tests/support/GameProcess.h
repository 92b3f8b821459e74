#pragma once
// The real game binary as a child process, driven through its headless script on pipes:
// one command line in, one answer line out. Reading waits on the game's output, never on
// a timer. The caller ignores SIGPIPE when it may write to a game it killed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/Driver.h"

namespace pl::test {

// The game as a child process on pipes, driven line by line.
class GameProcess {
public:
    // `beforeExec` runs in the child before the game starts (limits, another user); a
    // false answer ends the child with status 126.
    explicit GameProcess(const std::filesystem::path& profileDir, std::function<bool()> beforeExec = {}) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            close(in[1]);
            close(out[0]);
            if (beforeExec && !beforeExec()) _exit(126);
            execl(PL_GAME_EXE, PL_GAME_EXE, "--headless", "--script", "-", "--seed", "7", "--assets", PL_ASSET_DIR,
                  "--profile-dir", profileDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~GameProcess() {
        if (to_) fclose(to_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (from_) fclose(from_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Send(const std::string& line) {
        if (!to_) return false;
        return std::fputs((line + "\n").c_str(), to_) >= 0 && std::fflush(to_) == 0;
    }
    // The next answer; nullopt when the game is gone.
    std::optional<Driver::Json> Answer() {
        if (!from_) return std::nullopt;
        std::string line;
        for (int c; (c = std::fgetc(from_)) != EOF;) {
            if (c == '\n') return Driver::Json::parse(line, nullptr, false);
            line.push_back(char(c));
        }
        return std::nullopt;
    }
    void Kill() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Closes the game's input (as the end of a script does) and waits for it to end;
    // the exit status, or -1.
    int Finish() {
        if (to_) fclose(to_);
        to_ = nullptr;
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

}  // namespace pl::test
