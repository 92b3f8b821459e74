/*
 * Reuses the identifier kept in the store, or makes one and keeps it, and calls `done` before
 * SignInAnonymously returns. The same check guards stored and new text, so whatever `newId` gives
 * back is neither kept nor reported unless it passes. LocalLeaderboardService uses the two static
 * helpers for its own player id.
 */
#include "services/LocalAnonymousSignIn.h"

#include <cctype>
#include <random>

#include "platform/PreferenceStore.h"

namespace pl {

bool LocalAnonymousSignIn::IsUsableId(const std::string& id) {
    if (id.size() < 8 || id.size() > 64) return false;
    for (const unsigned char c : id) {
        if (!std::isalnum(c) && c != '-') return false;
    }
    return true;
}

std::string LocalAnonymousSignIn::RandomId() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        // Each draw gives eight digits, lowest four bits first: 0x1234ABCD is appended as
        // "dcba4321".
        uint32_t bits = device();
        for (int i = 0; i < 8; ++i, bits >>= 4) id.push_back(kHex[bits & 0xF]);
    }
    return id;
}

void LocalAnonymousSignIn::SignInAnonymously(std::function<void(const AnonymousSignInResult&)> done) {
    AnonymousSignInResult result;
    if (!def_.store) {
        result.error = "no profile to keep the account in";
    } else {
        std::string id = def_.store->GetString(kKey, "");
        // The empty default fails the length test, so a first run and a damaged entry take the
        // same path.
        if (!IsUsableId(id)) {
            id = def_.newId ? def_.newId() : RandomId();
            if (IsUsableId(id)) def_.store->SetString(kKey, id);
        }
        if (IsUsableId(id)) {
            result.status = AnonymousSignInResult::Status::SignedIn;
            result.userId = id;
            result.displayName = kDisplayName;
        } else {
            result.error = "could not make an account identifier";
        }
    }
    if (done) done(result);
}

}  // namespace pl
