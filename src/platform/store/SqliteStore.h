#pragma once
// The game's persistent store: "prefs.db" (SQLite) in the data dir. Reads come from a cache
// loaded at open; every Set is committed to disk before it returns, so nothing is lost when
// the process dies. The store holds the data dir's instance lock for its whole life.

#include "platform/store/InstanceLock.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteHandles.h"
#include "platform/store/StoreCache.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace fo {

class SqliteStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    struct OpenResult {
        std::unique_ptr<SqliteStore> store;
        std::string error;  // set when store is null
    };

    // The data dir must exist (PrepareDataDir). A damaged file is moved aside and the store
    // starts empty; open fails only when the dir is locked by another instance or unusable.
    static OpenResult Open(const std::filesystem::path& dataDir);

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    ~SqliteStore() override = default;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    bool HasKey(std::string_view key) const override;
    std::vector<StoreEntry> Entries() const override;
    void Clear() override;

    const std::filesystem::path& FilePath() const { return file_; }

private:
    SqliteStore(InstanceLock lock, std::filesystem::path file, SqliteDb db, SqliteStatement upsert,
                SqliteStatement deleteAll, StoreCache cache);

    void WriteThrough(std::string_view key, StoreValue value);
    bool Persist(std::string_view key, const StoreValue& value);
    // False while a save first opened on a full disk still cannot be set up.
    bool WritesReady();
    // Retries the keys whose last write did not reach the disk, with their current values.
    void SaveMissedWrites();

    // Declaration order is teardown order in reverse: statements before the connection,
    // the lock last.
    InstanceLock lock_;
    std::filesystem::path file_;
    SqliteDb db_;
    SqliteStatement upsert_;
    SqliteStatement deleteAll_;
    StoreCache cache_;
    std::set<std::string, std::less<>> unsaved_;  // written this run, not on disk yet
};

}  // namespace fo
