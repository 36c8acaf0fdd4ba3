// The soldiers' poses from content: the shipped file loads and reads as a soldier should
// (shouldered in an attack, lying still with limbs out at the end of a death), and faults
// name their field.

#include "core/PoseContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using fo::kit::SoldierState;
using nlohmann::json;

// Poses are sampled through PoseFor, which takes a state, the seconds spent in it and a pose set,
// and the results are compared. One test uses the shipped set, one a set built in code so that its
// numbers can be worked out by hand, and one breaks copies of the shipped JSON. The death is a
// list of timed poses, so the tests look at its start, between two entries and past its end.
std::filesystem::path ShippedContent() {
    return std::filesystem::path(__FILE__).parent_path() / "../../content";
}

fo::kit::SoldierPoseInput In(SoldierState state, float inState) {
    fo::kit::SoldierPoseInput in;
    in.state = state;
    in.secondsInState = inState;
    return in;
}

TEST(PoseContentTest, TheShippedPosesShoulderTheRifleInAnAttackAndEndLyingStill) {
    const PoseContentLoad load = LoadPoseContent(ShippedContent());
    ASSERT_FALSE(load.error) << *load.error;
    const fo::kit::SoldierPoseSet& set = load.poses;
    // The rest of the test reads front() and back(), so the list must not be empty. The first pose
    // has to sit at 0 seconds, the moment of death.
    ASSERT_GE(set.death.size(), 2u);
    EXPECT_EQ(set.death.front().at, 0.0f);
    const fo::kit::SoldierPose aiming = PoseFor(In(SoldierState::Attack, 2.0f), set);
    const fo::kit::SoldierPose patrolling = PoseFor(In(SoldierState::Patrol, 2.0f), set);
    EXPECT_EQ(aiming.rifleAim, 1.0f);
    // The margin of 0.5 makes the attack clearly different from the patrol, not just larger by a
    // rounding error.
    EXPECT_GT(aiming.armRaise, patrolling.armRaise + 0.5f);
    const fo::kit::SoldierPose lying = PoseFor(In(SoldierState::Dead, 10.0f), set);
    EXPECT_GT(lying.armSpread, 0.5f);
    EXPECT_EQ(lying.rifleDrop, 1.0f) << "the rifle let go";
    // The pose at the last entry's own time must equal the one at 10 seconds: after the last entry
    // the body holds still.
    EXPECT_EQ(PoseFor(In(SoldierState::Dead, set.death.back().at), set).armRaise, lying.armRaise);
}

TEST(PoseContentTest, APoseSetFromContentDrivesThePose) {
    fo::kit::SoldierPoseSet set = fo::kit::SoldierPoseSet::Standard();
    set.patrol.armRaise = 1.0f;
    // Two default poses one second apart, with only the second knee bend changed. Halfway, at 0.5
    // seconds, the bend is half of 1.2, which is 0.6; at 3 seconds it stays at 1.2.
    set.death = {{0.0f, {}}, {1.0f, {}}};
    set.death[1].pose.kneeBend = 1.2f;
    EXPECT_EQ(PoseFor(In(SoldierState::Patrol, 1.0f), set).armRaise, 1.0f);
    EXPECT_NEAR(PoseFor(In(SoldierState::Dead, 0.5f), set).kneeBend, 0.6f, 1e-4f) << "eased midway";
    EXPECT_EQ(PoseFor(In(SoldierState::Dead, 3.0f), set).kneeBend, 1.2f);
}

TEST(PoseContentTest, FaultsNameTheirField) {
    std::ifstream in(ShippedContent() / kPosesFile);
    const json shipped = json::parse(in);
    json backwards = shipped;
    // Puts the third entry at 0.1 seconds, before the second, as the times must rise through the
    // list. The shipped death therefore needs at least three entries.
    backwards["death"][2]["at"] = 0.1;
    json noHunt = shipped;
    noHunt["stances"].erase("hunt");
    json wild = shipped;
    wild["death"][1]["armRaise"] = 90.0;
    json empty = shipped;
    empty["death"] = json::array();
    json unknown = shipped;
    unknown["stances"]["attack"]["wobble"] = 1.0;
    // Each text is searched for within the error. The row without "hunt" asks only for "stances",
    // so it does not prove that the missing stance is named.
    const std::pair<json, const char*> faults[] = {
        {backwards, "death[2].at"},         {noHunt, "stances"},
        {wild, "death[1].armRaise"},        {empty, "death"},
        {unknown, "stances.attack.wobble"},
    };
    for (const auto& [document, field] : faults) {
        fo::kit::SoldierPoseSet out;
        // A marker value: it must survive the failed parse, which shows that the output was not
        // written.
        out.raiseSeconds = 7.0f;
        const auto error = ParsePoseContent(document, "poses.json", out);
        ASSERT_TRUE(error) << field;
        EXPECT_NE(error->find(field), std::string::npos) << *error;
        EXPECT_EQ(out.raiseSeconds, 7.0f) << field << ": nothing of a faulty load is used";
    }
}

}  // namespace
