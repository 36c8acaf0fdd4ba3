/*
 * Reads the HUD layout: a placement for each control and indicator, plus the feedback settings.
 * The two name lists serve both as the keys a group may hold and as the keys it must hold, so
 * adding a name makes it required in the document. ParseHudLayout builds the whole layout in a
 * local and moves it out only when nothing failed. Find and FindIndicator then look placements up
 * by those same names.
 */
#include "core/HudLayout.h"

#include "core/ContentReader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

using nlohmann::json;

namespace {

// The arrays behind these namespace-scope lists live as long as the program, which is why
// HudControlNames and HudIndicatorNames can return references to them.
const std::initializer_list<std::string_view> kControlNames = {
    "MoveStick",        "LookPad",          "ShootButton",      "GunFireButton",
    "RemoteFireButton", "ZoomButton",       "SprintButton",     "UseButton",
    "GrenadeButton",    "HealButton",       "NextWeaponButton", "PreviousWeaponButton",
    "PauseButton",      "ObjectivesButton", "AutoFireToggle"};

const std::initializer_list<std::string_view> kIndicatorNames = {
    "HealthBar", "LowHealthWarning", "HitMarker", "DamageDirection", "Radar"};

constexpr std::array<std::pair<std::string_view, fo::Anchor>, 9> kAnchors{{
    {"TopLeft", fo::Anchor::TopLeft},
    {"Top", fo::Anchor::Top},
    {"TopRight", fo::Anchor::TopRight},
    {"Left", fo::Anchor::Left},
    {"Center", fo::Anchor::Center},
    {"Right", fo::Anchor::Right},
    {"BottomLeft", fo::Anchor::BottomLeft},
    {"Bottom", fo::Anchor::Bottom},
    {"BottomRight", fo::Anchor::BottomRight},
}};

// Only the shape is checked here. An element that is no number or is out of range is reported by
// Float under its own path, such as "size[1]".
bool Vec2(ContentReader& r, const json& value, std::string_view path, glm::vec2& out,
          ContentRange range) {
    if (!r.ok()) {
        return false;
    }
    if (!value.is_array() || value.size() != 2) {
        return r.Fail(path, "expected [x, y]");
    }
    return r.Float(value[0], ContentReader::Element(path, 0), out.x, range) &&
           r.Float(value[1], ContentReader::Element(path, 1), out.y, range);
}

// Writes into `out` as it goes, so after false it may hold an anchor without a valid position or
// size.
bool Placement(ContentReader& r, const json& value, const std::string& path, HudPlacement& out) {
    if (!r.Object(value, path, {"anchor", "position", "size"})) {
        return false;
    }
    std::string anchor;
    const json* anchorField = r.Field(value, path, "anchor");
    if (!anchorField || !r.Text(*anchorField, ContentReader::Member(path, "anchor"), anchor)) {
        return false;
    }
    const auto parsed = ParseAnchor(anchor);
    if (!parsed) {
        // The anchor text becomes a JSON value for Quote, so the message shows it in quotation
        // marks and cut to kMaxQuoted.
        return r.Fail(
            ContentReader::Member(path, "anchor"),
            "unknown anchor " + ContentReader::Quote(anchor) + " (TopLeft .. BottomRight)");
    }
    out.anchor = *parsed;
    // Both fields are fetched before either is read, so a missing size is reported ahead of a bad
    // number in position.
    const json* position = r.Field(value, path, "position");
    const json* size = r.Field(value, path, "size");
    if (!position || !size ||
        !Vec2(r, *position, ContentReader::Member(path, "position"), out.position,
              RangeOf(kHudRanges, "position")) ||
        !Vec2(r, *size, ContentReader::Member(path, "size"), out.size,
              RangeOf(kHudRanges, "size"))) {
        return false;
    }
    // Demands more than a range with inclusive bounds can express: a width or height of exactly 0
    // is refused.
    if (!(out.size.x > 0.0f && out.size.y > 0.0f)) {
        return r.Fail(ContentReader::Member(path, "size"), "must be positive");
    }
    return true;
}

}  // namespace

// Returns null for an unknown name. Otherwise the pointer leads into the map, so it is valid only
// while this layout lives and keeps that entry.
const HudPlacement* HudLayout::Find(std::string_view name) const {
    auto it = controls.find(name);
    return it == controls.end() ? nullptr : &it->second;
}

const HudPlacement* HudLayout::FindIndicator(std::string_view name) const {
    auto it = indicators.find(name);
    return it == indicators.end() ? nullptr : &it->second;
}

const std::initializer_list<std::string_view>& HudControlNames() {
    return kControlNames;
}

const std::initializer_list<std::string_view>& HudIndicatorNames() {
    return kIndicatorNames;
}

// The match is exact, including case: "TopLeft" is found, "topleft" gives nullopt.
std::optional<fo::Anchor> ParseAnchor(std::string_view name) {
    for (const auto& [text, anchor] : kAnchors) {
        if (text == name) {
            return anchor;
        }
    }
    return std::nullopt;
}

namespace {

// Every placement of the object `key`, which must name exactly `names`.
bool Placements(ContentReader& r, const json& document, std::string_view key,
                const std::initializer_list<std::string_view>& names,
                std::map<std::string, HudPlacement, std::less<>>& out) {
    const json* group = r.Field(document, "", key);
    if (!group || !r.Object(*group, key, names)) {
        return false;
    }
    // Object has already refused extra keys, and walking `names` rather than the group makes each
    // absent one a fault. Together they enforce the exact set.
    for (std::string_view name : names) {
        const std::string path = ContentReader::Member(key, name);
        const json* entry = r.Field(*group, key, name);
        HudPlacement placement;
        if (!entry || !Placement(r, *entry, path, placement)) {
            return false;
        }
        // On a later fault the entries added so far stay in `out`, which is harmless as the caller
        // fills a local layout and drops it.
        out.emplace(std::string(name), placement);
    }
    return true;
}

}  // namespace

std::optional<std::string> ParseHudLayout(const json& document, std::string_view source,
                                          HudLayout& out) {
    ContentReader r(source);
    HudLayout layout;
    // The || chain stops at the first failing group, and error() then holds its fault.
    if (!r.Object(document, "", {"controls", "indicators", "feedback"}) ||
        !Placements(r, document, "controls", kControlNames, layout.controls) ||
        !Placements(r, document, "indicators", kIndicatorNames, layout.indicators)) {
        return r.error();
    }
    const json* feedback = r.Field(document, "", "feedback");
    if (!feedback || !ReadHudFeedbackSettings(r, *feedback, "feedback", layout.feedback)) {
        return r.error();
    }
    out = std::move(layout);
    return std::nullopt;
}

HudLayoutLoad LoadHudLayout(const std::filesystem::path& file) {
    HudLayoutLoad load;
    json document;
    if ((load.error = ContentReader::ReadFile(file, document))) {
        return load;
    }
    // file.string() heads the message, so a fault names the file as well as the field.
    if (auto error = ParseHudLayout(document, file.string(), load.layout)) {
        load.error = std::move(error);
        load.layout = {};
    }
    return load;
}
