#pragma once
// The device's advertising identifier. A desktop has none, so each install makes one: a
// random version-4 UUID from the system's random device (never the game's seeded source,
// or two installs run with one seed would share it), kept in the profile so it stays for
// as long as the profile does.
//
// Once the player has asked not to be tracked the identifier reads as all zeros, as a
// phone reports it when ad tracking is limited; the lifetime-value lookup refuses that one.
//
//   AdvertisingId::Request([](const std::string& id) { ... });   // next frame, main thread
#include <functional>
#include <string>

namespace pl {

class AdvertisingId {
public:
    static constexpr const char* kKey = "advertisingId";
    static constexpr const char* kLimited = "00000000-0000-0000-0000-000000000000";

    // Delivers the identifier on the main thread at the start of the next frame, as a
    // platform that looks it up in the background would.
    static void Request(std::function<void(const std::string&)> done);
    // The identifier now, made and stored if there is none yet.
    static std::string Current();
    static bool IsUuid(const std::string& text);
    static std::string RandomUuid();
};

}  // namespace pl
