#pragma once
// The item a shortage is about. Its flag in the store ("Coins", "Gernades", "Health") tells
// the short-of-funds panel which picture to show and what a watched video grants.

#include <optional>
#include <string_view>

enum class ShortItem { Coins, Grenades, Health };

// The item's flag key, which is also the purpose a rewarded video is asked for with.
const char* FlagKey(ShortItem item);
std::optional<ShortItem> ShortItemFromFlag(std::string_view key);
