#pragma once
// A store that lives in memory only: for unit tests of game code. Same read rules and the same
// transactions as the persistent store; nothing outlives the object. It keeps what a restart
// would find (the state as of the last commit) and counts commits, so a test can tell that one
// player action made one commit and that nothing half-done was ever committed.

#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreCache.h"

namespace fo {

class MemoryStore final : public KeyValueStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    bool HasKey(std::string_view key) const override;
    std::vector<StoreEntry> Entries() const override;
    void Clear() override;

    // Commits that changed something since the store was made.
    int Commits() const { return commits_; }
    // The entries as of the last commit: what a restart would load.
    std::vector<StoreEntry> CommittedEntries() const { return committed_.Entries(); }

protected:
    void Commit() override;

private:
    void Write(std::string_view key, StoreValue value);

    StoreCache cache_;
    StoreCache committed_;
    bool dirty_ = false;
    int commits_ = 0;
};

}  // namespace fo
