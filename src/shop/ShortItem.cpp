/*
 * Turns an item into its saved flag key, and a key back into its item by comparing it with each
 * item's key, so both directions share one mapping.
 */
#include "shop/ShortItem.h"

#include "core/SavedKeys.h"

const char* FlagKey(ShortItem item) {
    switch (item) {
        case ShortItem::Coins:
            return SavedKeys::kCoins;
        case ShortItem::Grenades:
            return SavedKeys::kGernades;
        case ShortItem::Health:
            return SavedKeys::kHealth;
    }
    // Reached only by a value outside the enum.
    return SavedKeys::kCoins;
}

std::optional<ShortItem> ShortItemFromFlag(std::string_view key) {
    for (ShortItem item : {ShortItem::Coins, ShortItem::Grenades, ShortItem::Health}) {
        if (key == FlagKey(item)) {
            return item;
        }
    }
    return std::nullopt;
}
