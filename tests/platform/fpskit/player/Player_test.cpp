/*
 * Drives the kit's player inside a complete rig and checks damage, healing, death with its timed
 * fade, the crosshair, the aim ray and teleporting. The tests change the player directly, then
 * either look at its state at once or let simulated time run with Seconds and Frames. What the
 * player announces is collected by listeners on the fixture's shared events object, which must be
 * attached before the action they observe. The player starts with 100 hit points, and the expected
 * values below are worked out from that.
 */
#include "platform/fpskit/player/Player.h"

#include "platform/fpskit/KitFixture.h"

#include "platform/engine/Layers.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace fo::test {
namespace {

using kit::Player;

class PlayerTest : public KitFixture {
protected:
    // Initialized after the KitFixture base is constructed, so the engine and events that
    // MakePlayer relies on already exist.
    PlayerHandle p = MakePlayer();
    Player& player() { return *p.rig.player; }
};

TEST_F(PlayerTest, DamageReportsTheHitPointsLeftAndStopsAtZero) {
    std::vector<float> reported;
    events->playerDamaged.AddListener([&](float hp) { reported.push_back(hp); });

    // Both overloads feed the same running total: 100 - 30 = 70, then 70 - 45.5 = 24.5, and the
    // last 80 is more than remains, so the result is clamped to 0. Listeners get the hit points
    // left, not the amount taken.
    player().ApplyDamage(30.0f);
    kit::DamageInfo shot;
    shot.amount = 45.5f;
    player().ApplyDamage(shot);
    player().ApplyDamage(80.0f);

    EXPECT_EQ(reported, (std::vector<float>{70.0f, 24.5f, 0.0f}));
    EXPECT_FLOAT_EQ(player().hitPoints, 0.0f);
    EXPECT_TRUE(player().dead());
    EXPECT_TRUE(player().restarting);
}

TEST_F(PlayerTest, ZeroAndNegativeDamageChangeNothing) {
    int raised = 0;
    events->playerDamaged.AddListener([&](float) { ++raised; });
    player().ApplyDamage(0.0f);
    player().ApplyDamage(-5.0f);
    EXPECT_EQ(raised, 0);
    EXPECT_FLOAT_EQ(player().hitPoints, 100.0f);
}

TEST_F(PlayerTest, HealingAddsUpToTheMaximum) {
    player().ApplyDamage(40.0f);
    // 60 left after the damage, so 25 gives 85; the second 25 would give 110 and is capped at 100.
    player().Heal(25.0f);
    EXPECT_FLOAT_EQ(player().hitPoints, 85.0f);
    player().Heal(25.0f);
    EXPECT_FLOAT_EQ(player().hitPoints, 100.0f);
    EXPECT_TRUE(player().IsFullHealth());
}

TEST_F(PlayerTest, DeathFadeRequestsTheInterstitialAfterTheDarkeningAndFailsTwoSecondsLater) {
    std::vector<double> interstitials;
    std::vector<double> finished;
    events->requestInterstitial.AddListener([&] { interstitials.push_back(engine.time().time); });
    events->deathFadeFinished.AddListener([&] { finished.push_back(engine.time().time); });

    GameObject* fade = engine.CreateObject("Fade");
    // Starts inactive, so the activeSelf check further down shows that the fade itself switches
    // the image's object on.
    fade->SetActive(false);
    player().fadeImage = fade->AddComponent<Image>();

    const double diedAt = engine.time().time;
    player().ApplyDamage(150.0f);
    // The darkening lasts 1.2 s and is linear, so 0.6 s in it stands at 0.6 / 1.2 = 0.5.
    Seconds(0.6);
    EXPECT_NEAR(player().fadeAmount(), 0.5f, 0.05f);
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_NEAR(player().fadeImage->alpha(), 0.5f, 0.05f);
    // Brings the time since death to 1.16 s, just short of 1.2; the next 0.1 s crosses it.
    Seconds(0.56);
    EXPECT_TRUE(interstitials.empty()) << "the screen has not finished darkening";
    Seconds(0.1);
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_NEAR(interstitials[0] - diedAt, 1.2, 0.03);
    EXPECT_FLOAT_EQ(player().fadeAmount(), 1.0f);
    EXPECT_FLOAT_EQ(player().fadeImage->alpha(), 1.0f);

    // About 3.16 s since death, still before the end at 1.2 + 2.0 = 3.2 s; the following 0.2 s
    // passes it.
    Seconds(1.9);
    EXPECT_TRUE(finished.empty());
    Seconds(0.2);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_NEAR(finished[0] - diedAt, 3.2, 0.05);

    // A long tail, to show that neither event is raised a second time.
    Seconds(3.0);
    EXPECT_EQ(interstitials.size(), 1u);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(PlayerTest, TheDeadTakeNoMoreDamageOrHealingAndDieOnce) {
    int fades = 0;
    int damaged = 0;
    events->deathFadeFinished.AddListener([&] { ++fades; });
    events->playerDamaged.AddListener([&](float) { ++damaged; });
    // Exactly the full 100 is enough to kill. The later hit raises no event and the healing does
    // not revive, and the 4 s wait outlasts the 3.2 s fade.
    player().ApplyDamage(100.0f);
    player().ApplyDamage(10.0f);
    player().Heal(50.0f);
    Seconds(4.0);
    EXPECT_EQ(damaged, 1);
    EXPECT_EQ(fades, 1);
    EXPECT_FLOAT_EQ(player().hitPoints, 0.0f);
}

TEST_F(PlayerTest, WithoutKitEventsInTheSceneThePlayerStillDiesAndFades) {
    // The fixture's events pointer must not be used after this line, since its object is
    // destroyed.
    engine.Destroy(&events->gameObject());
    Frames(1);
    ASSERT_EQ(kit::KitEvents::Find(engine), nullptr);
    player().ApplyDamage(120.0f);
    Seconds(3.5);
    EXPECT_TRUE(player().dead());
    EXPECT_FLOAT_EQ(player().fadeAmount(), 1.0f);
}

TEST_F(PlayerTest, CrosshairSwitchesItsObject) {
    GameObject* mark = engine.CreateObject("Crosshair");
    player().crosshair = mark;
    player().SetCrosshair(true);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_TRUE(player().crosshairOn());
    player().SetCrosshair(false);
    EXPECT_FALSE(mark->activeSelf());
}

TEST_F(PlayerTest, AimRayReachesEachPhysicsStepWithinReachAndMask) {
    GameObject* enemy = Box("Enemy", {0.0f, 1.7f, 10.0f}, {2.0f, 2.0f, 1.0f}, Layer::kEnemy);
    // Drops the rays recorded while the level was set up, so that three frames leave exactly three
    // entries, one for each physics step.
    p.input->aimRays.clear();
    Frames(3);
    ASSERT_EQ(p.input->aimRays.size(), 3u);
    ASSERT_TRUE(p.input->aimRays.back().has_value());
    EXPECT_EQ(p.input->aimRays.back()->gameObject, enemy);

    // The box is 1 m deep and centred at z = 10, so its near face is at 9.5: a reach of 8 falls
    // short, while 8 plus the height offset of 2 set below gets there.
    player().reachDistance = 8.0f;
    Frames(1);
    EXPECT_FALSE(p.input->aimRays.back().has_value()) << "the enemy is beyond the reach";

    player().heightOffset = 2.0f;
    Frames(1);
    EXPECT_TRUE(p.input->aimRays.back().has_value()) << "the height offset lengthens the ray";

    player().aimMask = MaskOf(Layer::kAircraft);
    Frames(1);
    EXPECT_FALSE(p.input->aimRays.back().has_value()) << "layer 13 is outside the mask";
}

TEST_F(PlayerTest, AimAtTurnsTheViewOntoThePoint) {
    const glm::vec3 point{5.0f, 0.0f, 5.0f};
    player().AimAt(point);
    const glm::vec3 wanted = glm::normalize(point - player().AimOrigin());
    // A dot product of 0.999 allows the view to be off by roughly 2.5 degrees.
    EXPECT_GT(glm::dot(player().AimDirection(), wanted), 0.999f);
}

TEST_F(PlayerTest, TeleportMovesThePlayerAtOnce) {
    // No frame runs before the check, so the position has to change within the call.
    player().Teleport({4.0f, 1.0f, -3.0f});
    EXPECT_EQ(p.rig.root->transform().Position(), glm::vec3(4.0f, 1.0f, -3.0f));
}

}  // namespace
}  // namespace fo::test
