#pragma once
// graphics.json: what each graphics quality level draws (shadows, draw distance, resolution
// scale, effect detail), one entry per level of menu.json's qualityLevels, in their order, and
// how long each shot and blast effect shows.
// The first fault is returned naming the file and field; nothing of a faulty load is used.

#include "platform/app/GraphicsQuality.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kGraphicsFile = "graphics.json";

struct GraphicsContent {
    std::vector<fo::GraphicsQuality> levels;
    fo::EffectLifetimes effects;
};

struct GraphicsContentLoad {
    GraphicsContent content;
    std::optional<std::string> error;
};

// `levelCount` is the number of quality levels the settings panel offers.
GraphicsContentLoad LoadGraphicsContent(const std::filesystem::path& contentDir,
                                        std::size_t levelCount);
std::optional<std::string> ParseGraphicsContent(const nlohmann::json& document,
                                                std::string_view source, std::size_t levelCount,
                                                GraphicsContent& out);
