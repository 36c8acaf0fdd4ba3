#pragma once
// The persistent key-value store the whole game saves through: string keys, each holding
// a 32-bit int or a 32-bit float. Every write is persisted before it returns.

#include <cstdint>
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
    virtual void Clear() = 0;
};

}  // namespace fo
