// Mines: set off by the player stepping in, nobody else.

#include "platform/fpskit/world/Mine.h"
#include "platform/fpskit/enemies/EnemyFixture.h"
#include "platform/fpskit/world/WorldPropFactory.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

// Counts blasts through the mineExploded event, which can still be read after the mine object is
// gone.
class MineTest : public EnemyFixture {
protected:
    int mineExplosions = 0;

    void SetUp() override {
        events->mineExploded.AddListener([this] { ++mineExplosions; });
    }

    kit::Mine* MineAt(glm::vec3 at, kit::MineSettings settings = {}) {
        GameObject* mine = kit::WorldPropFactory::BuildMine(engine, settings);
        mine->transform().SetPosition(at);
        return mine->GetComponent<kit::Mine>();
    }

    // Walks a controller along +Z for `seconds` at 2 m/s.
    void Walk(CharacterController& walker, double seconds) {
        // One frame runs after each small step, so the trigger sees the walker at every place on
        // the way instead of one long jump over the mine. The slight downward part keeps the
        // walker on the ground.
        for (double t = 0.0; t < seconds; t += kFrame) {
            walker.Move({0.0f, -0.05f, 2.0f * static_cast<float>(kFrame)});
            Frames(1);
        }
    }
};

TEST_F(MineTest, ThePlayerSteppingInSetsItOff) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 0.0f});
    kit::Mine* mine = MineAt({0.0f, 0.0f, 4.0f});
    Ref<GameObject> mineObject = &mine->gameObject();
    Frames(2);
    // 3 seconds at 2 m/s is 6 m, enough to cross the mine at z 4.
    Walk(*player->GetComponent<CharacterController>(), 3.0);

    EXPECT_EQ(mineExplosions, 1);
    EXPECT_FALSE(mineObject);
    ASSERT_EQ(player->hits.size(), 1u);
    const kit::DamageInfo& hit = player->hits[0];
    EXPECT_EQ(hit.kind, kit::DamageKind::Explosion);
    EXPECT_EQ(hit.sourceName, "Mine");
    // The player set it off but did not cause it, so the damage is not credited to them.
    EXPECT_FALSE(hit.fromPlayer);
    EXPECT_GT(hit.amount, 100.0f);  // under the player's feet
}

TEST_F(MineTest, OthersWalkOverIt) {
    // A player does exist, 20 m off, so the mine stays quiet because of who walks over it and not
    // for want of a player.
    MakePlayerTarget({20.0f, 0.0f, 0.0f});
    GameObject* walker = engine.CreateObject("Walker");
    walker->transform().SetPosition({0.0f, 0.02f, 0.0f});
    auto* controller = walker->AddComponent<CharacterController>();
    controller->SetCentre({0.0f, 1.0f, 0.0f});
    kit::Mine* mine = MineAt({0.0f, 0.0f, 4.0f});
    Frames(2);
    Walk(*controller, 4.0);
    EXPECT_GT(walker->transform().Position().z, 6.0f);  // walked right through
    EXPECT_EQ(mineExplosions, 0);
    EXPECT_FALSE(mine->exploded());
}

TEST_F(MineTest, NotBeforeItIsArmed) {
    DamageTarget* player = MakePlayerTarget({0.0f, 0.0f, 0.0f});
    kit::Mine* mine = MineAt({0.0f, 0.0f, 1.0f}, {.armDelay = 2.0f});
    Frames(2);
    // Half a second covers the 1 m to the mine and ends well inside the 2 second delay.
    Walk(*player->GetComponent<CharacterController>(), 0.5);
    EXPECT_FALSE(mine->armed());
    EXPECT_EQ(mineExplosions, 0);
    // The player stands still on the mine while it arms. Only stepping in sets it off, so being
    // there already does not.
    Seconds(2.0);
    EXPECT_TRUE(mine->armed());
    EXPECT_EQ(mineExplosions, 0);  // it was stepped into before it was armed
    // The second call must be ignored: one event, and one hit on the player standing there.
    mine->Explode();
    mine->Explode();
    EXPECT_EQ(mineExplosions, 1);
    EXPECT_EQ(player->hits.size(), 1u);
}

}  // namespace
}  // namespace fo::test
