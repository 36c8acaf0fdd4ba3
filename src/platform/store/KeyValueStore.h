#pragma once
// The persistent key-value store the whole game saves through: string keys, each holding
// a 32-bit int or a 32-bit float. Every write is read back at once. It reaches the disk with
// its frame's writes, a few frames later at most (SqliteStore says how many), and everything
// is on disk once Flush returns. The writes of a transaction reach the disk together, all of
// them or (the process killed first) none. One player action (a purchase, a claim, a wheel
// turn, a level's reward and unlock) is one transaction, so a kill can only leave the state
// before it or after it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fo {

enum class StoreValueType { Int, Float };

struct StoreEntry {
    std::string key;
    std::variant<std::int32_t, float> value;
    StoreValueType Type() const {
        return value.index() == 0 ? StoreValueType::Int : StoreValueType::Float;
    }
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // A key stored with the other type reads as the default, with a warning;
    // the stored value is left alone.
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    // Sorted by key; for tools (automation's store-dump), not for game logic.
    virtual std::vector<StoreEntry> Entries() const = 0;
    // Wipes every key. Only the automation driver and tests call this: the game never deletes.
    // Not inside a transaction.
    virtual void Clear() = 0;

    // The frame is over: its writes are handed on to be saved, as one whole. The engine's
    // frame end calls it (StoreFrameHook); code that runs no frames calls Flush.
    virtual void EndFrame() {}
    // Blocks until every write so far is on disk (or refused by it, and logged): before the
    // app goes to the background, on quit, and for tools.
    virtual void Flush() {}

    // Runs `writes` as one transaction (see StoreTransaction).
    void Transaction(const std::function<void()>& writes);
    bool InTransaction() const { return transactionDepth_ > 0; }

protected:
    // The writes since the last commit are one whole that must reach the disk together.
    // Called for each write outside a transaction, and once when the outermost transaction
    // ends. MemoryStore commits at once; SqliteStore lets its frame's batch carry it.
    virtual void Commit() = 0;

private:
    friend class StoreTransaction;
    int transactionDepth_ = 0;
};

// A scope whose writes commit together when it ends. Transactions nest: an inner one (a wallet
// operation inside a purchase) joins the outer one, and only the outermost commits. Reads see
// every write at once, inside or outside. Main thread only, like the store.
class StoreTransaction {
public:
    explicit StoreTransaction(KeyValueStore& store) : store_(store) { ++store_.transactionDepth_; }
    ~StoreTransaction() {
        if (--store_.transactionDepth_ == 0) {
            store_.Commit();
        }
    }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

private:
    KeyValueStore& store_;
};

inline void KeyValueStore::Transaction(const std::function<void()>& writes) {
    StoreTransaction transaction(*this);
    writes();
}

}  // namespace fo
