#pragma once
// The desktop build's URL opener: runs `xdg-open <url>` detached from the game. The link is
// passed as one argument through exec, never through a shell, so no character of it can be
// read as a command. The game does not wait for the handler: a short-lived middle process
// starts it and exits at once, so nothing is left behind to reap.
#include "platform/UrlOpener.h"

namespace pl {

class Log;

class XdgUrlOpener final : public UrlOpener {
public:
    explicit XdgUrlOpener(Log& log) : log_(log) {}
    bool Open(const std::string& url) override;

private:
    Log& log_;
};

}  // namespace pl
