#pragma once
// poses.json: how soldiers hold themselves in each state and how they fall when killed (the
// shooter kit's SoldierPoseSet), for what draws them. The first fault is returned naming the
// file and field; nothing of a faulty load is used.

#include "platform/fpskit/enemies/SoldierPose.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kPosesFile = "poses.json";

struct PoseContentLoad {
    fo::kit::SoldierPoseSet poses;
    std::optional<std::string> error;
};

PoseContentLoad LoadPoseContent(const std::filesystem::path& contentDir);
std::optional<std::string> ParsePoseContent(const nlohmann::json& document, std::string_view source,
                                            fo::kit::SoldierPoseSet& out);
