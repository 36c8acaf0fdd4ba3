#pragma once
// A small gameplay scene for the briefing: a deterministic engine with headless audio and an
// in-memory store, a level run, and an ObjectiveBriefing with two levels of objectives, its
// briefing labels, OK button, typing sound, and the ticks of the level-complete panel and of the
// objectives view. The component's object starts inactive so the test can set the stored
// level first; Activate() brings it in as a scene load would.

#include "missions/LevelRun.h"
#include "missions/ObjectiveBriefing.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace missions::test {

class BriefingTest : public ::testing::Test {
protected:
    // Services first: the engine's teardown still reaches them.
    fo::LogCapture log;
    fo::DeterministicClock clock;
    fo::HeadlessAudioBackend audioBackend{clock};
    fo::AudioSystem audio{audioBackend};
    fo::MemoryStore store;
    fo::Engine engine{clock};

    std::shared_ptr<LevelRun> run;
    fo::GameObject* holder = nullptr;
    ObjectiveBriefing* briefing = nullptr;
    std::array<fo::Text*, 3> typed{};
    std::array<fo::Text*, 3> levelUpLines{};
    std::array<fo::Toggle*, 3> levelUpTicks{};
    std::array<fo::Toggle*, 3> viewTicks{};
    fo::GameObject* okButton = nullptr;
    fo::AudioSource* typingSource = nullptr;
    fo::AudioClipPtr typingClip =
        std::make_shared<fo::AudioClip>("Typing", 8000, std::vector<float>(80, 0.1f));

    BriefingTest() {
        audio.Install(engine);
        engine.services().Provide<fo::KeyValueStore>(&store);
        Build();
    }
    ~BriefingTest() override {
        engine.Shutdown();
        audio.Uninstall();
    }

    // Level 1 kills and head shots; level 2 bullets, health, barrels and a fourth record
    // (grenades) that is evaluated but never shown.
    static std::vector<LevelObjectives> TwoLevels() {
        Objective kills;
        kills.task = ObjectiveKind::Enemykill;
        kills.killTarget = 2;
        Objective heads;
        heads.task = ObjectiveKind::HeadShot;
        heads.headShotTarget = 1;
        Objective bullets;
        bullets.task = ObjectiveKind::UsedBullet;
        bullets.bulletLimit = 40;
        Objective health;
        health.task = ObjectiveKind::PlayerHealth;
        health.healthToKeep = 50;
        Objective barrels;
        barrels.task = ObjectiveKind::BarrelKill;
        barrels.barrelHitTarget = 1;
        Objective grenades;
        grenades.task = ObjectiveKind::GernadeKill;
        grenades.grenadeHitTarget = 1;
        return {
            LevelObjectives{{kills, heads, kills}},
            LevelObjectives{{bullets, health, barrels, grenades}},
        };
    }

    void Build() {
        run = std::make_shared<LevelRun>();
        holder = engine.CreateObject("Briefing");
        holder->SetActive(false);
        briefing = holder->AddComponent<ObjectiveBriefing>(run);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            typed[i] = Label("Typed " + n);
            levelUpLines[i] = Label("LevelUp " + n);
            levelUpTicks[i] = Tick("Tick " + n);
            viewTicks[i] = Tick("Objective tick " + n);
        }
        okButton = engine.CreateObject("OK");
        okButton->SetActive(false);
        typingSource = engine.CreateObject("Typing")->AddComponent<fo::AudioSource>();
        typingSource->SetPlayOnAwake(false);

        ObjectiveBriefing& b = *briefing;
        b.briefingLabel1 = typed[0];
        b.briefingLabel2 = typed[1];
        b.briefingLabel3 = typed[2];
        b.resultLabel1 = levelUpLines[0];
        b.resultLabel2 = levelUpLines[1];
        b.resultLabel3 = levelUpLines[2];
        b.resultTick1 = levelUpTicks[0];
        b.resultTick2 = levelUpTicks[1];
        b.resultTick3 = levelUpTicks[2];
        b.viewTick1 = viewTicks[0];
        b.viewTick2 = viewTicks[1];
        b.viewTick3 = viewTicks[2];
        b.okButton = okButton;
        b.characterWait = 0.004;
        b.linePause = 0.4;
        b.typingSource = typingSource;
        b.typingClip = typingClip;
        b.objectiveLines1 = {"Kill 2", "Fire at most 40"};
        b.objectiveLines2 = {"Heads", "Keep 50 health"};
        b.objectiveLines3 = {"Kill 2 again", "Barrel"};
        b.objectivesPerLevel = TwoLevels();
    }

    fo::Text* Label(const std::string& name) {
        return engine.CreateObject(name)->AddComponent<fo::Text>();
    }
    fo::Toggle* Tick(const std::string& name) {
        return engine.CreateObject(name)->AddComponent<fo::Toggle>();
    }

    // Stores the level and lets the component come alive, as the scene's load does.
    void Activate(int storedLevel) {
        store.SetInt("LevelNumber", storedLevel);
        holder->SetActive(true);
        engine.AdvanceFrames(1, kStep);
    }

    std::vector<Objective>& Records(int levelIndex) {
        return briefing->objectivesPerLevel[static_cast<std::size_t>(levelIndex)].objectiveTasks;
    }

    // Frames of 10 ms: one typed character per frame (a character waits 4 ms).
    static constexpr double kStep = 0.01;
    void Frames(int n) { engine.AdvanceFrames(n, kStep); }
    void Seconds(double s) { engine.Advance(s, kStep); }
    // Frames until the briefing is typed out, at most `limit`; the count.
    int FramesUntilTyped(int limit = 1000) {
        int frames = 0;
        while (!briefing->typingCompleted && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

}  // namespace missions::test
