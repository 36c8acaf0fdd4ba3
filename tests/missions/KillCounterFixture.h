#pragma once
// A small gameplay scene (build index 2) for the kill counter and the layout, in the creation
// order the real scene uses: wallet, counter, mission banner, layout. Seventeen spawn points
// (level L at (L, 0, -2L), turned L x 10 degrees) and seventeen inactive content roots; task
// objects for levels 9 and 13 only. The player starts at (5, 0, 5). The counter's editor
// totals are 3 enemies and 1 task, so a level the layout leaves alone is recognisable.
// A bare ad manager survives the loads and records the interstitial requests; the counter's
// level-complete hook writes "LevelComplete" into the same journal, so their order shows.
// The run's interstitial hook goes straight to the ad manager.

#include "ads/AdManager.h"
#include "core/Wallet.h"
#include "missions/GameContent.h"
#include "missions/KillCounter.h"
#include "missions/LevelLayout.h"
#include "missions/LevelRun.h"
#include "missions/MissionBanner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace counting_test {

inline constexpr int kGamePlay = 2;
inline constexpr int kLevels = 17;
inline constexpr int kEditorEnemies = 3;
inline constexpr int kEditorTasks = 1;
inline const glm::vec3 kSceneStart{5.0f, 0.0f, 5.0f};

inline glm::vec3 SpawnOf(int level) {
    return {static_cast<float>(level), 0.0f, -2.0f * static_cast<float>(level)};
}

class LevelSceneTest : public ::testing::Test {
protected:
    fo::LogCapture log;
    fo::MemoryStore store;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    AdManager* ads = nullptr;
    std::vector<std::string> journal;
    // Runs at the end of the scene build (e.g. soldiers into a content root).
    std::function<void(fo::Engine&)> extraBuild;
    // The shipped level content, whose totals the layout sets.
    GameContent content = ShippedContent();
    std::shared_ptr<LevelRun> run;

    static GameContent ShippedContent() {
        GameContentLoad load =
            LoadGameContent(std::filesystem::path(__FILE__).parent_path() / "../../content");
        EXPECT_FALSE(load.error) << *load.error;
        return std::move(load.content);
    }

    LevelSceneTest() {
        engine.services().Provide<fo::KeyValueStore>(&store);
        ads = engine.CreateObject("Ads")->AddComponent<AdManager>();
        ads->TakeCallRecord();
        engine.scenes().Add(kGamePlay, "GamePlay", [this](fo::Engine& e) { Build(e); });
    }
    ~LevelSceneTest() override { engine.Shutdown(); }

    // Stores the level, loads the scene and runs its first frame.
    void Play(int level) {
        store.SetInt("LevelNumber", level);
        engine.LoadScene(kGamePlay);
        engine.AdvanceFrames(1);
        Journal();  // the start's own ad calls are not the counter's
        journal.clear();
    }

    KillCounter& Counter() const { return *run->killCounter; }
    std::string CounterLabel() const { return Counter().counterLabel->text(); }
    fo::GameObject* Find(const std::string& path) const { return engine.Find(path); }
    bool BannerShown() const { return Find("Banner/Panel")->activeSelf(); }
    std::string BannerText() const {
        return Find("Banner/Panel/Text")->GetComponent<fo::Text>()->text();
    }
    float Balance() const { return store.GetFloat("TotalScore"); }

    // The journal with the ad calls made since the last look appended.
    const std::vector<std::string>& Journal() {
        for (auto& call : ads->TakeCallRecord()) {
            journal.push_back(std::move(call));
        }
        return journal;
    }

    void KillAll(int count) {
        for (int i = 0; i < count; ++i) {
            Counter().OnEnemyDown();
        }
    }

private:
    void Build(fo::Engine& e) {
        run = std::make_shared<LevelRun>();
        run->wallet = e.CreateObject("Wallet")->AddComponent<Wallet>();

        auto* counter = e.CreateObject("Counter")->AddComponent<KillCounter>(run);
        run->killCounter = counter;
        counter->killBounty = content.progression.killBounty;
        counter->totalEnemies = kEditorEnemies;
        counter->taskTotal = kEditorTasks;
        counter->counterLabel = e.CreateObject("CounterLabel")->AddComponent<fo::Text>();
        counter->taskObjects.resize(kLevels);
        for (int level : {9, 13}) {
            fo::GameObject* task = e.CreateObject("Task_" + std::to_string(level));
            task->SetActive(false);
            counter->taskObjects[static_cast<std::size_t>(level - 1)] = task;
        }
        run->levelComplete = [this] {
            Journal();
            journal.push_back("LevelComplete");
        };
        run->requestInterstitial = [this] { ads->RequestInterstitial(); };

        fo::GameObject* banner = e.CreateObject("Banner");
        auto* notifications = banner->AddComponent<MissionBanner>(run);
        run->banner = notifications;
        notifications->content = &content;
        fo::GameObject* panel = e.CreateObject("Panel", banner);
        notifications->panel = panel;
        notifications->messageText =
            e.CreateObject("Text", panel)->AddComponent<fo::Text>("editor text");

        fo::GameObject* player = e.CreateObject("Player");
        player->transform().SetPosition(kSceneStart);
        auto* layout = e.CreateObject("Layout")->AddComponent<LevelLayout>(run, &content);
        layout->playerRig = player;
        layout->levelLabel = e.CreateObject("LevelLabel")->AddComponent<fo::Text>();
        for (int level = 1; level <= kLevels; ++level) {
            fo::GameObject* spawn = e.CreateObject("Spawn_" + std::to_string(level));
            spawn->transform().SetPosition(SpawnOf(level));
            spawn->transform().SetEulerAngles({0.0f, 10.0f * static_cast<float>(level), 0.0f});
            layout->spawnPoints.emplace_back(spawn);
            fo::GameObject* content = e.CreateObject("Level_" + std::to_string(level));
            content->SetActive(false);
            layout->contentRoots.emplace_back(content);
        }
        if (extraBuild) {
            extraBuild(e);
        }
    }
};

}  // namespace counting_test
