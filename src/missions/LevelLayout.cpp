#include "missions/LevelLayout.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "core/SharedRef.h"
#include "missions/KillCounter.h"
#include "missions/LevelTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/weapons/WeaponInventory.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

constexpr const char* kCounter = "KillCounter._instance";

// Entry L - 1 of a per-level list; null (logged) when the scene's list is short or empty.
fo::GameObject* LevelEntry(const std::vector<fo::Ref<fo::GameObject>>& list, int level,
                           std::string_view what) {
    const auto index = static_cast<std::size_t>(level - 1);
    fo::GameObject* entry = index < list.size() ? list[index].Get() : nullptr;
    if (!entry) {
        fo::Log::Errorf("LevelLayout: no {} for level {}", what, level);
    }
    return entry;
}

}  // namespace

void LevelLayout::Awake() {
    PlayerCurrentPosIndex = GameStore(engine(), "LevelLayout").GetInt(SavedKeys::kLevelNumber);
    PlayerPosintingMethod();
    if (fo::Text* label = LevelNumber.Get()) {
        label->SetText(std::to_string(PlayerCurrentPosIndex));
    }
}

void LevelLayout::PlayerPosintingMethod() {
    const int level = PlayerCurrentPosIndex;
    const auto totals = LevelTotalsOf(level);
    if (!totals) {
        fo::Log::Errorf(
            "LevelLayout: level {} is outside {} to {}; the layout is left as the "
            "scene made it",
            level, kFirstLevel, kLastLevel);
        return;
    }
    WithShared(KillCounter::_instance, kCounter, "LevelLayout", [&](KillCounter& counter) {
        counter.TotalEnemies = totals->TotalEnemies;
        counter.TaskTotal = totals->TaskTotal;
    });
    if (fo::GameObject* spawn = LevelEntry(PlayerPositions, level, "spawn point")) {
        if (fo::GameObject* player = Player.Get()) {
            const fo::Transform& point = spawn->transform();
            player->transform().SetEulerAngles(point.EulerAngles());
            if (auto* kitPlayer = player->GetComponent<fo::kit::Player>()) {
                kitPlayer->Teleport(point.Position());  // also moves the physics body
            } else {
                player->transform().SetPosition(point.Position());
            }
        } else {
            fo::Log::Error("LevelLayout: Player is not set; the player stays put");
        }
    }
    if (fo::GameObject* content = LevelEntry(LevelScontent, level, "content root")) {
        content->SetActive(true);
    }
}

void LevelLayout::Start() {
    _playerweapons = engine().FindObjectOfType<fo::kit::WeaponInventory>();
    WithShared(KillCounter::_instance, kCounter, "LevelLayout", [](KillCounter& counter) {
        counter.EnemiesLeft = counter.TotalEnemies;
        counter.TaskLeft = counter.TaskTotal;
    });
}
