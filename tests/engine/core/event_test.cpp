/*
 * Covers an event's handlers: call order, arguments, edits made while a raise is running, and the
 * ways a handler goes away. A handler is tied to a key address, to a Subscription or to a scene
 * object. It leaves through Remove, when the Subscription ends, or when the object is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Event;

TEST(EventTest, HandlersRunInOrderWithArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    // Only the addresses of a and b matter: they are the keys by which Remove finds a handler.
    int a = 0, b = 0;
    event.Add(&a, [&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.Add(&b, [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Raise(1, "x");
    event.Remove(&a);
    event.Raise(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
    EXPECT_EQ(event.HandlerCount(), 1);
}

TEST(EventTest, ChangesDuringARaise) {
    Event<> event;
    std::vector<std::string> calls;
    int self = 0, later = 0, added = 0;
    event.Add(&self, [&] {
        calls.push_back("self");
        event.Remove(&self);   // removes itself while running
        event.Remove(&later);  // and a handler not yet called
        // Captures the outer calls by reference, since this handler first runs in the second
        // raise, after the one that added it has been removed.
        event.Add(&added, [&] { calls.push_back("added"); });
    });
    event.Add(&later, [&] { calls.push_back("later"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"})) << "removed: not called; added: not yet";
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(EventTest, NestedRaiseAndSubscriptionLifetime) {
    Event<int> event;
    std::vector<int> seen;
    {
        engine::Subscription sub = event.Subscribe([&](int n) {
            seen.push_back(n);
            if (n > 0) event.Raise(n - 1);
        });
        event.Raise(2);
    }
    event.Raise(9);
    // Raise(2) records 2 and raises 1, which raises 0, where the recursion stops. The 9 is missing
    // because sub ended with its block and took the handler along.
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));

    engine::Subscription outlives;
    {
        Event<> shortLived;
        outlives = shortLived.Subscribe([] {});
    }
    outlives.Reset();  // the event is gone: harmless
}

TEST(EventTest, HandlerOfADestroyedObjectIsSkipped) {
    TestWorld tw;
    Event<> event;
    int calls = 0;
    engine::SceneObject& owner = tw.Scene().CreateObject("Owner");
    event.Add(owner, [&] { ++calls; });
    event.Raise();
    engine::DestroyNow(owner);
    event.Raise();
    EXPECT_EQ(calls, 1);
    // Nobody called Remove: the owner's destruction alone is enough for the event to report no
    // handlers.
    EXPECT_FALSE(event.HasHandlers());
}

}  // namespace
}  // namespace sniper::testing
