#pragma once
// The stored 1-based "LevelNumber" the gameplay scene plays. Without a store service (a scene
// set-up fault) it logs who asked and reads as 0, a level no content covers.

#include <string_view>

namespace fo {
class Engine;
}  // namespace fo

int StoredLevelNumber(fo::Engine& engine, std::string_view caller);
