#pragma once
// The anonymous account of a build without an authentication service: a random identifier
// made the first time and kept in the profile (the preference store), so it stays the same
// for as long as the profile does and a wiped profile is a new account, as on a phone.
//
// The identifier is 32 lower-case hex digits from the system's random device, never from
// the game's seeded random source: two installs started with the same seed must still be
// two accounts.
#include <functional>
#include <string>

#include "services/AnonymousSignIn.h"

namespace pl {

class PreferenceStore;

struct LocalAnonymousSignInDef {
    // Borrowed; must outlive the sign-in (the app's store does). Null: the sign-in fails.
    PreferenceStore* store = nullptr;
    // Makes a new identifier; null: 128 bits of the system's random device. Tests pass
    // their own.
    std::function<std::string()> newId;
};

class LocalAnonymousSignIn final : public AnonymousSignIn {
public:
    // The profile key that holds the identifier.
    static constexpr const char* kKey = "anonymousUserId";
    static constexpr const char* kDisplayName = "Anonymous";

    explicit LocalAnonymousSignIn(LocalAnonymousSignInDef def) : def_(std::move(def)) {}

    void SignInAnonymously(std::function<void(const AnonymousSignInResult&)> done) override;

    // A stored identifier is used only if it looks like one: 8 to 64 letters, digits or
    // '-'. Anything else (a damaged store) is replaced, since it could match nothing.
    static bool IsUsableId(const std::string& id);
    static std::string RandomId();

private:
    LocalAnonymousSignInDef def_;
};

}  // namespace pl
