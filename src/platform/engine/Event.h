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
    std::size_t ListenerCount() const {
        return static_cast<std::size_t>(
            std::count_if(table_->entries.begin(), table_->entries.end(),
                          [](const Entry& entry) { return entry.slot->attached; }));
    }

    void Invoke(Args... args) const {
        // Held here, so a listener that destroys this event does not pull the table away.
        const std::shared_ptr<Table> table = table_;
        // Entries only grow while an invoke runs (removals wait for it to end), so walking
        // the ones there at the start by index needs no copy of the list.
        const std::size_t count = table->entries.size();
        const InvokeScope scope(*table);
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = *table->entries[i].slot;
            if (slot.attached && slot.call) {
                slot.call(args...);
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
            for (const auto& entry : entries) {
                if (entry.id == id) {
                    entry.slot->attached = false;
                }
            }
            EraseDetachedUnlessInvoking();
        }
        void Clear() {
            for (const auto& entry : entries) {
                entry.slot->attached = false;
            }
            EraseDetachedUnlessInvoking();
        }
        void EraseDetachedUnlessInvoking() {
            if (invoking == 0) {
                std::erase_if(entries, [](const Entry& entry) { return !entry.slot->attached; });
            }
        }
        std::vector<Entry> CopyEntries() const {
            std::vector<Entry> copied;
            copied.reserve(entries.size());
            for (const auto& entry : entries) {
                if (entry.slot->attached) {
                    copied.push_back({entry.id, std::make_shared<Slot>(Slot{entry.slot->call})});
                }
            }
            return copied;
        }
        std::vector<Entry> entries;
        Id nextId = 1;
        int invoking = 0;  // invokes running on this table, nested ones included
    };
    // Counts an invoke in, and out however it ends, then drops what was removed meanwhile.
    struct InvokeScope {
        explicit InvokeScope(Table& table) : table(table) { ++table.invoking; }
        ~InvokeScope() {
            --table.invoking;
            table.EraseDetachedUnlessInvoking();
        }
        InvokeScope(const InvokeScope&) = delete;
        InvokeScope& operator=(const InvokeScope&) = delete;
        Table& table;
    };
    std::shared_ptr<Table> table_;
};

}  // namespace fo
