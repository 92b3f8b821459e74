/*
 * Passes links and the background request on to whatever the scene or start-up has supplied,
 * logging when nothing is there to take them, and builds the store address from the configured
 * values.
 */
#include "services/AppEnvironment.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/UrlOpener.h"

namespace pl {

// Needs a current scene, which supplies both the log and the opener.
bool AppEnvironment::OpenUrl(const std::string& url) {
    Scene& scene = *Scene::Current();
    Log& log = scene.GetLog();
    UrlOpener* opener = scene.Urls();
    if (!opener) {
        log.Info("no link handler in this build: " + url);
        return false;
    }
    if (!opener->Open(url)) {
        log.Warning("the link was not opened: " + url);
        return false;
    }
    return true;
}

std::string AppEnvironment::StoreUrl() const {
    return "https://" + def_.storeHost + "/store/apps/details?id=" + EscapeQueryValue(def_.packageId);
}

void AppEnvironment::MoveTaskToBack() {
    if (moveTaskToBack_) {
        moveTaskToBack_();
        return;
    }
    Scene::Current()->GetLog().Info("no background hook in this build: the app stays in front");
}

std::string AppEnvironment::EscapeQueryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Bytes are read as unsigned so that those above 127 index kHex correctly: "é" is C3 A9 in
    // UTF-8 and gives "%C3%A9". A literal '+' becomes "%2B", so it cannot be mistaken for a space.
    for (unsigned char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '*';
        if (kept) {
            out += char(c);
        } else if (c == ' ') {
            out += "%20";
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace pl
