#pragma once
// A store that lives in memory only: for unit tests of game code. Same read rules as the
// persistent store; nothing outlives the object.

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

private:
    StoreCache cache_;
};

}  // namespace fo
