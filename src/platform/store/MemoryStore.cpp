/*
 * Forwards each store call to an in-memory StoreCache with no disk write behind it. SqliteStore
 * reads through the same kind of cache, so code tested here meets the same rules for defaults and
 * types.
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
    cache_.Set(key, value);
}

void MemoryStore::SetFloat(std::string_view key, float value) {
    cache_.Set(key, value);
}

bool MemoryStore::HasKey(std::string_view key) const {
    return cache_.HasKey(key);
}

std::vector<StoreEntry> MemoryStore::Entries() const {
    return cache_.Entries();
}

void MemoryStore::Clear() {
    cache_.Clear();
}

}  // namespace fo
