// The drop spawner: copies while fewer than the kept number carry the tag, one per frame
// threshold, 20 units up within the scatter, each with a random x scale from 5 to 19.

#include "enemies/DropSpawner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

namespace {

// Frames are what count here, not seconds: nine frames leave the scene empty and the tenth brings
// the first crate.
TEST(DropSpawnerTest, DropsOnePerThresholdUntilItKeepsItsCount) {
    fo::LogCapture log;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    // The template sets the tag itself, since the spawner finds its copies by countedTag; untagged
    // crates would leave the count at zero and the cap of three would not hold.
    engine.templates().Add("Crate", [](fo::Engine& e) {
        fo::GameObject* crate = e.CreateObject("Crate");
        crate->SetTag("Crate");
        return crate;
    });
    fo::GameObject* object = engine.CreateObject("Spawner");
    object->transform().SetPosition({10.0f, 1.0f, 10.0f});
    auto* spawner = object->AddComponent<DropSpawner>();
    spawner->templateName = "Crate";
    spawner->countedTag = "Crate";
    spawner->keepCount = 3.0f;
    spawner->scatter = 4;
    spawner->framesBetween = 0;  // 10 frames

    engine.AdvanceFrames(9);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Crate").size(), 0u);
    engine.AdvanceFrames(1);
    ASSERT_EQ(engine.FindGameObjectsWithTag("Crate").size(), 1u);
    // Forty more frames hold four more thresholds, enough for five crates in all, so a total of
    // three shows the cap at work.
    engine.AdvanceFrames(40);
    const auto crates = engine.FindGameObjectsWithTag("Crate");
    EXPECT_EQ(crates.size(), 3u);
    for (fo::GameObject* crate : crates) {
        const glm::vec3 at = crate->transform().Position();
        EXPECT_FLOAT_EQ(at.y, 21.0f);
        // With the spawner at x = 10 and a scatter of 4, offsets run from -4 to +3: 6 is allowed,
        // 14 is not.
        EXPECT_GE(at.x, 6.0f);
        EXPECT_LE(at.x, 13.0f);
        const glm::vec3 scale = crate->transform().LocalScale();
        EXPECT_GE(scale.x, 5.0f);
        EXPECT_LE(scale.x, 19.0f);
        EXPECT_FLOAT_EQ(scale.y, 1.0f);
    }
    engine.Shutdown();
}

}  // namespace
