#pragma once
// The anonymous sign-in of the authentication service: an account that belongs to this
// install and needs nothing from the player. A phone build wraps the platform's sign-in,
// whose answer comes on a background thread; the local one (LocalAnonymousSignIn) answers
// at once. Either way `done` is called exactly once.
#include <functional>
#include <string>

namespace pl {

struct AnonymousSignInResult {
    enum class Status { SignedIn, Cancelled, Failed };
    Status status = Status::Failed;
    // Set when signed in: the account's identifier (never empty) and its display name.
    std::string userId;
    std::string displayName;
    // What went wrong, for the log.
    std::string error;
};

class AnonymousSignIn {
public:
    virtual ~AnonymousSignIn() = default;
    virtual void SignInAnonymously(std::function<void(const AnonymousSignInResult&)> done) = 0;
};

}  // namespace pl
