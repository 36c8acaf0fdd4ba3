#pragma once
// The game's persistent store: "prefs.db" (SQLite) in the data dir. Reads come from a cache
// loaded at open; every Set outside a transaction is committed to disk before it returns, and
// a transaction's writes are committed together in one BEGIN..COMMIT (one sync of the journal)
// when it ends, so nothing is lost when the process dies and no action is left half-saved. The
// store holds the data dir's instance lock for its whole life.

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

    void Commit() override;
    void WriteThrough(std::string_view key, StoreValue value);
    // Writes every unsaved key with its current value between BEGIN and COMMIT.
    bool PersistUnsaved();
    bool Persist(std::string_view key, const StoreValue& value);
    bool Exec(const char* sql);
    // False while a save first opened on a full disk still cannot be set up.
    bool WritesReady();

    // Declaration order is teardown order in reverse: statements before the connection,
    // the lock last.
    InstanceLock lock_;
    std::filesystem::path file_;
    SqliteDb db_;
    SqliteStatement upsert_;
    SqliteStatement deleteAll_;
    StoreCache cache_;
    // Written this run and not on disk yet: the open transaction's keys, and the keys of
    // earlier commits that failed, which the next commit carries along.
    std::set<std::string, std::less<>> unsaved_;
    std::size_t failedEarlier_ = 0;  // how many of unsaved_ a failed commit left behind
};

}  // namespace fo
