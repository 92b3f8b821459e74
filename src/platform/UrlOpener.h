#pragma once
// Hands a link (a web page, a mail draft) to whatever the system opens such links with.
// Opening is fire-and-forget: the caller learns only whether the hand-over was attempted,
// never whether an app took the link.
#include <string>

namespace pl {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the link was refused before it reached the system (see IsSafeUrl).
    virtual bool Open(const std::string& url) = 0;

    // Only absolute https: and mailto: links without spaces or control characters go out.
    // Anything else would be read by the system's handler as a file name or, with a
    // leading '-', as one of its own options.
    static bool IsSafeUrl(const std::string& url);
};

}  // namespace pl
