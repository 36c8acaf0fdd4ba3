#pragma once
// The shop's tunables, read before any scene is built:
//   weapons.json  the weapon list (weapon n at index n - 1): name, price, starting lock and
//                 the shooter kit's stats. Each name must be the kit's weapon n, so the weapon
//                 bought in the shop is the weapon carried in the level.
//   shop.json     item store prices (equal to the wallet's charge per item), the amounts of
//                 its buy controls, and what one rewarded video grants per item.
// The first fault is returned naming the file and field; nothing of a faulty load is used.
//
// It is also the kit's weapon stats source: the level's player carries these weapons.

#include "core/ContentRange.h"
#include "platform/fpskit/weapons/WeaponStatsSource.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The range of every number and list in weapons.json and shop.json: prices a player can earn,
// stats a shooter plays with (seconds, units, shots per second, degrees).
inline constexpr ContentField kShopRanges[] = {
    {"weapons", {1, 64}, ContentBound::Entries},
    {"price", {0, 1000000}},
    {"fireRate", {0.01, 100}},
    {"magazine", {1, 1000}},
    {"reserve", {0, 10000}},
    {"damage", {0, 10000}},
    {"range", {0.1, 2000}},
    // Automatic fire opens up only this close; at most the weapon's range (checked apart).
    {"effectiveRange", {1, 2000}},
    {"spread", {0, 90}},
    {"pellets", {1, 32}},
    {"reload", {0, 30}},
    {"grenadePrice", {0, 1000000}},
    {"healthBoxPrice", {0, 1000000}},
    {"buyAmounts", {1, 1000}},
    {"buyAmounts", {1, 16}, ContentBound::Entries},
    {"rewardedCoins", {1, 1000000}},
    {"rewardedGrenades", {1, 100}},
    {"rewardedHealthBoxes", {1, 100}},
    // A weapon's model, in metres and degrees from its grip; colours 0 to 255.
    {"muzzle", {-2, 2}},
    {"parts", {1, 64}, ContentBound::Entries},
    {"colour", {0, 255}},
    {"position", {-2, 2}},
    {"scale", {0.001, 2}},
    {"rotation", {-360, 360}},
};

struct ShopWeapon {
    std::string name;
    float price = 0.0f;
    bool startsLocked = true;
    fo::kit::WeaponSettings stats;
};

struct ItemStoreContent {
    float grenadePrice = 100.0f;
    float healthBoxPrice = 100.0f;
    std::array<int, 3> buyAmounts = {1, 3, 5};
};

// What one rewarded video grants, by the item the player asked for.
struct RewardedGrants {
    float coins = 500.0f;
    int grenades = 2;
    int healthBoxes = 2;
};

struct ShopContent : public fo::kit::WeaponStatsSource {
    static constexpr int kWeaponCount = 11;

    std::vector<ShopWeapon> weapons;  // weapon n at index n - 1
    ItemStoreContent itemStore;
    RewardedGrants rewarded;

    // The kit's standard order with the shop's weapons in slots 1..11.
    std::vector<fo::kit::WeaponSettings> WeaponOrder() const override;
};

struct ShopContentLoad {
    ShopContent content;
    std::optional<std::string> error;
};

// Both documents from `contentDir`.
ShopContentLoad LoadShopContent(const std::filesystem::path& contentDir);
// One document each; `source` names the file in errors.
std::optional<std::string> ParseWeaponList(const nlohmann::json& document, std::string_view source,
                                           ShopContent& out);
std::optional<std::string> ParseItemStore(const nlohmann::json& document, std::string_view source,
                                          ShopContent& out);
