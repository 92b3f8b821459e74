#include "platform/sdl/XdgUrlOpener.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace pl {

bool XdgUrlOpener::Open(const std::string& url) {
    if (!IsSafeUrl(url)) {
        log_.Warning("refused to open a link that is not a plain https: or mailto: address");
        return false;
    }
    // Everything exec needs is prepared before fork: between fork and exec only
    // async-signal-safe calls are allowed, and the game may run other threads.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};

    const pid_t middle = fork();
    if (middle < 0) {
        log_.Warning(std::string("cannot start the link handler: ") + std::strerror(errno));
        return false;
    }
    if (middle == 0) {
        const pid_t handler = fork();
        if (handler == 0) {
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(handler < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log_.Warning("cannot start the link handler");
        return false;
    }
    return true;
}

}  // namespace pl
