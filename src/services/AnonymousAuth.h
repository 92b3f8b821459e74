#pragma once
// The player's anonymous account, signed in as soon as the component wakes in its scene;
// it does not wait for the other services. `userID` stays empty until the sign-in
// succeeds, and for the whole run if it fails: the remote level correction and the
// feedback mail read it and must cope with an empty one.
//
//   scene.CreateObject("AnonymousAuth").AddComponent<AnonymousAuth>(AnonymousAuthDef{.signIn = local});
//   AnonymousAuth::userID();   // "" until signed in
//
// The sign-in's answer must reach the component on the main thread (the backend's
// contract); one that arrives after the component is gone is dropped.
#include <memory>
#include <string>

#include "platform/Component.h"

namespace pl {

class AnonymousSignIn;
struct AnonymousSignInResult;

struct AnonymousAuthDef {
    // Null: LocalAnonymousSignIn over the scene's preference store.
    std::shared_ptr<AnonymousSignIn> signIn;
};

class AnonymousAuth : public Component {
public:
    AnonymousAuth();
    explicit AnonymousAuth(AnonymousAuthDef def);
    ~AnonymousAuth() override;

    // The account identifier of the current scene's player; empty until signed in.
    static const std::string& userID();

protected:
    void Awake() override;

private:
    void OnSignedIn(const AnonymousSignInResult& result);

    AnonymousAuthDef def_;
};

}  // namespace pl
