#pragma once
// Where the level screen's touch controls sit (content/hud.json): for each control, the
// corner or edge of the screen it is anchored to, its offset from that point and its size,
// in canvas units (1920 wide, y up). Every control the screen has must be listed and nothing
// else; a fault names the file and the field, like the other content files. The same file
// places the play feedback that takes no touches (health bar, radar, hit mark...) under
// "indicators", in the same form, and holds that feedback's tunables under "feedback".

#include "core/HudFeedbackSettings.h"
#include "platform/ui/UiRect.h"

#include "core/ContentRange.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct HudPlacement {
    fo::Anchor anchor = fo::Anchor::Center;
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

struct HudLayout {
    std::map<std::string, HudPlacement, std::less<>> controls;    // by scene object name
    std::map<std::string, HudPlacement, std::less<>> indicators;  // by scene object name
    HudFeedbackSettings feedback;

    // The placement of a control, or null when the layout lacks it.
    const HudPlacement* Find(std::string_view name) const;
    // The placement of an indicator, or null when the layout lacks it.
    const HudPlacement* FindIndicator(std::string_view name) const;
};

struct HudLayoutLoad {
    HudLayout layout;
    std::optional<std::string> error;  // "<file>: <field path>: <what is wrong>"
};

inline constexpr const char* kHudFile = "hud.json";

// The range of every number in hud.json, in canvas units (the reference canvas is 1920 wide):
// a control stays within reach of the screen.
inline constexpr ContentField kHudRanges[] = {
    {"position", {-2000, 2000}},
    {"size", {0, 2000}},
};

// The controls hud.json places, by their scene object names.
const std::initializer_list<std::string_view>& HudControlNames();
// The indicators hud.json places, by their scene object names.
const std::initializer_list<std::string_view>& HudIndicatorNames();

// Anchor names as the file spells them: "TopLeft", "Top", ..., "BottomRight".
std::optional<fo::Anchor> ParseAnchor(std::string_view name);

HudLayoutLoad LoadHudLayout(const std::filesystem::path& file);
std::optional<std::string> ParseHudLayout(const nlohmann::json& document, std::string_view source,
                                          HudLayout& out);
