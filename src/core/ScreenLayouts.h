#pragma once
// Where the screens' parts sit, from content/ui/*.json: per screen (the path of its panel,
// "MenuCanvas/MainMenuPanel"), per node (a path below the panel, "ClaimBg/ClaimButton"):
// the point of the safe area or parent it hangs from, its offset and size in the 1920x1080
// reference's units, and optionally the label it shows and the picture it draws. A layout
// change is a data change: the scene builders make the nodes, and the scene applies the
// layout to every screen it holds (scenes/ScreenLayoutApply).

#include "platform/ui/UiRect.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct UiNodeLayout {
    fo::Anchor anchor = fo::Anchor::Center;
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    std::optional<std::string> label;    // the text it shows (its own label or its button's)
    std::optional<std::string> picture;  // the sprite its image draws
};

struct ScreenLayout {
    std::map<std::string, UiNodeLayout, std::less<>> nodes;  // by path below the screen
};

struct ScreenLayouts {
    std::map<std::string, ScreenLayout, std::less<>> screens;  // by the screen's path

    const ScreenLayout* Find(std::string_view screen) const;
};

struct ScreenLayoutsLoad {
    ScreenLayouts layouts;
    std::optional<std::string> error;  // "<file>: <field path>: <what is wrong>"
};

inline constexpr const char* kScreenLayoutsFolder = "ui";
// The layout files the game ships: without one, its screens would fall back to the builders'
// placement, under the banners, so the game refuses to start instead.
inline constexpr std::array<const char*, 2> kShippedScreenLayoutFiles = {"level.json", "menu.json"};

// Every *.json of the folder, in name order; two files may not lay out the same screen.
// A missing folder is no layout at all (every screen keeps its builder's placement), unless
// `required` names files it must hold: a missing one is an error naming it.
ScreenLayoutsLoad LoadScreenLayouts(const std::filesystem::path& folder,
                                    std::span<const char* const> required = {});
// One file's document: {"screens": {"<screen path>": {"<node path>": {...}}}}.
std::optional<std::string> ParseScreenLayouts(const nlohmann::json& document,
                                              std::string_view source, ScreenLayouts& out);
