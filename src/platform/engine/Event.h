#pragma once
// The immediate kind of event: Invoke calls every listener at once, in the order they were
// added (a scene control's click actions, kit events the game subscribes to).
// Listeners added during Invoke take effect from the next Invoke; a listener removed during
// Invoke is not called again, not even later in that Invoke, so an object that goes while an
// event runs is never called.
//
// A component that listens to an object which may outlive it (a panel on the ad manager)
// holds a Subscription: dropping it removes the listener, and it stays harmless when the
// event went first. Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fo {

namespace event_detail {

// What a subscription needs of an event without knowing its arguments.
class ListenerTable {
public:
    using Id = std::uint64_t;
    virtual ~ListenerTable() = default;
    virtual void Remove(Id id) = 0;
};

}  // namespace event_detail

// Owns one listener of one event. Move-only; removing the listener twice, or after the
// event is gone, does nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<event_detail::ListenerTable> table,
                 event_detail::ListenerTable::Id id)
        : table_(std::move(table)), id_(id) {}
    ~Subscription() { Reset(); }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            table_ = std::move(other.table_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }

    // Removes the listener now.
    void Reset() {
        if (auto table = table_.lock()) {
            table->Remove(id_);
        }
        table_.reset();
        id_ = 0;
    }
    // Whether the listener is still attached to a living event.
    bool Active() const { return id_ != 0 && !table_.expired(); }

private:
    std::weak_ptr<event_detail::ListenerTable> table_;
    event_detail::ListenerTable::Id id_ = 0;
};

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = event_detail::ListenerTable::Id;

    Event() : table_(std::make_shared<Table>()) {}
    // A copy has the same listeners, managed apart: subscriptions stay with the original.
    Event(const Event& other) : table_(std::make_shared<Table>(other.table_->CopyEntries())) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            table_ = std::make_shared<Table>(other.table_->CopyEntries());
        }
        return *this;
    }
    // A move takes the listeners and their subscriptions along.
    Event(Event&& other) noexcept
        : table_(std::exchange(other.table_, std::make_shared<Table>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            table_ = std::exchange(other.table_, std::make_shared<Table>());
        }
        return *this;
    }
    ~Event() = default;

    Id AddListener(Listener listener) { return table_->Add(std::move(listener)); }
    // The listener lives as long as the returned subscription (or this event, if shorter).
    Subscription Subscribe(Listener listener) {
        const Id id = table_->Add(std::move(listener));
        return Subscription(std::weak_ptr<event_detail::ListenerTable>(table_), id);
    }
    void RemoveListener(Id id) { table_->Remove(id); }
    void RemoveAllListeners() { table_->Clear(); }
    std::size_t ListenerCount() const { return table_->entries.size(); }

    void Invoke(Args... args) const {
        // Held here, so a listener that destroys this event does not pull the table away.
        const std::shared_ptr<Table> table = table_;
        const auto snapshot = table->entries;
        for (const auto& entry : snapshot) {
            if (entry.slot->attached && entry.slot->call) {
                entry.slot->call(args...);
            }
        }
    }

private:
    struct Slot {
        Listener call;
        bool attached = true;
    };
    struct Entry {
        Id id;
        std::shared_ptr<Slot> slot;
    };
    struct Table final : event_detail::ListenerTable {
        Table() = default;
        explicit Table(std::vector<Entry> copied) : entries(std::move(copied)) {
            for (const auto& entry : entries) {
                nextId = std::max(nextId, entry.id + 1);
            }
        }
        Id Add(Listener listener) {
            const Id id = nextId++;
            entries.push_back({id, std::make_shared<Slot>(Slot{std::move(listener)})});
            return id;
        }
        void Remove(Id id) override {
            std::erase_if(entries, [id](const Entry& entry) {
                if (entry.id != id) {
                    return false;
                }
                entry.slot->attached = false;
                return true;
            });
        }
        void Clear() {
            for (const auto& entry : entries) {
                entry.slot->attached = false;
            }
            entries.clear();
        }
        std::vector<Entry> CopyEntries() const {
            std::vector<Entry> copied;
            copied.reserve(entries.size());
            for (const auto& entry : entries) {
                copied.push_back({entry.id, std::make_shared<Slot>(Slot{entry.slot->call})});
            }
            return copied;
        }
        std::vector<Entry> entries;
        Id nextId = 1;
    };
    std::shared_ptr<Table> table_;
};

}  // namespace fo
