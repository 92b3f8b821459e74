/*
 * Accepts an address by its form alone: scheme prefix, length and characters, without parsing the
 * host or path.
 */
#include "platform/HttpClient.h"

namespace pl {

bool HttpClient::IsHttpUrl(const std::string& url) {
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!scheme || url.size() > 2048) return false;
    // Unsigned, so bytes from 0x80 up pass instead of comparing as negative where char is signed.
    for (const unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

}  // namespace pl
