#pragma once
// Writes on their way to the disk: the values set since the last hand-over, by key, and
// whether the store was cleared before them. Changes merge in order (a later value wins, a
// later clear drops what came before it), so a merge of whole batches holds the state after
// all of them, never part of one.

#include "platform/store/StoreCache.h"

#include <functional>
#include <map>
#include <string>

namespace fo {

struct StoreChanges {
    bool clearFirst = false;
    std::map<std::string, StoreValue, std::less<>> values;

    bool Empty() const { return !clearFirst && values.empty(); }
    // These changes followed by `later`.
    void Append(StoreChanges later);
};

}  // namespace fo
