// The fight feedback as plain state: flash, the way to the shooter, hit marks, the
// low-health warning, the last-enemy watch and the radar's picture, with the tunables of the
// shipped content/hud.json.

#include "flow/HudFeedback.h"

#include "core/HudLayout.h"
#include "core/MapContent.h"
#include "flow/LastEnemyWatch.h"
#include "flow/RadarPicture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path() / "../../content";

HudFeedbackSettings Shipped() {
    const HudLayoutLoad load = LoadHudLayout(kContent / kHudFile);
    EXPECT_FALSE(load.error) << *load.error;
    return load.layout.feedback;
}

// The values the game ships with, pinned once here; the other tests read them.
TEST(HudFeedbackContent, ShipsTheAgreedTunables) {
    const HudFeedbackSettings s = Shipped();
    EXPECT_EQ(s.lowHealthBelow, 40.0f);  // "Keep your health at 40 or above"
    EXPECT_TRUE(s.markLastEnemies);
    EXPECT_EQ(s.lastEnemiesAtMost, 2);
    EXPECT_EQ(s.lastEnemyUnseenSeconds, 20.0f);
}

class Feedback : public ::testing::Test {
protected:
    HudFeedbackSettings settings = Shipped();
    HudFeedback hud{settings};
};

TEST_F(Feedback, TheFlashScalesWithTheDamageAndFadesOnGameTime) {
    hud.OnHurt(settings.flashFullDamage / 2, std::nullopt);
    EXPECT_FLOAT_EQ(hud.flashStrength(), 0.5f);
    hud.OnHurt(settings.flashFullDamage * 3, std::nullopt);
    EXPECT_FLOAT_EQ(hud.flashStrength(), 1.0f);  // never past full
    hud.Advance(settings.flashSeconds / 2);
    EXPECT_NEAR(hud.flashStrength(), 0.5f, 1e-4f);
    hud.Advance(settings.flashSeconds);
    EXPECT_EQ(hud.flashStrength(), 0.0f);
    // The smallest hit still shows; no damage shows nothing.
    hud.OnHurt(0.01f, std::nullopt);
    EXPECT_FLOAT_EQ(hud.flashStrength(), settings.flashLeast);
    hud.Advance(settings.flashSeconds);
    hud.OnHurt(0.0f, std::nullopt);
    EXPECT_EQ(hud.flashStrength(), 0.0f);
}

struct BearingCase {
    glm::vec3 origin;
    glm::vec3 forward;
    float degrees;
};

TEST_F(Feedback, TheDirectionPointsToTheShooterRelativeToTheHeading) {
    const glm::vec3 north(0, 0, 1);
    const glm::vec3 east(1, 0, 0);
    const BearingCase cases[] = {
        {{0, 2, 10}, north, 0.0f},     // ahead (height does not matter)
        {{10, 0, 0}, north, 90.0f},    // to the right
        {{-10, 0, 0}, north, -90.0f},  // to the left
        {{0, 0, -10}, north, 180.0f},  // behind
        {{0, 0, 10}, east, -90.0f},    // turned east, north is on the left
        {{10, 0, 10}, north, 45.0f},
    };
    for (const BearingCase& c : cases) {
        HudFeedback fresh{settings};
        fresh.OnHurt(5.0f, c.origin);
        const auto bearing = fresh.DamageBearing({0, 0, 0}, c.forward);
        ASSERT_TRUE(bearing.has_value());
        EXPECT_NEAR(std::abs(*bearing), std::abs(c.degrees), 1e-3f);
        if (std::abs(c.degrees) < 179.0f) {
            EXPECT_NEAR(*bearing, c.degrees, 1e-3f);
        }
    }
}

TEST_F(Feedback, TheDirectionShowsForItsTimeAndOnlyWithAKnownOrigin) {
    hud.OnHurt(5.0f, std::nullopt);
    EXPECT_FALSE(hud.DamageBearing({}, {0, 0, 1}).has_value());
    hud.OnHurt(5.0f, glm::vec3(5, 0, 0));
    EXPECT_FLOAT_EQ(hud.directionStrength(), 1.0f);
    hud.Advance(settings.directionSeconds / 2);
    EXPECT_NEAR(hud.directionStrength(), 0.5f, 1e-4f);
    EXPECT_TRUE(hud.DamageBearing({}, {0, 0, 1}).has_value());
    hud.Advance(settings.directionSeconds / 2);
    EXPECT_FALSE(hud.DamageBearing({}, {0, 0, 1}).has_value());
    EXPECT_EQ(hud.directionStrength(), 0.0f);
}

TEST_F(Feedback, HitMarksShowTheirKindAndAStrongerOneWins) {
    EXPECT_EQ(hud.hitMark(), HitMark::None);
    hud.OnEnemyHit(HitMark::Hit);
    EXPECT_EQ(hud.hitMark(), HitMark::Hit);
    hud.OnEnemyHit(HitMark::Kill);
    EXPECT_EQ(hud.hitMark(), HitMark::Kill);
    hud.OnEnemyHit(HitMark::Hit);  // a pellet landing after the kill does not hide it
    EXPECT_EQ(hud.hitMark(), HitMark::Kill);
    hud.OnEnemyHit(HitMark::HeadShot);
    EXPECT_EQ(hud.hitMark(), HitMark::HeadShot);
    hud.Advance(settings.hitMarkerSeconds);
    EXPECT_EQ(hud.hitMark(), HitMark::None);
    hud.OnEnemyHit(HitMark::Hit);  // once gone, any hit marks again
    EXPECT_EQ(hud.hitMark(), HitMark::Hit);
}

TEST_F(Feedback, HealthReadsAsABarAndAWholeNumber) {
    hud.SetHealth(72.4f, 100.0f);
    EXPECT_FLOAT_EQ(hud.healthFraction(), 0.724f);
    EXPECT_EQ(hud.healthNumber(), 73);
    hud.SetHealth(0.3f, 100.0f);
    EXPECT_EQ(hud.healthNumber(), 1);  // alive never reads 0
    hud.SetHealth(-5.0f, 100.0f);
    EXPECT_EQ(hud.healthNumber(), 0);
    EXPECT_EQ(hud.healthFraction(), 0.0f);
}

TEST_F(Feedback, TheLowHealthWarningStartsBelowTheLineAndBeepsOnARhythm) {
    hud.SetHealth(settings.lowHealthBelow, 100.0f);
    EXPECT_FALSE(hud.lowHealth());  // at the line is still "at 40 or above"
    EXPECT_FALSE(hud.Advance(0.1f));
    hud.SetHealth(settings.lowHealthBelow - 1, 100.0f);
    EXPECT_TRUE(hud.lowHealth());
    EXPECT_TRUE(hud.Advance(0.1f));  // at once
    EXPECT_FALSE(hud.Advance(settings.lowHealthBeepSeconds * 0.9f));
    EXPECT_TRUE(hud.Advance(settings.lowHealthBeepSeconds * 0.2f));
    hud.SetHealth(0.0f, 100.0f);  // dead: no warning
    EXPECT_FALSE(hud.lowHealth());
    EXPECT_FALSE(hud.Advance(settings.lowHealthBeepSeconds * 2));
    // A level asking for more health warns earlier.
    HudFeedback strict{settings};
    strict.SetLowHealthThreshold(60.0f);
    strict.SetHealth(55.0f, 100.0f);
    EXPECT_TRUE(strict.lowHealth());
}

// ---- the last enemies ---------------------------------------------------------------------

class LastEnemies : public ::testing::Test {
protected:
    HudFeedbackSettings settings = Shipped();
    LastEnemyWatch watch{settings.markLastEnemies, settings.lastEnemiesAtMost,
                         settings.lastEnemyUnseenSeconds};

    // Frames of 0.1 s, as the deterministic clock steps them.
    void Run(float seconds, int alive, bool seen) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
            watch.Advance(0.1f, alive, seen);
        }
    }
};

TEST_F(LastEnemies, AreMarkedAfterGoingUnseenLongEnough) {
    Run(settings.lastEnemyUnseenSeconds - 0.1f, settings.lastEnemiesAtMost, false);
    EXPECT_FALSE(watch.marking());
    Run(0.1f, settings.lastEnemiesAtMost, false);
    EXPECT_TRUE(watch.marking());
    // Seen again: the marks go and the wait starts over.
    Run(0.1f, settings.lastEnemiesAtMost, true);
    EXPECT_FALSE(watch.marking());
    Run(settings.lastEnemyUnseenSeconds - 1.0f, 1, false);
    EXPECT_FALSE(watch.marking());
    watch.NoteSeen();  // a hit counts as seeing him
    Run(1.0f, 1, false);
    EXPECT_FALSE(watch.marking());
}

TEST_F(LastEnemies, AreNotMarkedWhileManyRemainOrWhenSwitchedOff) {
    Run(settings.lastEnemyUnseenSeconds * 2, settings.lastEnemiesAtMost + 1, false);
    EXPECT_FALSE(watch.marking());
    EXPECT_EQ(watch.unseenFor(), 0.0f);  // the wait starts when few enough remain
    Run(settings.lastEnemyUnseenSeconds * 2, 0, false);
    EXPECT_FALSE(watch.marking());
    LastEnemyWatch off{false, settings.lastEnemiesAtMost, settings.lastEnemyUnseenSeconds};
    for (int i = 0; i < 400; ++i) {
        off.Advance(0.1f, 1, false);
    }
    EXPECT_FALSE(off.marking());
}

// ---- the radar ----------------------------------------------------------------------------

TEST(Radar, PointsBeyondTheRangeSitOnTheEdge) {
    bool edge = true;
    EXPECT_EQ(RadarPoint({30, 5, -15}, {0, 0, 0}, 60.0f, &edge), glm::vec2(0.5f, -0.25f));
    EXPECT_FALSE(edge);
    const glm::vec2 far = RadarPoint({240, 0, 120}, {0, 0, 0}, 60.0f, &edge);
    EXPECT_TRUE(edge);
    EXPECT_FLOAT_EQ(far.x, 1.0f);
    EXPECT_FLOAT_EQ(far.y, 0.5f);
}

TEST(Radar, TheBaseOutlineIsClippedToTheMapAroundThePlayer) {
    const MapContentLoad load = LoadMapContent(kContent / kBaseMapFile);
    ASSERT_FALSE(load.error) << *load.error;
    const std::vector<GroundSegment> outline = BaseOutline(load.map);
    ASSERT_FALSE(outline.empty());
    // Near the north-east corner of the walls (70, 70), the two walls cross the map.
    const RadarPicture near = DrawRadar(outline, {60, 1, 60}, {1, 0, 0}, 60.0f);
    EXPECT_EQ(near.heading, glm::vec2(1, 0));
    ASSERT_FALSE(near.outline.empty());
    bool northWall = false;
    for (const GroundSegment& piece : near.outline) {
        for (glm::vec2 p : {piece.a, piece.b}) {
            EXPECT_LE(std::abs(p.x), 1.0f + 1e-5f);
            EXPECT_LE(std::abs(p.y), 1.0f + 1e-5f);
        }
        // The north wall's inner face (z = 69.5) runs 9.5 units north of the player.
        northWall = northWall || (std::abs(piece.a.y - 9.5f / 60) < 1e-3f &&
                                  std::abs(piece.b.y - 9.5f / 60) < 1e-3f);
    }
    EXPECT_TRUE(northWall);
    // Far outside the base nothing of it reaches the map.
    EXPECT_TRUE(DrawRadar(outline, {500, 0, 500}, {0, 0, 1}, 60.0f).outline.empty());
}

}  // namespace
