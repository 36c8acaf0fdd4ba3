/*
 * Checks that the shipped shop content loads and agrees with the kit's weapon order, and that
 * faulty content is refused with an error naming the field. The loading test goes through the real
 * content directory. The refusal tests pass edited or handmade JSON to the parsers, where an empty
 * result means success and a set one holds the message.
 */
#include "shop/ShopContent.h"

#include "core/ContentReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

using nlohmann::json;

// Built from this source file's own path, so the tests do not need to be started from a particular
// directory.
const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path() / "../../content";

json ShippedWeapons() {
    json document;
    // A returned error counts as true, hence EXPECT_FALSE. The ASSERT macros cannot be used here
    // because they need a function returning void.
    EXPECT_FALSE(ContentReader::ReadFile(kContent / "weapons.json", document));
    return document;
}

TEST(ShopContent, TheShippedContentLoadsAndMatchesTheKitOrder) {
    ShopContentLoad load = LoadShopContent(kContent);
    // The error is dereferenced only when the assertion fails, which is when it holds a message.
    ASSERT_FALSE(load.error) << *load.error;
    ASSERT_EQ(load.content.weapons.size(), 11u);
    EXPECT_FALSE(load.content.weapons[0].startsLocked);
    EXPECT_FLOAT_EQ(load.content.itemStore.grenadePrice, 100.0f);
    const auto order = load.content.WeaponOrder();
    const auto standard = fo::kit::StandardWeaponOrder();
    ASSERT_EQ(order.size(), standard.size());
    for (std::size_t n = 0; n < order.size(); ++n) {
        EXPECT_EQ(order[n].name, standard[n].name) << n;
        EXPECT_EQ(order[n].owned, standard[n].owned) << n;
    }
    // The kit order has one weapon ahead of the shop's list, so shop entry n is kit weapon n + 1:
    // entry 2 supplies weapon 3.
    EXPECT_EQ(order[3].pellets, load.content.weapons[2].stats.pellets);
    EXPECT_FLOAT_EQ(order[2].damage, load.content.weapons[1].stats.damage);
}

// One way to break a valid weapon list. The function edits the document in place, and the error is
// a fragment the message must contain, not the full text.
struct BadWeapons {
    const char* name;
    void (*spoil)(json&);
    const char* error;
};

TEST(ShopContent, AFaultyWeaponListIsRefusedNamingTheField) {
    const BadWeapons cases[] = {
        {"swapped order", [](json& d) { std::swap(d["weapons"][1], d["weapons"][2]); },
         "weapons[1].name"},
        {"one missing", [](json& d) { d["weapons"].erase(10); }, "expected 11 weapons"},
        {"unknown field", [](json& d) { d["weapons"][0]["colour"] = "red"; }, "colour"},
        {"negative price", [](json& d) { d["weapons"][3]["price"] = -5; }, "weapons[3].price"},
        {"no pellets", [](json& d) { d["weapons"][2]["pellets"] = 0; }, "weapons[2].pellets"},
        {"wrong kind", [](json& d) { d["weapons"][9]["kind"] = "Gun"; }, "weapons[9].kind"},
        {"effective range past the range", [](json& d) { d["weapons"][3]["effectiveRange"] = 500; },
         "weapons[3].effectiveRange"},
        {"no effective range", [](json& d) { d["weapons"][1].erase("effectiveRange"); },
         "weapons[1].effectiveRange"},
    };
    for (const BadWeapons& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again for each case, so that one fault cannot hide behind the fault of the case
        // before.
        json document = ShippedWeapons();
        c.spoil(document);
        ShopContent content;
        const auto error = ParseWeaponList(document, "weapons.json", content);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        // A refused list must leave nothing behind, even when the entries before the faulty one
        // were valid.
        EXPECT_TRUE(content.weapons.empty());
    }
}

// One document is corrected step by step, so each error has a single cause. A grenade price of 80
// is refused and 100 is accepted; then two buy amounts are refused, while 2, 4 and 6 pass, so the
// amounts are free but their number is not.
TEST(ShopContent, ItemPricesMustBeTheWalletsCharge) {
    json document = {{"grenadePrice", 80},   {"healthBoxPrice", 100}, {"buyAmounts", {1, 3, 5}},
                     {"rewardedCoins", 500}, {"rewardedGrenades", 2}, {"rewardedHealthBoxes", 2}};
    ShopContent content;
    auto error = ParseItemStore(document, "shop.json", content);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("grenadePrice"), std::string::npos) << *error;
    document["grenadePrice"] = 100;
    document["buyAmounts"] = {1, 3};
    error = ParseItemStore(document, "shop.json", content);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("buyAmounts"), std::string::npos) << *error;
    document["buyAmounts"] = {2, 4, 6};
    EXPECT_FALSE(ParseItemStore(document, "shop.json", content));
    EXPECT_EQ(content.itemStore.buyAmounts[2], 6);
}

}  // namespace
