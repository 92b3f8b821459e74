/*
 * Checks that an event runs its subscribers in the order they subscribed and drops them when their
 * owner object is destroyed, when their handle is given back, or partway through an invoke. Each
 * test builds its own scene, subscribes lambdas that record into a local, then invokes and
 * compares the record.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/UiEvent.h"

using namespace pl;

TEST(UiEvent, SubscriptionEndsWithItsSubscriber) {
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B");
    UiEvent event;
    std::vector<std::string> calls;
    event.Subscribe(a, [&] { calls.push_back("a"); });
    event.Subscribe(b, [&] { calls.push_back("b"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    scene.Destroy(a);
    scene.FlushDestroyed();
    // With the freed slot taken again, a liveness check by slot index alone would find an object
    // and call "a".
    scene.CreateObject("ReusesTheSlot");
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(event.Count(), 1);
}

TEST(UiEvent, UnsubscribeByHandle) {
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    UiEvent event;
    int n = 0;
    const UiSubscription first = event.Subscribe(a, [&] { n += 1; });
    event.Subscribe(a, [&] { n += 10; });
    EXPECT_TRUE(event.Unsubscribe(first));
    EXPECT_FALSE(event.Unsubscribe(first)) << "a second unsubscribe finds nothing";
    event.Invoke();
    EXPECT_EQ(n, 10);
}

TEST(UiEvent, CallbacksMayChangeTheListWhileItRuns) {
    Scene scene;
    GameObject& owner = scene.CreateObject("Owner");
    GameObject& victim = scene.CreateObject("Victim");
    UiEvent event;
    std::vector<std::string> calls;
    // Declared ahead of the subscription because the lambda captures it by reference and reads it
    // only when invoked, after the assignment.
    UiSubscription self;
    self = event.Subscribe(owner, [&] {
        calls.push_back("once");
        event.Unsubscribe(self);
    });
    event.Subscribe(owner, [&] {
        calls.push_back("killer");
        scene.Destroy(victim);
        event.Subscribe(owner, [&] { calls.push_back("late"); });
    });
    event.Subscribe(victim, [&] { calls.push_back("victim"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "killer"}));
    calls.clear();
    event.Invoke();
    // The killer adds another "late" in this run too, but it has to wait, so only the first one
    // shows.
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "late"}));
}
