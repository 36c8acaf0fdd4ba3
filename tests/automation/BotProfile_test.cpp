// The bot's profiles: the shipped ones load, a good player is better than an average one in
// every limit, and faults name the field.

#include "automation/bot/BotProfile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

// The folder is found from this source file's path as the compiler was given it, so the test reads
// the source tree's own content and not a copy beside the binary.
const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path() / "../../content";

using nlohmann::json;

// A complete profile with no fault in it. The fault cases copy it and spoil one field each, so an
// error can only come from that field.
json AverageProfile() {
    return {{"reactionSeconds", 0.25}, {"aimErrorDegrees", 2.5}, {"turnDegreesPerSecond", 220},
            {"healBelow", 45},         {"coverBelow", 30},       {"engageDistance", 26}};
}

TEST(BotProfileTest, ShippedProfilesLoadAndTheGoodPlayerIsBetterInEveryLimit) {
    std::string error;
    const auto profiles = LoadBotProfiles(kContent, &error);
    // This has to be an ASSERT: the lines below dereference the result, and at() throws for a name
    // that is not there.
    ASSERT_TRUE(profiles) << error;
    ASSERT_TRUE(profiles->contains("average"));
    ASSERT_TRUE(profiles->contains("good"));
    const BotProfile& average = profiles->at("average");
    const BotProfile& good = profiles->at("good");
    // Smaller is better for reaction time and aim error, larger is better for turning speed, hence
    // the two directions of comparison.
    EXPECT_LT(good.reactionSeconds, average.reactionSeconds);
    EXPECT_LT(good.aimErrorDegrees, average.aimErrorDegrees);
    EXPECT_GT(good.turnDegreesPerSecond, average.turnDegreesPerSecond);
    EXPECT_FLOAT_EQ(average.reactionSeconds, 0.25f) << "an average player reacts in 250 ms";
}

TEST(BotProfileTest, FaultsNameTheProfileAndTheField) {
    struct Case {
        const char* what;
        json document;
        // A fragment the error must contain. The text case asks for the whole dotted path, the
        // other cases for a bare name.
        const char* named;
    };
    json unknown = AverageProfile();
    unknown["wallHack"] = true;
    json missing = AverageProfile();
    missing.erase("turnDegreesPerSecond");
    json text = AverageProfile();
    text["reactionSeconds"] = "fast";
    const Case cases[] = {
        {"no profiles", json::object(), "profiles"},
        {"empty profiles", {{"profiles", json::object()}}, "profiles"},
        {"profiles as a list", {{"profiles", json::array({AverageProfile()})}}, "profiles"},
        {"unknown field", {{"profiles", {{"average", unknown}}}}, "wallHack"},
        {"missing field", {{"profiles", {{"average", missing}}}}, "turnDegreesPerSecond"},
        {"text for a number", {{"profiles", {{"good", text}}}}, "profiles.good.reactionSeconds"},
    };
    for (const Case& c : cases) {
        // A new map for each case, so the emptiness check speaks about this document alone.
        std::map<std::string, BotProfile> out;
        const auto error = ParseBotProfiles(c.document, "bot.json", out);
        ASSERT_TRUE(error) << c.what;
        EXPECT_NE(error->find("bot.json"), std::string::npos) << c.what << ": " << *error;
        EXPECT_NE(error->find(c.named), std::string::npos) << c.what << ": " << *error;
        EXPECT_TRUE(out.empty()) << c.what << ": nothing is kept of a faulty file";
    }
}

}  // namespace
