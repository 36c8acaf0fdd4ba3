#pragma once
// The in-memory view of the store that every backend serves reads from. It owns the
// rules shared by all backends: one value type per key, and a read with the other type
// returns the caller's default with a warning instead of converting the stored value.

#include "platform/store/KeyValueStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

using StoreValue = std::variant<std::int32_t, float>;

class StoreCache {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    // Replaces value and type. A type change is allowed (the last write wins) but warned
    // about, since every game key has exactly one type and a change means a caller bug.
    void Set(std::string_view key, StoreValue value);
    bool HasKey(std::string_view key) const;
    std::optional<StoreValue> Get(std::string_view key) const;
    std::vector<StoreEntry> Entries() const;  // sorted by key
    void Clear() { values_.clear(); }
    std::size_t Size() const { return values_.size(); }

private:
    std::map<std::string, StoreValue, std::less<>> values_;
};

const char* ToString(StoreValueType type);

}  // namespace fo
