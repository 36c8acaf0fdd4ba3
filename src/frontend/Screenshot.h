#pragma once
// Saves what the window shows as a PNG.

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fo::frontend {

// The back buffer's pixels, RGBA8, top row first.
std::vector<std::uint8_t> ReadFramePixels(glm::ivec2 size);
// Empty when written; otherwise why not.
std::string WritePng(const std::filesystem::path& file, glm::ivec2 size,
                     const std::vector<std::uint8_t>& rgba);

}  // namespace fo::frontend
