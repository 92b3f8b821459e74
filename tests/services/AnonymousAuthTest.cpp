/*
 * Checks the sign-in component from its wake-up to the identifier it publishes through the static
 * AnonymousAuth::userID(). Some cases let it make a local account in the fixture's preference
 * store; others hand it a HeldSignIn, which queues the callbacks so that the test picks the moment
 * and the content of the answer. The store outlives a single scene, so a second scene over it
 * plays the part of the next run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "profile/GameData.h"
#include "services/AnonymousAuth.h"
#include "services/AnonymousSignIn.h"
#include "services/LocalAnonymousSignIn.h"

using namespace pl;

namespace {

// A sign-in that answers when the test says so, as a phone's service answers later.
struct HeldSignIn : AnonymousSignIn {
    std::vector<std::function<void(const AnonymousSignInResult&)>> pending;
    void SignInAnonymously(std::function<void(const AnonymousSignInResult&)> done) override {
        pending.push_back(std::move(done));
    }
};

struct AnonymousAuthTest : testing::Test {
    MemoryPreferenceStore store;
    Log log;
    // The scene holds pointers to log and store, so both are declared before it: they exist when
    // it is built and are still there when it is destroyed.
    Scene scene{SceneDef{.log = &log, .store = &store}};

    // Without an argument the component gets a null sign-in and falls back to a local account in
    // the scene's store.
    AnonymousAuth& Start(std::shared_ptr<AnonymousSignIn> signIn = nullptr) {
        return scene.CreateObject("AnonymousAuth").AddComponent<AnonymousAuth>(AnonymousAuthDef{.signIn = std::move(signIn)});
    }
};

}  // namespace

TEST_F(AnonymousAuthTest, TheLocalAccountIsMadeOnceAndKeptWithTheProfile) {
    LogCapture capture(log);
    Start();
    const std::string first = AnonymousAuth::userID();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_EQ(GameData::GetText("anonymousUserId"), first) << "written to the profile";
    EXPECT_TRUE(capture.Contains("User signed in successfully: Anonymous (" + first + ")"));

    // The next run over the same profile is the same account.
    {
        Scene next{SceneDef{.log = &log, .store = &store}};
        EXPECT_EQ(AnonymousAuth::userID(), "") << "signed out until the component wakes";
        next.CreateObject("AnonymousAuth").AddComponent<AnonymousAuth>();
        EXPECT_EQ(AnonymousAuth::userID(), first);
    }
}

TEST_F(AnonymousAuthTest, TwoInstallsAreTwoAccountsWhateverTheGameSeed) {
    MemoryPreferenceStore other;
    LocalAnonymousSignIn a(LocalAnonymousSignInDef{.store = &store});
    LocalAnonymousSignIn b(LocalAnonymousSignInDef{.store = &other});
    std::string idA, idB;
    // The identifiers are read right after the calls, so this relies on the local sign-in
    // answering inside SignInAnonymously. Two stores are needed because one store would hand back
    // the identifier it already keeps.
    a.SignInAnonymously([&](const AnonymousSignInResult& r) { idA = r.userId; });
    b.SignInAnonymously([&](const AnonymousSignInResult& r) { idB = r.userId; });
    EXPECT_FALSE(idA.empty());
    EXPECT_NE(idA, idB);
}

TEST_F(AnonymousAuthTest, ADamagedStoredIdentifierIsReplaced) {
    store.SetString(LocalAnonymousSignIn::kKey, "bad id; drop");
    // The stored text is refused as an identifier, and newId supplies a fixed one so the
    // replacement can be compared exactly. It must also overwrite the stored value, or the next
    // run would get another account.
    LocalAnonymousSignIn signIn(LocalAnonymousSignInDef{.store = &store, .newId = [] { return std::string("fresh-0001"); }});
    std::string id;
    signIn.SignInAnonymously([&](const AnonymousSignInResult& r) { id = r.userId; });
    EXPECT_EQ(id, "fresh-0001");
    EXPECT_EQ(store.GetString(LocalAnonymousSignIn::kKey), "fresh-0001");
}

TEST_F(AnonymousAuthTest, FailuresAreLoggedAndLeaveTheIdentifierEmpty) {
    // The last row reports SignedIn with an empty userId and must still count as a failure: the
    // status alone does not make an account.
    struct Case {
        AnonymousSignInResult result;
        const char* logged;
    } cases[] = {
        {{.status = AnonymousSignInResult::Status::Cancelled}, "Anonymous sign-in was cancelled."},
        {{.status = AnonymousSignInResult::Status::Failed, .error = "offline"}, "Anonymous sign-in failed: offline"},
        {{.status = AnonymousSignInResult::Status::SignedIn, .userId = "", .displayName = "x"},
         "the service gave no account identifier"},
    };
    for (const Case& c : cases) {
        Scene fresh{SceneDef{.log = &log, .store = &store}};
        LogCapture capture(log);
        auto held = std::make_shared<HeldSignIn>();
        fresh.CreateObject("AnonymousAuth").AddComponent<AnonymousAuth>(AnonymousAuthDef{.signIn = held});
        // An assertion that ends the test, since the next step indexes pending[0].
        ASSERT_EQ(held->pending.size(), 1u) << "asked once, at wake-up";
        held->pending[0](c.result);
        EXPECT_EQ(AnonymousAuth::userID(), "") << c.logged;
        EXPECT_TRUE(capture.Contains(c.logged)) << c.logged;
    }
}

TEST_F(AnonymousAuthTest, AnAnswerAfterTheComponentIsGoneIsDropped) {
    auto held = std::make_shared<HeldSignIn>();
    AnonymousAuth& auth = Start(held);
    scene.Destroy(auth.gameObject());
    // The tick gives the scene a frame to finish the removal, after which auth must not be used.
    // The held callback outlives the component, so answering it must neither touch the component
    // nor publish late-user-1.
    scene.Tick(0.01f);
    held->pending.at(0)({.status = AnonymousSignInResult::Status::SignedIn, .userId = "late-user-1"});
    EXPECT_EQ(AnonymousAuth::userID(), "");
}
