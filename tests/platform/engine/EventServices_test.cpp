// Immediate events and the service locator.

#include "platform/engine/Event.h"
#include "platform/engine/Services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fo {
namespace {

TEST(EventTest, ListenersRunInTheOrderAdded) {
    Event<int> clicked;
    std::vector<std::string> calls;
    clicked.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    // The id returned by AddListener is what RemoveListener needs later.
    const auto b = clicked.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    clicked.Invoke(1);
    clicked.RemoveListener(b);
    clicked.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
    clicked.RemoveAllListeners();
    EXPECT_EQ(clicked.ListenerCount(), 0u);
}

TEST(EventTest, ChangesDuringInvokeTakeEffectNextTime) {
    Event<> event;
    int added = 0;
    int self = 0;
    // Declared before the listener and captured by reference, because the id is known only once
    // AddListener has returned.
    Event<>::Id selfId = 0;
    selfId = event.AddListener([&] {
        ++self;
        event.RemoveListener(selfId);
        event.AddListener([&] { ++added; });
    });
    // The listener removes itself and adds another. The new one waits, so this call gives self 1
    // and added 0; the next gives self 1 and added 1.
    event.Invoke();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 0);
    event.Invoke();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 1);
}

struct AudioService {
    int volume = 3;
};
struct StoreService {};

TEST(ServicesTest, ProvidedServicesAreFoundByTypeAndCanBeWithdrawn) {
    Services services;
    AudioService audio;
    EXPECT_EQ(services.Get<AudioService>(), nullptr);
    services.Provide(&audio);
    // The locator hands back the caller's own object, so that object must outlive its use as a
    // service.
    EXPECT_EQ(services.Get<AudioService>(), &audio);
    EXPECT_EQ(services.Get<StoreService>(), nullptr);
    // Providing null withdraws the service. The type must be spelled out, as it cannot be deduced
    // from nullptr.
    services.Provide<AudioService>(nullptr);
    EXPECT_EQ(services.Get<AudioService>(), nullptr);
}

}  // namespace
}  // namespace fo
