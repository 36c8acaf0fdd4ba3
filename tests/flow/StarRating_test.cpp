// The star rating of a finished run against the level's reference time.

#include "TimerFixture.h"

#include "flow/StarRating.h"

#include <string>

namespace flow::test {
namespace {

// Both limits are exclusive: 60.25 of 120 is just over half and earns three, while exactly 60
// earns two and exactly 30 earns one. There is no upper limit, and a reference of 0 gives three
// stars for a 1 s run.
TEST(StarRatingTest, MoreThanHalfIsThreeMoreThanAQuarterIsTwoElseOne) {
    struct Case {
        float elapsed;
        float reference;
        int stars;
    };
    const Case cases[] = {
        {61.0f, 120.0f, 3},  {60.25f, 120.0f, 3}, {60.0f, 120.0f, 2},  // strictly more than half
        {45.0f, 120.0f, 2},  {30.25f, 120.0f, 2}, {30.0f, 120.0f, 1},  // strictly more than 1/4
        {0.0f, 120.0f, 1},   {500.0f, 120.0f, 3}, {100.0f, 200.0f, 2},
        {100.5f, 200.0f, 3}, {50.0f, 200.0f, 1},  {1.0f, 0.0f, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StarRating(c.elapsed, c.reference), c.stars)
            << c.elapsed << " of " << c.reference;
    }
}

TEST_F(ElapsedClockTest, RunsOf61And45AndExactly30SecondsOf120) {
    struct Case {
        double seconds;
        int stars;
    };
    for (const Case c : {Case{61.0, 3}, Case{45.0, 2}, Case{30.0, 1}}) {
        SCOPED_TRACE(c.seconds);
        ElapsedClock* elapsed = MakeClock(1);  // reference 120 s
        ASSERT_EQ(elapsed->referenceTime, 120.0f);
        Play(c.seconds);
        // Exact equality works because 61 s is 244 frames of 0.25 s, and the frame in MakeClock
        // ran while paused.
        ASSERT_EQ(elapsed->elapsed, static_cast<float>(c.seconds));

        // Otherwise the star line of an earlier run could satisfy the check.
        log.Clear();
        EXPECT_EQ(elapsed->Stars(), c.stars);
        EXPECT_TRUE(log.Contains(fo::LogLevel::Info, "Star Received==" + std::to_string(c.stars)));

        engine.Destroy(&elapsed->gameObject());
        Frames(1);
    }
}

TEST_F(ElapsedClockTest, PausedTimeDoesNotEarnStars) {
    ElapsedClock* elapsed = MakeClock(1);
    // If these 100 s counted, the run would be 120 of 120 and earn three stars; 20 of 120 earns
    // one.
    Frames(400);  // 100 s of briefing while paused
    Play(20.0);
    EXPECT_EQ(elapsed->Stars(), 1);
}

}  // namespace
}  // namespace flow::test
