#pragma once
// The immediate kind of event: Invoke calls every listener at once, in the order they were
// added (a scene control's click actions, kit events the game subscribes to).
// Listeners added or removed during Invoke take effect from the next Invoke.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace fo {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id AddListener(Listener listener) {
        const Id id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(Id id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            if (l.call) {
                l.call(args...);
            }
        }
    }

private:
    struct Entry {
        Id id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    Id nextId_ = 1;
};

}  // namespace fo
