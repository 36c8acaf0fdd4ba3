/*
 * Reads the weapon list and the item store's settings from JSON, checks them, and lays the weapons
 * over the kit's standard order. LoadShopContent reads the two files in turn and hands each
 * document to its parser, which works on local values and changes the caller's content only when
 * the whole document is accepted. The small readers return false on failure, and the ContentReader
 * they share holds the error text that the parser returns at the end. Limits for numbers and list
 * lengths come from kShopRanges by key.
 */
#include "shop/ShopContent.h"

#include "core/ContentReader.h"
#include "core/Wallet.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using fo::kit::WeaponKind;
using nlohmann::json;

// The match is exact and case-sensitive. An unknown name gives no value, which ReadStats turns
// into an error at the kind field.
std::optional<WeaponKind> ParseKind(std::string_view name) {
    if (name == "Gun") {
        return WeaponKind::Gun;
    }
    if (name == "RocketLauncher") {
        return WeaponKind::RocketLauncher;
    }
    if (name == "RemoteDetonator") {
        return WeaponKind::RemoteDetonator;
    }
    return std::nullopt;
}

// A key without an entry in kShopRanges gets the range 0 to 0 rather than no limit, so a new field
// needs its entry there before useful values can pass.
ContentRange Range(std::string_view key) {
    const ContentRange* range = FindRange(kShopRanges, key);
    return range ? *range : ContentRange{0, 0};
}

// `value` within the range of `key`.
bool Bounded(ContentReader& reader, const json& value, std::string_view path, std::string_view key,
             float& out) {
    return reader.Float(value, path, out, Range(key));
}

bool Bounded(ContentReader& reader, const json& value, std::string_view path, std::string_view key,
             int& out) {
    return reader.Int(value, path, out, Range(key));
}

// Reads `key` of `object` with `read(value, path)`.
template <typename Read>
bool FieldOf(ContentReader& reader, const json& object, std::string_view path, const char* key,
             Read&& read) {
    // The result is false both when the field is absent and when read refuses the value, so calls
    // can be chained with && and stop at the first failure. read gets the member's full path for
    // its error text.
    const json* value = reader.Field(object, path, key);
    return value && read(*value, ContentReader::Member(path, key));
}

// Fills stats field by field and may leave it half filled on failure; the caller then drops the
// whole weapon. The name is not set here: WeaponOrder copies it in from the shop's entry.
bool ReadStats(ContentReader& reader, const json& item, std::string_view path,
               fo::kit::WeaponSettings& stats) {
    std::string kind;
    if (!FieldOf(reader, item, path, "kind",
                 [&](const json& v, const std::string& at) { return reader.Text(v, at, kind); })) {
        return false;
    }
    const std::optional<WeaponKind> parsed = ParseKind(kind);
    if (!parsed) {
        return reader.Fail(ContentReader::Member(path, "kind"),
                           "expected Gun, RocketLauncher or RemoteDetonator");
    }
    stats.kind = *parsed;
    // The type of out picks the float or the int form of Bounded, and key serves both as the JSON
    // member and as the name of its range.
    auto number = [&](const char* key, auto& out) {
        return FieldOf(reader, item, path, key, [&](const json& v, const std::string& at) {
            return Bounded(reader, v, at, key, out);
        });
    };
    const bool read =
        FieldOf(reader, item, path, "automatic",
                [&](const json& v, const std::string& at) {
                    return reader.Bool(v, at, stats.automatic);
                }) &&
        number("fireRate", stats.fireRate) && number("magazine", stats.magazineSize) &&
        number("reserve", stats.reserveAmmo) && number("damage", stats.damage) &&
        number("range", stats.range) && number("effectiveRange", stats.effectiveRange) &&
        number("spread", stats.spread) && number("pellets", stats.pellets) &&
        number("reload", stats.reloadTime);
    // Compared only after a complete read, when both values come from the file. An effective range
    // equal to the range passes.
    if (read && stats.effectiveRange > stats.range) {
        return reader.Fail(ContentReader::Member(path, "effectiveRange"),
                           fmt::format("expected at most the range {}, found {}", stats.range,
                                       stats.effectiveRange));
    }
    // Derived, not read from the file: a reserve of 90 gives a maximum of 270.
    stats.maxReserveAmmo = stats.reserveAmmo * 3;
    // A weapon with a single pellet keeps the clip its settings already had.
    if (stats.pellets > 1) {
        stats.fireClip = "ShotgunBlast";
    }
    return read;
}

// Compares against the engine's own shape names, so the accepted spellings follow fo::ToString. A
// shape must be in this list to be accepted.
std::optional<fo::PrimitiveType> ParseShape(std::string_view name) {
    for (fo::PrimitiveType type : {fo::PrimitiveType::Cube, fo::PrimitiveType::Sphere,
                                   fo::PrimitiveType::Capsule, fo::PrimitiveType::Cylinder}) {
        if (name == fo::ToString(type)) {
            return type;
        }
    }
    return std::nullopt;
}

bool ReadPart(ContentReader& reader, const json& item, const std::string& at, fo::ModelPart& part) {
    if (!reader.Object(item, at, {"shape", "colour", "position", "scale", "rotation"})) {
        return false;
    }
    std::string shape;
    glm::vec3 colour{0.0f};
    auto vec3 = [&](const char* key, glm::vec3& out) {
        return FieldOf(reader, item, at, key, [&](const json& v, const std::string& p) {
            return reader.Vec3(v, p, out, Range(key));
        });
    };
    if (!FieldOf(reader, item, at, "shape",
                 [&](const json& v, const std::string& p) { return reader.Text(v, p, shape); })) {
        return false;
    }
    const std::optional<fo::PrimitiveType> type = ParseShape(shape);
    if (!type) {
        return reader.Fail(ContentReader::Member(at, "shape"),
                           "expected Cube, Sphere, Capsule or Cylinder");
    }
    part.shape = *type;
    if (!vec3("colour", colour) || !vec3("position", part.position) || !vec3("scale", part.scale) ||
        !vec3("rotation", part.rotation)) {
        return false;
    }
    // The file gives colour channels on a scale to 255, so 51 becomes 0.2. No alpha is read, and
    // the part is fully opaque.
    part.color = fo::Color{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f};
    return true;
}

// "model": {"muzzle": [x, y, z], "parts": [...]}, from the grip.
bool ReadModel(ContentReader& reader, const json& item, std::string_view path,
               fo::kit::WeaponSettings& stats) {
    const std::string at = ContentReader::Member(path, "model");
    const json* model = reader.Field(item, path, "model");
    if (!model || !reader.Object(*model, at, {"muzzle", "parts"})) {
        return false;
    }
    const json* muzzle = reader.Field(*model, at, "muzzle");
    if (!muzzle ||
        !reader.Vec3(*muzzle, ContentReader::Member(at, "muzzle"), stats.muzzle, Range("muzzle"))) {
        return false;
    }
    const json* parts = reader.Field(*model, at, "parts");
    if (!parts) {
        return false;
    }
    // Empties the list first so that the file's parts replace any the settings began with instead
    // of adding to them.
    stats.model.clear();
    reader.List(*parts, ContentReader::Member(at, "parts"), EntriesOf(kShopRanges, "parts"),
                [&](const json& part, const std::string& p) {
                    fo::ModelPart read;
                    if (!ReadPart(reader, part, p, read)) {
                        return false;
                    }
                    stats.model.push_back(read);
                    return true;
                });
    // Tested only while no error is recorded, so a bad first part is reported as itself and not as
    // an empty list.
    if (reader.ok() && stats.model.empty()) {
        return reader.Fail(ContentReader::Member(at, "parts"), "expected at least one part");
    }
    return reader.ok();
}

}  // namespace

// Lays the shop's weapons over the kit's order, shifted by one: weapons[0] replaces order[1], and
// order[0] stays as the kit has it. The second loop bound ignores weapons beyond the kit's last
// entry. With no weapons loaded, the standard order comes back unchanged.
std::vector<fo::kit::WeaponSettings> ShopContent::WeaponOrder() const {
    std::vector<fo::kit::WeaponSettings> order = fo::kit::StandardWeaponOrder();
    for (std::size_t i = 0; i < weapons.size() && i + 1 < order.size(); ++i) {
        fo::kit::WeaponSettings stats = weapons[i].stats;
        stats.name = weapons[i].name;
        // Ownership comes from the saved keys at level start; the content only configures.
        stats.owned = order[i + 1].owned;
        order[i + 1] = std::move(stats);
    }
    return order;
}

// Collects the weapons in a local list and moves it to out only at the end, so an error leaves out
// as it was. The result is the error text, or nothing on success.
std::optional<std::string> ParseWeaponList(const json& document, std::string_view source,
                                           ShopContent& out) {
    ContentReader reader(source);
    std::vector<ShopWeapon> weapons;
    const std::vector<fo::kit::WeaponSettings> kitOrder = fo::kit::StandardWeaponOrder();
    if (reader.Object(document, "", {"weapons"})) {
        if (const json* list = reader.Field(document, "", "weapons")) {
            reader.List(
                *list, "weapons", EntriesOf(kShopRanges, "weapons"),
                [&](const json& item, const std::string& at) {
                    if (!reader.Object(item, at,
                                       {"name", "price", "locked", "kind", "automatic", "fireRate",
                                        "magazine", "reserve", "damage", "range", "effectiveRange",
                                        "spread", "pellets", "reload", "model"})) {
                        return false;
                    }
                    ShopWeapon weapon;
                    const bool read =
                        FieldOf(reader, item, at, "name",
                                [&](const json& v, const std::string& p) {
                                    return reader.Text(v, p, weapon.name);
                                }) &&
                        FieldOf(reader, item, at, "price",
                                [&](const json& v, const std::string& p) {
                                    return Bounded(reader, v, p, "price", weapon.price);
                                }) &&
                        FieldOf(reader, item, at, "locked",
                                [&](const json& v, const std::string& p) {
                                    return reader.Bool(v, p, weapon.startsLocked);
                                }) &&
                        ReadStats(reader, item, at, weapon.stats) &&
                        ReadModel(reader, item, at, weapon.stats);
                    if (!read) {
                        return false;
                    }
                    // Weapon n of the shop is entry n of the kit's order: the same gun in both.
                    const std::size_t slot = weapons.size() + 1;
                    // At the first item the list is still empty, so slot is 1 and the kit's entry
                    // 0 is never compared. The size test keeps the lookup inside the kit's list; a
                    // weapon past its end is left to the count check below.
                    if (slot < kitOrder.size() && kitOrder[slot].name != weapon.name) {
                        return reader.Fail(
                            ContentReader::Member(at, "name"),
                            fmt::format("weapon {} must be the kit's \"{}\", not {}", slot,
                                        kitOrder[slot].name, ContentReader::Quote(weapon.name)));
                    }
                    if (slot < kitOrder.size() && kitOrder[slot].kind != weapon.stats.kind) {
                        return reader.Fail(ContentReader::Member(at, "kind"),
                                           "must be the kind of the kit's weapon of this number");
                    }
                    weapons.push_back(std::move(weapon));
                    return true;
                });
        }
    }
    // WeaponOrder would take a shorter list and leave the kit's settings in the gaps, so the exact
    // count is enforced here. An earlier error is kept instead.
    if (reader.ok() && weapons.size() != ShopContent::kWeaponCount) {
        reader.Fail("weapons", fmt::format("expected {} weapons, found {}",
                                           ShopContent::kWeaponCount, weapons.size()));
    }
    if (!reader.ok()) {
        return reader.error();
    }
    out.weapons = std::move(weapons);
    return std::nullopt;
}

std::optional<std::string> ParseItemStore(const json& document, std::string_view source,
                                          ShopContent& out) {
    ContentReader reader(source);
    // Works on a copy, so values read before an error do not reach out.
    ShopContent read = out;
    // After the range check the price must equal the wallet's charge exactly, so the file can
    // confirm the price but not change it.
    auto price = [&](const char* key, float& value) {
        if (!FieldOf(reader, document, "", key, [&](const json& v, const std::string& at) {
                return Bounded(reader, v, at, key, value);
            })) {
            return false;
        }
        // The wallet charges its own price; a different one would show one and take another.
        if (value != Wallet::kItemPrice) {
            return reader.Fail(
                key, fmt::format("must be {}, the wallet's charge per item", Wallet::kItemPrice));
        }
        return true;
    };
    if (reader.Object(document, "",
                      {"grenadePrice", "healthBoxPrice", "buyAmounts", "rewardedCoins",
                       "rewardedGrenades", "rewardedHealthBoxes"}) &&
        price("grenadePrice", read.itemStore.grenadePrice) &&
        price("healthBoxPrice", read.itemStore.healthBoxPrice)) {
        std::vector<int> amounts;
        FieldOf(reader, document, "", "buyAmounts", [&](const json& v, const std::string& at) {
            return reader.List(v, at, EntriesOf(kShopRanges, "buyAmounts"),
                               [&](const json& item, const std::string& p) {
                                   int amount = 0;
                                   if (!Bounded(reader, item, p, "buyAmounts", amount)) {
                                       return false;
                                   }
                                   amounts.push_back(amount);
                                   return true;
                               });
        });
        // The count has to match before the copy because there is one slot per buy control. Four
        // amounts record an error here, and the ok() test in the loop then copies none.
        if (reader.ok() && amounts.size() != read.itemStore.buyAmounts.size()) {
            reader.Fail("buyAmounts", "expected 3 amounts, one per buy control");
        }
        for (std::size_t i = 0; reader.ok() && i < amounts.size(); ++i) {
            read.itemStore.buyAmounts[i] = amounts[i];
        }
        auto grant = [&](const char* key, auto& value) {
            return FieldOf(reader, document, "", key, [&](const json& v, const std::string& at) {
                return Bounded(reader, v, at, key, value);
            });
        };
        (void)(reader.ok() && grant("rewardedCoins", read.rewarded.coins) &&
               grant("rewardedGrenades", read.rewarded.grenades) &&
               grant("rewardedHealthBoxes", read.rewarded.healthBoxes));
    }
    if (!reader.ok()) {
        return reader.error();
    }
    // Just these two parts are handed over; the weapons already in out stay untouched.
    out.itemStore = read.itemStore;
    out.rewarded = read.rewarded;
    return std::nullopt;
}

ShopContentLoad LoadShopContent(const std::filesystem::path& contentDir) {
    ShopContentLoad load;
    const std::filesystem::path weaponsFile = contentDir / "weapons.json";
    const std::filesystem::path shopFile = contentDir / "shop.json";
    json weapons;
    json shop;
    // Each assignment counts as true when it holds an error, so the chain stops at the first
    // failure and the later steps do not run. The content then goes back to its defaults, even if
    // the weapons had been read, so a caller does not get weapons from the file beside an unread
    // item store. When all four steps succeed, error is left empty.
    if ((load.error = ContentReader::ReadFile(weaponsFile, weapons)) ||
        (load.error = ParseWeaponList(weapons, weaponsFile.string(), load.content)) ||
        (load.error = ContentReader::ReadFile(shopFile, shop)) ||
        (load.error = ParseItemStore(shop, shopFile.string(), load.content))) {
        load.content = {};
    }
    return load;
}
