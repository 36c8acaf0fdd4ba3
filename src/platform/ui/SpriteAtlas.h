#pragma once
// The named pictures of the game's content atlas. Until art exists every picture is
// generated from a recipe (SpriteGenerator.h); real art replaces a name with Add. A new
// atlas already holds the toolkit's stock pictures: "UISprite" and "Button" (rounded
// buttons), "Background", "Panel" and "InputFieldBackground" (rounded panels), "Knob",
// "Circle" and "RoundButton" (discs), "Ring", "White" and "Square" (opaque), "Checkmark",
// "DropdownArrow", "Arrow", "Star", "Cross", "Close" and "Diamond".

#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteGenerator.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

class SpriteAtlas {
public:
    SpriteAtlas();

    // A name already present is replaced. The picture is drawn on first use, then kept.
    void Define(std::string name, const SpriteRecipe& recipe);
    void Add(SpritePtr sprite);

    bool Has(std::string_view name) const;
    // Null for an unknown name, without a word; for callers that handle absence themselves.
    SpritePtr Find(std::string_view name) const;
    // An unknown name logs a warning (once per name) and gives the placeholder picture.
    SpritePtr Get(std::string_view name);
    const SpritePtr& placeholder() const { return placeholder_; }
    std::vector<std::string> Names() const;

private:
    struct Entry {
        SpriteRecipe recipe;
        mutable SpritePtr sprite;  // drawn from the recipe on first use
    };

    std::map<std::string, Entry, std::less<>> sprites_;
    std::set<std::string, std::less<>> warned_;
    SpritePtr placeholder_;
};

}  // namespace fo
