/*
 * Maps names to pictures that are either added ready-made or drawn from a recipe on first use. The
 * constructor only registers the stock recipes; Find generates a sprite when it is first asked for
 * and keeps it in the entry. Get builds on Find and substitutes the placeholder for unknown names,
 * so it suits drawing code, while Find lets a caller detect a missing name.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/engine/Log.h"

namespace fo {
namespace {

// A built-in name with its recipe. Rows that give no fourth recipe value leave that field at its
// default.
struct StockPicture {
    const char* name;
    SpriteRecipe recipe;
};

// Sizes are those of the usual stock UI pictures; shapes are white so images tint them.
const StockPicture kStock[] = {
    {"UISprite", {SpriteShape::RoundedRect, 64, 64, 0.25f}},
    {"Button", {SpriteShape::RoundedRect, 64, 64, 0.25f}},
    {"Background", {SpriteShape::RoundedRect, 64, 64, 0.15f}},
    {"Panel", {SpriteShape::RoundedRect, 64, 64, 0.15f}},
    {"InputFieldBackground", {SpriteShape::RoundedRect, 64, 64, 0.1f}},
    {"Knob", {SpriteShape::Circle, 32, 32}},
    {"Circle", {SpriteShape::Circle, 64, 64}},
    {"RoundButton", {SpriteShape::Circle, 64, 64}},
    {"Ring", {SpriteShape::Ring, 64, 64}},
    {"White", {SpriteShape::Rect, 8, 8}},
    {"Square", {SpriteShape::Rect, 8, 8}},
    {"Checkmark", {SpriteShape::Check, 64, 64}},
    {"DropdownArrow", {SpriteShape::Triangle, 32, 32}},
    {"Arrow", {SpriteShape::Arrow, 64, 64}},
    {"Star", {SpriteShape::Star, 64, 64}},
    {"Cross", {SpriteShape::Cross, 64, 64}},
    {"Close", {SpriteShape::Cross, 64, 64}},
    {"Diamond", {SpriteShape::Diamond, 64, 64}},
};

}  // namespace

SpriteAtlas::SpriteAtlas() : placeholder_(GeneratePlaceholder("Placeholder")) {
    for (const auto& stock : kStock) {
        Define(stock.name, stock.recipe);
    }
}

void SpriteAtlas::Define(std::string name, const SpriteRecipe& recipe) {
    // Replaces an entry of the same name along with any sprite already generated for it, so the
    // next Find draws the new recipe. Images that hold the old sprite keep it.
    sprites_[std::move(name)] = Entry{recipe, nullptr};
}

void SpriteAtlas::Add(SpritePtr sprite) {
    if (!sprite) {
        Log::Error("SpriteAtlas::Add got no sprite; nothing added");
        return;
    }
    // Copied out beforehand, because the assignment below evaluates its right side first and
    // sprite would already be empty when the key is needed.
    std::string name = sprite->name();
    sprites_[std::move(name)] = Entry{{}, std::move(sprite)};
}

bool SpriteAtlas::Has(std::string_view name) const {
    return sprites_.find(name) != sprites_.end();
}

SpritePtr SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        return nullptr;
    }
    const Entry& entry = it->second;
    // Generated once and then shared, so later calls return the same sprite; an added sprite never
    // reaches its empty recipe.
    if (!entry.sprite) {
        entry.sprite = GenerateSprite(it->first, entry.recipe);
    }
    return entry.sprite;
}

SpritePtr SpriteAtlas::Get(std::string_view name) {
    if (SpritePtr found = Find(name)) {
        return found;
    }
    // insert reports true only for a new name, so each missing name is logged once however often
    // it is asked for.
    if (warned_.insert(std::string(name)).second) {
        Log::Warningf("sprite \"{}\" is not in the atlas; showing the placeholder", name);
    }
    return placeholder_;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : sprites_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace fo
