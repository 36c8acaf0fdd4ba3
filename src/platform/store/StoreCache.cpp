/*
 * Answers typed reads from a sorted map in which each key holds either an int or a float, the
 * active variant alternative being the key's type. Both getters look up, check the type, then
 * return the value or the caller's default. Nothing here touches the disk or takes a lock, so
 * persistence and synchronization are up to the caller.
 */
#include "platform/store/StoreCache.h"

#include "platform/engine/Log.h"

namespace fo {
namespace {

// Relies on int32 being the first alternative of StoreValue; reordering the variant would swap the
// types named in the warnings.
StoreValueType TypeOf(const StoreValue& value) {
    return value.index() == 0 ? StoreValueType::Int : StoreValueType::Float;
}

void WarnWrongType(std::string_view key, StoreValueType stored, StoreValueType asked,
                   std::string_view defaultText) {
    Log::Warningf("Store key \"{}\" is stored as {} but was read as {}; returning the default {}",
                  key, ToString(stored), ToString(asked), defaultText);
}

}  // namespace

const char* ToString(StoreValueType type) {
    return type == StoreValueType::Int ? "int" : "float";
}

std::int32_t StoreCache::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    if (const auto* value = std::get_if<std::int32_t>(&it->second)) {
        return *value;
    }
    // With only two alternatives, not an int means float. A key holding 1.5 read with default 3
    // warns and returns 3; the entry stays 1.5.
    WarnWrongType(key, StoreValueType::Float, StoreValueType::Int, fmt::format("{}", defaultValue));
    return defaultValue;
}

float StoreCache::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    if (const auto* value = std::get_if<float>(&it->second)) {
        return *value;
    }
    WarnWrongType(key, StoreValueType::Int, StoreValueType::Float, fmt::format("{}", defaultValue));
    return defaultValue;
}

void StoreCache::Set(std::string_view key, StoreValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The key is copied into a string only on insertion; lookups compare the view directly.
        values_.emplace(std::string(key), value);
        return;
    }
    // Must run before the assignment, which overwrites the old type.
    if (TypeOf(it->second) != TypeOf(value)) {
        Log::Warningf("Store key \"{}\" changes type from {} to {}", key,
                      ToString(TypeOf(it->second)), ToString(TypeOf(value)));
    }
    it->second = value;
}

bool StoreCache::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<StoreValue> StoreCache::Get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<StoreValue>(it->second);
}

std::vector<StoreEntry> StoreCache::Entries() const {
    std::vector<StoreEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        entries.push_back(StoreEntry{key, value});
    }
    return entries;
}

}  // namespace fo
