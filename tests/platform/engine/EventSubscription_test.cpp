// Scoped listeners: a subscription removes its listener when it goes, whichever of it and
// its event goes first.

#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fo {
namespace {

TEST(EventSubscriptionTest, DroppingTheSubscriptionRemovesTheListener) {
    Event<int> changed;
    std::vector<int> seen;
    {
        // The subscription owns the listener: leaving this block removes it, with no call to
        // RemoveListener.
        Subscription subscription = changed.Subscribe([&](int v) { seen.push_back(v); });
        EXPECT_TRUE(subscription.Active());
        changed.Invoke(1);
        EXPECT_EQ(changed.ListenerCount(), 1u);
    }
    changed.Invoke(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(changed.ListenerCount(), 0u);
}

TEST(EventSubscriptionTest, ResetRemovesOnlyItsOwnListenerAndIsRepeatable) {
    Event<> ping;
    int kept = 0;
    int dropped = 0;
    // Added without a subscription, so this listener stays until it is removed explicitly.
    ping.AddListener([&] { ++kept; });
    Subscription subscription = ping.Subscribe([&] { ++dropped; });
    subscription.Reset();
    // The first Reset emptied the subscription, so this one finds nothing to remove.
    subscription.Reset();
    EXPECT_FALSE(subscription.Active());
    ping.Invoke();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

TEST(EventSubscriptionTest, MovingKeepsOneLiveListener) {
    Event<> ping;
    int calls = 0;
    Subscription first = ping.Subscribe([&] { ++calls; });
    // Ownership passes to the new subscription and the listener stays attached; it is neither
    // removed nor added twice.
    Subscription second = std::move(first);
    EXPECT_FALSE(
        first.Active());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_TRUE(second.Active());
    first.Reset();  // a moved-from subscription owns nothing
    ping.Invoke();
    EXPECT_EQ(calls, 1);

    // Assigning over a live subscription drops the listener it held.
    int otherCalls = 0;
    // The new listener is attached before the assignment drops the old one, so the count ends at
    // 1.
    second = ping.Subscribe([&] { ++otherCalls; });
    ping.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(ping.ListenerCount(), 1u);
}

TEST(EventSubscriptionTest, ASubscriptionThatOutlivesItsEventIsHarmless) {
    // Declared outside the block so that it outlives the event.
    Subscription subscription;
    {
        Event<int> shortLived;
        subscription = shortLived.Subscribe([](int) {});
        EXPECT_TRUE(subscription.Active());
    }
    // The subscription learns that its event has gone without being told by the caller.
    EXPECT_FALSE(subscription.Active());
    subscription.Reset();  // must not touch the gone event
}

// A panel that listens to a longer-lived source, as the game's screens do.
struct Panel {
    // The listener captures this, so a panel must stay at the address where it was built. The test
    // creates it in place with emplace for that reason.
    explicit Panel(Event<int>& source, std::vector<int>& seen)
        : subscription(source.Subscribe([this](int v) { Record(v); })), seen(seen) {}
    void Record(int v) { seen.push_back(v); }
    // Destroying the panel destroys this too, which detaches the listener before it could be
    // called on a dead panel.
    Subscription subscription;
    std::vector<int>& seen;
};

TEST(EventSubscriptionTest, APanelDestroyedByAnEarlierListenerIsNotCalledInThatInvoke) {
    Event<int> source;
    std::vector<int> seen;
    std::optional<Panel> panel;
    // Added before the panel subscribes, so it runs first and destroys the panel in the middle of
    // the invoke.
    source.AddListener([&](int) { panel.reset(); });
    panel.emplace(source, seen);
    // The panel's listener was attached when the invoke began. It must still be skipped, since
    // calling it would use a destroyed object.
    source.Invoke(7);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(source.ListenerCount(), 1u);
}

TEST(EventSubscriptionTest, AListenerMayDestroyTheEventItRunsFrom) {
    auto source = std::make_unique<Event<>>();
    int after = 0;
    // Destroys the event from inside its own Invoke, so Invoke must not depend on the event object
    // once a listener has returned.
    Subscription subscription = source->Subscribe([&] { source.reset(); });
    source->AddListener([&] { ++after; });
    source->Invoke();
    EXPECT_EQ(source, nullptr);
    // Destroying the event does not count as removing its listeners, unlike a Reset or
    // RemoveListener during the invoke.
    EXPECT_EQ(after, 1) << "listeners of the same invoke still run";
    EXPECT_FALSE(subscription.Active());
}

TEST(EventSubscriptionTest, AMovedEventKeepsItsSubscriptionsAndACopyDoesNot) {
    Event<> original;
    int calls = 0;
    Subscription subscription = original.Subscribe([&] { ++calls; });
    // The copy gets a listener of its own that no subscription controls.
    Event<> copy = original;
    Event<> moved = std::move(original);
    // Removes the listener from the event it was moved into, so that event calls nothing while the
    // copy still does.
    subscription.Reset();
    moved.Invoke();
    EXPECT_EQ(calls, 0) << "the subscription followed the move";
    copy.Invoke();
    EXPECT_EQ(calls, 1) << "the copy keeps its own listener";
    EXPECT_EQ(original.ListenerCount(), 0u);  // NOLINT(bugprone-use-after-move)
}

// What listeners do to their own event while it runs: each row changes the listener list from
// inside the first listener and says which listeners that invoke and the next one call.
struct ChangeDuringInvoke {
    const char* what;
    // Receives the event, the ids of the listeners in the order added, and the call record, which
    // added listeners can write to.
    std::function<void(Event<>&, std::vector<Event<>::Id>&, std::vector<char>&)> change;
    // One letter per call, in order: a, b and c are the starting listeners and d is one added by
    // the change.
    std::string firstInvoke;
    std::string secondInvoke;
    std::size_t listenersAfter;
};

class EventChangedDuringInvoke : public ::testing::TestWithParam<ChangeDuringInvoke> {};

TEST_P(EventChangedDuringInvoke, CallsOnlyWhatWasThereAndStillAttached) {
    const ChangeDuringInvoke& row = GetParam();
    Event<> source;
    std::vector<char> calls;
    std::vector<Event<>::Id> ids;
    // Makes the change happen once. Without it the second invoke would repeat the change, and the
    // row with a nested invoke would call itself without end.
    bool changed = false;
    ids.push_back(source.AddListener([&] {
        calls.push_back('a');
        if (!changed) {
            changed = true;
            row.change(source, ids, calls);
        }
    }));
    ids.push_back(source.AddListener([&] { calls.push_back('b'); }));
    ids.push_back(source.AddListener([&] { calls.push_back('c'); }));
    source.Invoke();
    EXPECT_EQ(std::string(calls.begin(), calls.end()), row.firstInvoke) << row.what;
    // Cleared so that the second string holds the calls of the second invoke alone.
    calls.clear();
    source.Invoke();
    EXPECT_EQ(std::string(calls.begin(), calls.end()), row.secondInvoke) << row.what;
    EXPECT_EQ(source.ListenerCount(), row.listenersAfter) << row.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EventChangedDuringInvoke,
    ::testing::Values(
        ChangeDuringInvoke{"a later listener removed",
                           [](Event<>& e, auto& ids, auto&) { e.RemoveListener(ids[1]); }, "ac",
                           "ac", 2},
        ChangeDuringInvoke{"the running listener removes itself",
                           [](Event<>& e, auto& ids, auto&) { e.RemoveListener(ids[0]); }, "abc",
                           "bc", 2},
        ChangeDuringInvoke{"a listener added waits for the next invoke",
                           [](Event<>& e, auto&, auto& calls) {
                               e.AddListener([&calls] { calls.push_back('d'); });
                           },
                           "abc", "abcd", 4},
        ChangeDuringInvoke{"all removed", [](Event<>& e, auto&, auto&) { e.RemoveAllListeners(); },
                           "a", "", 0},
        ChangeDuringInvoke{"a nested invoke sees the listener added before it",
                           [](Event<>& e, auto& ids, auto& calls) {
                               // The outer invoke calls a, which makes this change. The nested one
                               // then calls a, b and d, as c is removed and d was added before it
                               // began. Back in the outer invoke b runs, c is skipped and d is too
                               // new, giving a + abd + b = aabdb.
                               ids.push_back(e.AddListener([&calls] { calls.push_back('d'); }));
                               e.RemoveListener(ids[2]);
                               e.Invoke();
                           },
                           "aabdb", "abd", 3}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

}  // namespace
}  // namespace fo
