/*
 * Serves reads from a live cache and copies it whole at each commit, the copy standing in for a
 * disk. Both setters go through Write, which commits at once unless a transaction is open.
 */
#include "platform/store/MemoryStore.h"

namespace fo {

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, value);
}

void MemoryStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

void MemoryStore::Write(std::string_view key, StoreValue value) {
    cache_.Set(key, value);
    // Setting a key to the value it already holds still counts as a change.
    dirty_ = true;
    if (!InTransaction()) {
        Commit();
    }
}

bool MemoryStore::HasKey(std::string_view key) const {
    return cache_.HasKey(key);
}

std::vector<StoreEntry> MemoryStore::Entries() const {
    return cache_.Entries();
}

void MemoryStore::Clear() {
    cache_.Clear();
    dirty_ = true;
    Commit();
}

void MemoryStore::Commit() {
    // A transaction that wrote nothing is not counted.
    if (!dirty_) {
        return;
    }
    committed_ = cache_;
    dirty_ = false;
    ++commits_;
}

}  // namespace fo
