/*
 * Reads the stored level number in Awake and applies it to the scene: counter totals first, then
 * the player's place, then the content root. Awake sets only the totals, and Start copies them
 * into the running counts. Missing parts are logged and skipped one by one, so the remaining steps
 * still run.
 */
#include "missions/LevelLayout.h"

#include "core/GameStore.h"
#include "core/SavedInts.h"
#include "core/SavedKeys.h"
#include "missions/GameContent.h"
#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

// Entry L - 1 of a per-level list; null (logged) when the scene's list is short or empty.
fo::GameObject* LevelEntry(const std::vector<fo::Ref<fo::GameObject>>& list, int level,
                           std::string_view what) {
    // Level 0 gives -1, which becomes a huge unsigned index, so the size test below rejects it
    // like any level past the end.
    const auto index = static_cast<std::size_t>(level - 1);
    fo::GameObject* entry = index < list.size() ? list[index].Get() : nullptr;
    if (!entry) {
        fo::Log::Errorf("LevelLayout: no {} for level {}", what, level);
    }
    return entry;
}

}  // namespace

void LevelLayout::Awake() {
    level = saved_ints::ReadLevelNumber(GameStore(engine(), "LevelLayout"));
    ApplyLevel();
    // Runs even when ApplyLevel gave up early, so the label shows the stored number although it
    // may lie outside the content.
    if (fo::Text* label = levelLabel.Get()) {
        label->SetText(std::to_string(level));
    }
}

void LevelLayout::ApplyLevel() {
    if (!content_) {
        fo::Log::Error("LevelLayout: no level content; the layout is left as the scene made it");
        return;
    }
    const LevelContent* totals = content_->Level(level);
    if (!totals) {
        fo::Log::Errorf(
            "LevelLayout: level {} is outside 1 to {}; no content or totals, the player stands "
            "at level 1's spawn",
            level, content_->levels.size());
        // Where the scene made the rig may be inside a building; level 1's spawn is a place
        // the content checks keep clear and on the ground.
        PlacePlayerAt(1);
        return;
    }
    if (KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr) {
        counter->totalEnemies = totals->TotalEnemies;
        counter->taskTotal = totals->TaskTotal;
    } else {
        fo::Log::Error("LevelLayout: the level run has no kill counter; no totals are set");
    }
    PlacePlayerAt(level);
    // Switches on this level's root only; no other root is switched off, so they have to be
    // inactive already.
    if (fo::GameObject* content = LevelEntry(contentRoots, level, "content root")) {
        content->SetActive(true);
    }
}

void LevelLayout::PlacePlayerAt(int spawnLevel) {
    fo::GameObject* spawn = LevelEntry(spawnPoints, spawnLevel, "spawn point");
    if (!spawn) {
        return;
    }
    fo::GameObject* player = playerRig.Get();
    if (!player) {
        fo::Log::Error("LevelLayout: playerRig is not set; the player stays put");
        return;
    }
    const fo::Transform& point = spawn->transform();
    // Rotation is set before the branch because both ways of moving the rig below set only the
    // position.
    player->transform().SetEulerAngles(point.EulerAngles());
    if (auto* kitPlayer = player->GetComponent<fo::kit::Player>()) {
        kitPlayer->Teleport(point.Position());  // also moves the physics body
    } else {
        player->transform().SetPosition(point.Position());
    }
}

// When ApplyLevel set no totals, this copies whatever the scene gave the counter.
void LevelLayout::Start() {
    if (KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr) {
        counter->enemiesLeft = counter->totalEnemies;
        counter->tasksLeft = counter->taskTotal;
    }
}
