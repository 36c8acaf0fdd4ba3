// The shot and blast effects on the deterministic clock: what shows, for how long, and how
// the quality level's effect detail thins the smoke and debris. No window is needed: the
// effects are shapes, drawn elsewhere.

#include "frontend/ShotEffects.h"
#include "frontend/SceneRenderer.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/ui/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fo::frontend {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The clock moves only through After, so each test knows to the frame how old a shot is. The order
// of the members matters: the engine is built on the clock and so must be declared after it.
class ShotEffectsTest : public ::testing::Test {
protected:
    DeterministicClock clock;
    Engine engine{clock};
    kit::KitEvents* events = nullptr;
    ShotEffects effects;
    std::vector<Glow> shapes;

    ShotEffectsTest() {
        events = engine.CreateObject("KitEvents")->AddComponent<kit::KitEvents>();
        GameObject* eye = engine.CreateObject("Camera");
        eye->transform().SetPosition({0.0f, 1.6f, 0.0f});
        eye->AddComponent<Camera>();
        // Without this first Update nothing would be listening yet, and a shot invoked at the
        // start of a test would be missed.
        effects.Update(engine);  // finds the scene's events
    }

    // Runs the clock on and returns the shapes of that moment.
    const std::vector<Glow>& After(double seconds) {
        engine.Advance(seconds, kFrame);
        effects.Update(engine);
        effects.Shapes(shapes);
        // Every call hands out the same vector, so the next After overwrites what an earlier
        // result refers to. Tests that compare two moments copy the number they need first.
        return shapes;
    }

    static int Count(const std::vector<Glow>& glows, GlowShape shape) {
        return static_cast<int>(std::count_if(glows.begin(), glows.end(),
                                              [shape](const Glow& g) { return g.shape == shape; }));
    }
};

TEST_F(ShotEffectsTest, ASoldiersShotFlashesAtItsRifleAndItsTracerRunsOutThenGoes) {
    const glm::vec3 muzzle{0.0f, 1.4f, 20.0f};
    // The shot flies from z = 20 towards z = 1.5, so the tracer's z falls as it nears the player.
    events->soldierFired.Invoke(muzzle, glm::vec3(0.0f, 1.2f, 1.5f));
    const std::vector<Glow>& first = After(kFrame);
    ASSERT_EQ(Count(first, GlowShape::Beam), 1);
    EXPECT_GE(Count(first, GlowShape::Sphere), 1) << "the muzzle flash";
    const auto flash = std::find_if(first.begin(), first.end(),
                                    [](const Glow& g) { return g.shape == GlowShape::Sphere; });
    EXPECT_LT(glm::length(flash->from - muzzle), 1e-4f);
    const auto beam = std::find_if(first.begin(), first.end(),
                                   [](const Glow& g) { return g.shape == GlowShape::Beam; });
    // Copied out because the next After refills the vector behind beam and leaves the iterator
    // stale.
    const float early = beam->to.z;

    const std::vector<Glow>& later = After(effects.lifetimes().soldierTracer * 0.6);
    ASSERT_EQ(Count(later, GlowShape::Beam), 1);
    EXPECT_LT(std::find_if(later.begin(), later.end(),
                           [](const Glow& g) { return g.shape == GlowShape::Beam; })
                  ->to.z,
              early)
        << "the streak has run on towards the player";
    // By now 1.6 tracer lifetimes and a frame have passed, and the muzzle flash has to be gone as
    // well.
    EXPECT_TRUE(After(effects.lifetimes().soldierTracer).empty());
}

// The events are looked up again only when they go or a scene comes, so the effects must
// still follow the new scene's events and forget the old scene's shots.
TEST_F(ShotEffectsTest, FollowsTheEventsThatReplaceTheOnesThatWent) {
    events->soldierFired.Invoke(glm::vec3(0.0f, 1.4f, 20.0f), glm::vec3(0.0f, 1.2f, 1.5f));
    ASSERT_FALSE(After(kFrame).empty());
    // The events pointer is not to be used after this; the test goes on with replacement.
    engine.Destroy(&events->gameObject());
    auto* replacement = engine.CreateObject("KitEvents")->AddComponent<kit::KitEvents>();
    // This After is also the Update that finds the new events, so it has to run before they are
    // invoked.
    EXPECT_TRUE(After(kFrame).empty()) << "the old scene's shots went with its events";
    replacement->soldierFired.Invoke(glm::vec3(0.0f, 1.4f, 20.0f), glm::vec3(0.0f, 1.2f, 1.5f));
    EXPECT_EQ(Count(After(kFrame), GlowShape::Beam), 1) << "the new events are heard";
}

TEST_F(ShotEffectsTest, ABlastFlashesThenThrowsDebrisAndLeavesSmokeThatClears) {
    events->exploded.Invoke(glm::vec3(5.0f, 0.0f, 10.0f), 7.0f);
    const std::vector<Glow>& start = After(kFrame);
    float biggest = 0.0f;
    for (const Glow& g : start) {
        biggest = std::max(biggest, g.radius);
    }
    EXPECT_GT(biggest, 3.0f) << "the flash outgrows the fireball";
    EXPECT_EQ(Count(start, GlowShape::Chunk), ShotEffects::kDebrisChunks);

    const std::vector<Glow>& flying = After(0.4);
    EXPECT_EQ(Count(flying, GlowShape::Chunk), ShotEffects::kDebrisChunks);
    const float flashGone =
        std::max_element(flying.begin(), flying.end(), [](const Glow& a, const Glow& b) {
            return a.radius < b.radius;
        })->radius;
    EXPECT_LT(flashGone, biggest);
    // Counted from the blast this is the debris lifetime plus 0.4 s and a frame, and the smoke
    // must outlast it.
    EXPECT_EQ(Count(After(effects.lifetimes().debris), GlowShape::Chunk), 0) << "landed";
    EXPECT_FALSE(shapes.empty()) << "smoke still rises";
    EXPECT_TRUE(After(effects.lifetimes().smoke).empty());
}

TEST_F(ShotEffectsTest, TheContentsLifetimesDecideHowLongEachEffectShows) {
    EffectLifetimes slow;
    slow.soldierFlash = 0.4;
    slow.soldierTracer = 0.8;
    effects.SetLifetimes(slow);
    events->soldierFired.Invoke(glm::vec3(0.0f, 1.4f, 20.0f), glm::vec3(0.0f, 1.2f, 1.5f));
    // At 0.5 s the 0.4 s flash is over and the 0.8 s tracer is not; the next step reaches 0.85 s,
    // past both.
    EXPECT_EQ(Count(After(0.5), GlowShape::Beam), 1) << "still on its way";
    EXPECT_TRUE(After(0.35).empty());
}

TEST_F(ShotEffectsTest, LowerEffectDetailDrawsLessSmokeAndDebris) {
    std::vector<std::size_t> counts;
    for (float detail : {1.0f, 0.6f, 0.25f}) {
        effects.SetDetail(detail);
        events->exploded.Invoke(glm::vec3(0.0f), 5.0f);
        counts.push_back(After(0.5).size());
        // Outlasts the smoke, so that nothing of this blast is counted with the next one.
        After(effects.lifetimes().smoke + 0.1);
    }
    EXPECT_GT(counts[0], counts[1]);
    EXPECT_GT(counts[1], counts[2]);
    EXPECT_GT(counts[2], 0u);
}

TEST_F(ShotEffectsTest, ThePlayersShotFlashesAtTheGunInHandAndKicksIt) {
    // Before the first shot the time since it reads as very long, which RecoilKick turns into no
    // kick.
    EXPECT_GT(effects.SincePlayerShot(), 100.0);
    events->bulletFired.Invoke();
    const std::vector<Glow>& shot = After(kFrame);
    EXPECT_TRUE(std::any_of(shot.begin(), shot.end(), [](const Glow& g) { return g.held; }));
    EXPECT_EQ(Count(shot, GlowShape::Beam), 1) << "the tracer";
    EXPECT_NEAR(effects.SincePlayerShot(), kFrame, 1e-6);
    After(effects.lifetimes().spark + 0.01);
    // Reads the vector that the After above refilled.
    EXPECT_TRUE(shapes.empty());
}

TEST(RecoilKickTest, RisesSharplyAndSettlesBackToRest) {
    EXPECT_EQ(RecoilKick(0.0), 0.0f);
    EXPECT_NEAR(RecoilKick(0.03), 1.0f, 1e-3f);
    float previous = 1.0f;
    for (double t = 0.04; t < 0.19; t += 0.01) {
        const float kick = RecoilKick(t);
        // Less or equal, so the curve may stay level for a step but must not climb again after its
        // peak at 0.03 s.
        EXPECT_LE(kick, previous) << t;
        previous = kick;
    }
    EXPECT_EQ(RecoilKick(0.2), 0.0f);
    EXPECT_EQ(RecoilKick(1e9), 0.0f) << "never fired";
    EXPECT_EQ(RecoilKick(-1.0), 0.0f);
}

}  // namespace
}  // namespace fo::frontend
