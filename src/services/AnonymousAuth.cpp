/*
 * Awake starts the sign-in and OnSignedIn takes its answer; only a success with an identifier
 * reaches the account, which belongs to the current scene and not to the component. A backend that
 * answers at once therefore fills in userID before Awake returns.
 */
#include "services/AnonymousAuth.h"

#include "platform/Assert.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "services/LocalAnonymousSignIn.h"

namespace pl {

namespace {

// Class-level in the design; kept in the scene so a fresh scene starts signed out.
struct AnonymousAccount {
    std::string userID;
};

AnonymousAccount& Account() {
    Scene* scene = Scene::Current();
    PL_ASSERT(scene != nullptr && "No current scene: the anonymous account lives in the scene.");
    return scene->PlainSingleton<AnonymousAccount>();
}

}  // namespace

AnonymousAuth::AnonymousAuth() : AnonymousAuth(AnonymousAuthDef{}) {}

AnonymousAuth::AnonymousAuth(AnonymousAuthDef def) : def_(std::move(def)) {}

AnonymousAuth::~AnonymousAuth() = default;

// The reference points into the current scene's account, so copy the text if it must outlive that
// scene.
const std::string& AnonymousAuth::userID() { return Account().userID; }

void AnonymousAuth::Awake() {
    // Chosen here and not in the constructor because the default backend needs the scene's store.
    if (!def_.signIn) def_.signIn = std::make_shared<LocalAnonymousSignIn>(LocalAnonymousSignInDef{.store = scene().Store()});
    // The callback holds a Ref and not a bare this, since the answer may come after the component
    // is gone; Get() then gives null and nothing is touched.
    Ref<AnonymousAuth> self(this);
    def_.signIn->SignInAnonymously([self](const AnonymousSignInResult& result) {
        if (AnonymousAuth* auth = self.Get()) auth->OnSignedIn(result);
    });
}

// Every path but the last returns before the account is written, so a failed attempt leaves userID
// as it was.
void AnonymousAuth::OnSignedIn(const AnonymousSignInResult& result) {
    Log& log = scene().GetLog();
    switch (result.status) {
        case AnonymousSignInResult::Status::Cancelled:
            log.Error("Anonymous sign-in was cancelled.");
            return;
        case AnonymousSignInResult::Status::Failed:
            log.Error("Anonymous sign-in failed: " + result.error);
            return;
        case AnonymousSignInResult::Status::SignedIn:
            break;
    }
    // An empty identifier would match a correction aimed at nobody in particular.
    if (result.userId.empty()) {
        log.Error("Anonymous sign-in failed: the service gave no account identifier");
        return;
    }
    Account().userID = result.userId;
    log.Info("User signed in successfully: " + result.displayName + " (" + result.userId + ")");
}

}  // namespace pl
