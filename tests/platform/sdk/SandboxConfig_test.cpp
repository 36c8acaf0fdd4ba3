/*
 * Checks how settings get into a SandboxConfig and how bad ones are turned away. They arrive from
 * a file, from a parsed JSON document, or one at a time by network, format and key. Errors come
 * back as optional text that names the place, and no value means success. Two parameter tables
 * feed bad input through Apply and Set, while the single tests cover the accepted values, the
 * marks for run-time changes and the choice of a format for a placement.
 */
#include "platform/sdk/sandbox/SandboxConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace fo::sandbox {
namespace {

using nlohmann::json;

// Starts from this source file's own folder, tests/platform/sdk, and climbs three levels to the
// project root, so the location doesn't hang on where the test binary lies.
std::filesystem::path ContentFile() {
    return std::filesystem::path(__FILE__).parent_path() / "../../../content/sandbox.json";
}

TEST(SandboxConfigFile, ShippedContentLoadsWithItsValues) {
    ConfigLoad load = LoadSandboxConfig(ContentFile());
    // The streamed text is evaluated only when the check fails, which is just when the error holds
    // a value to dereference.
    ASSERT_FALSE(load.error.has_value()) << *load.error;
    // These values are pinned to the shipped content file, so a change to them there needs the
    // same change here.
    EXPECT_EQ(load.config.seed, 20240601u);
    EXPECT_DOUBLE_EQ(load.config.Format(Network::Gma, AdFormat::Native).fillRate, 0.8);
    EXPECT_DOUBLE_EQ(load.config.Format(Network::UnityAds, AdFormat::Rewarded).closeAfter, 15.0);
    EXPECT_EQ(load.config.PlacementFormat("Rewarded_iOS"), AdFormat::Rewarded);
    EXPECT_EQ(load.config.consent.region, ConsentRegion::Eea);
}

struct BadDocument {
    const char* name;
    const char* document;
    const char* expected;  // a part of the error after the file name
};

class SandboxConfigBadField : public ::testing::TestWithParam<BadDocument> {};

TEST_P(SandboxConfigBadField, NamesFileAndField) {
    SandboxConfig config;
    // The file name is only text for the error message here; nothing is opened.
    auto error = config.Apply(json::parse(GetParam().document), "content/sandbox.json");
    ASSERT_TRUE(error.has_value());
    // Found at position 0, so the message must begin with the file name, before the path of the
    // field.
    EXPECT_EQ(error->rfind("content/sandbox.json: ", 0), 0u) << *error;
    EXPECT_NE(error->find(GetParam().expected), std::string::npos) << *error;
}

// Each document holds one bad entry, so the error can only be about that one. The cases go beyond
// bad values: a misspelt key, a key that belongs to other formats (watch on a banner) and a format
// the network lacks are all refused and not ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SandboxConfigBadField,
    ::testing::Values(
        BadDocument{"FillRateAboveOne", R"({"gma":{"interstitial":{"fill_rate":1.5}}})",
                    "gma.interstitial.fill_rate: expected a number from 0 to 1, got 1.5"},
        BadDocument{
            "LatencyAsText", R"({"unityads":{"banner":{"latency":"slow"}}})",
            "unityads.banner.latency: expected a number of seconds, 0 or more, got \"slow\""},
        BadDocument{"ErrorCodeOfOtherNetwork",
                    R"({"unityads":{"rewarded":{"error_code":"network_error"}}})",
                    "unityads.rewarded.error_code: expected one of initialize_failed"},
        BadDocument{"UnknownKey", R"({"gma":{"rewarded":{"fil_rate":0.5}}})",
                    "gma.rewarded.fil_rate: unknown key"},
        BadDocument{"KeyNotForBanner", R"({"gma":{"banner":{"watch":"skip"}}})",
                    "gma.banner.watch: unknown key"},
        BadDocument{"FormatTheNetworkLacks", R"({"unityads":{"app_open":{}}})",
                    "unityads.app_open: unknown section"},
        BadDocument{"UnknownFault", R"({"gma":{"app_open":{"fault":"sometimes"}}})",
                    "gma.app_open.fault: expected one of none, duplicate, never, neither"},
        BadDocument{"InitFailNotBool", R"({"unityads":{"init":{"fail":"yes"}}})",
                    "unityads.init.fail: expected true or false"},
        BadDocument{"BadPlacementFormat", R"({"unityads":{"placements":{"P":"native"}}})",
                    "unityads.placements.P: expected banner, interstitial or rewarded"},
        BadDocument{"BadRegion", R"({"consent":{"region":"mars"}})",
                    "consent.region: expected eea or other, got \"mars\""},
        BadDocument{"BadReviewError", R"({"review":{"error":"boom"}})", "review.error: expected"},
        BadDocument{"NegativeSeed", R"({"seed":-3})", "seed: expected a whole number"},
        BadDocument{"PauseNotBool", R"({"full_screen_pauses_app":"yes"})",
                    "full_screen_pauses_app: expected true or false, got \"yes\""},
        BadDocument{"NegativeJitter", R"({"gma":{"banner":{"latency_jitter":-1}}})",
                    "gma.banner.latency_jitter: expected a number of seconds"},
        BadDocument{"UnknownSection", R"({"gmaa":{}})", "gmaa: unknown section"}),
    [](const auto& info) { return std::string(info.param.name); });

// The seed of 7 and the fill rate of 0.2 would be accepted on their own. The latency of -1 must
// reject the whole document, leaving the default seed and the fill rate of 1.0.
TEST(SandboxConfigFile, BadFieldChangesNothing) {
    SandboxConfig config;
    auto error = config.Apply(
        json::parse(R"({"seed":7,"gma":{"interstitial":{"fill_rate":0.2,"latency":-1}}})"),
        "f.json");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(config.seed, SandboxConfig{}.seed);
    EXPECT_DOUBLE_EQ(config.Format(Network::Gma, AdFormat::Interstitial).fillRate, 1.0);
}

TEST(SandboxConfigFile, MissingAndMalformedFilesAreNamed) {
    auto missing = LoadSandboxConfig("/nonexistent/sandbox.json");
    ASSERT_TRUE(missing.error.has_value());
    EXPECT_NE(missing.error->find("/nonexistent/sandbox.json: cannot open"), std::string::npos);

    // The process id in the name keeps test runs at the same time from sharing the file.
    auto path = std::filesystem::temp_directory_path() /
                ("fo-sandbox-bad-" + std::to_string(::getpid()) + ".json");
    // The comma before the closing brace is what makes this invalid JSON. The temporary stream
    // closes at the end of the statement, so the text is on disk before the load.
    std::ofstream(path) << "{ \"seed\": 1, }";
    auto malformed = LoadSandboxConfig(path);
    // Removed before the checks, since a failing ASSERT would return and leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(malformed.error.has_value());
    EXPECT_NE(malformed.error->find(path.string() + ": not valid JSON"), std::string::npos);
}

TEST(SandboxConfigSet, ChangesTheNamedValue) {
    SandboxConfig config;
    // "admob" is another name for gma, and "unity" on the next line for unityads; the checks below
    // read both back under the usual networks.
    EXPECT_FALSE(config.Set("admob", "rewarded", "watch", "skip"));
    EXPECT_FALSE(config.Set("unity", "interstitial", "fault", "duplicate"));
    EXPECT_FALSE(config.Set("gma", "banner", "fill_rate", "0.25"));
    // The text looks like a number but must be kept as text, because the field is a string.
    EXPECT_FALSE(config.Set("gma", "interstitial", "error_message", "42"));
    // "init" takes the place of a format and reaches the network's start-up settings.
    EXPECT_FALSE(config.Set("unityads", "init", "fail", "true"));
    EXPECT_EQ(config.Format(Network::Gma, AdFormat::Rewarded).watch, WatchOutcome::Skip);
    EXPECT_EQ(config.Format(Network::UnityAds, AdFormat::Interstitial).fault, FaultMode::Duplicate);
    EXPECT_DOUBLE_EQ(config.Format(Network::Gma, AdFormat::Banner).fillRate, 0.25);
    EXPECT_EQ(config.Format(Network::Gma, AdFormat::Interstitial).errorMessage, "42");
    EXPECT_TRUE(config.Init(Network::UnityAds).fail);
}

// Only run-time settings reach the public test units; the file's values do not.
TEST(SandboxConfigSet, MarksFillAndFaultAsSetAtRunTime) {
    SandboxConfig config;
    ASSERT_FALSE(config.Apply(json::parse(R"({"full_screen_pauses_app":true,
        "gma":{"interstitial":{"fill_rate":0,"fault":"never","latency_jitter":0.5}}})"),
                              "content/sandbox.json"));
    const auto& fromFile = config.Format(Network::Gma, AdFormat::Interstitial);
    EXPECT_TRUE(config.fullScreenPausesApp);
    EXPECT_DOUBLE_EQ(fromFile.latencyJitter, 0.5);
    EXPECT_FALSE(fromFile.fillRateSetAtRunTime);
    EXPECT_FALSE(fromFile.faultSetAtRunTime);
    // The file already gave 0, so the mark depends on how the value was set and not on whether it
    // changed.
    EXPECT_FALSE(config.Set("gma", "interstitial", "fill_rate", "0"));
    EXPECT_TRUE(config.Format(Network::Gma, AdFormat::Interstitial).fillRateSetAtRunTime);
    // Each key has its own mark, so setting the fill rate leaves the fault unmarked; the last
    // check shows that other formats are not marked either.
    EXPECT_FALSE(config.Format(Network::Gma, AdFormat::Interstitial).faultSetAtRunTime);
    EXPECT_FALSE(config.Set("gma", "interstitial", "fault", "never"));
    EXPECT_TRUE(config.Format(Network::Gma, AdFormat::Interstitial).faultSetAtRunTime);
    EXPECT_FALSE(config.Format(Network::Gma, AdFormat::AppOpen).fillRateSetAtRunTime);
}

struct BadSet {
    const char* network;
    const char* format;
    const char* key;
    const char* value;
    const char* expected;
};

class SandboxConfigBadSet : public ::testing::TestWithParam<BadSet> {};

TEST_P(SandboxConfigBadSet, ReportsTheFieldAndKeepsTheValue) {
    SandboxConfig config;
    // A copy to compare with after the refused call.
    const SandboxConfig before = config;
    const auto& p = GetParam();
    auto error = config.Set(p.network, p.format, p.key, p.value);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(p.expected), std::string::npos) << *error;
    // Watch and fill rate are the two valid keys that the table gives bad values for, so these are
    // the fields a half-done Set could have changed.
    EXPECT_EQ(config.Format(Network::Gma, AdFormat::Rewarded).watch,
              before.Format(Network::Gma, AdFormat::Rewarded).watch);
    EXPECT_DOUBLE_EQ(config.Format(Network::Gma, AdFormat::Interstitial).fillRate,
                     before.Format(Network::Gma, AdFormat::Interstitial).fillRate);
}

// The rows go wrong at different steps: the network, the format, the value and the key. The fourth
// row also fixes the start of the message, which repeats the setting as it was given.
INSTANTIATE_TEST_SUITE_P(
    Cases, SandboxConfigBadSet,
    ::testing::Values(
        BadSet{"chartboost", "interstitial", "fill_rate", "1", "unknown network \"chartboost\""},
        BadSet{"gma", "video", "fill_rate", "1", "gma has no format \"video\""},
        BadSet{"unityads", "native", "fill_rate", "1", "unityads has no format \"native\""},
        BadSet{"gma", "interstitial", "fill_rate", "lots",
               "ads-config gma interstitial fill_rate: expected a number from 0 to 1, got lots"},
        BadSet{"gma", "interstitial", "fill_rate", "2", "expected a number from 0 to 1, got 2"},
        BadSet{"gma", "rewarded", "watch", "unknown", "expected complete or skip"},
        BadSet{"gma", "rewarded", "colour", "red", "unknown key \"colour\" for rewarded"},
        BadSet{"gma", "init", "seed", "1", "unknown key \"seed\""}),
    [](const auto& info) {
        // The index keeps the names unique, as several rows share a format and key: rows 3 and 4
        // become interstitial_fill_rate_3 and interstitial_fill_rate_4.
        return std::string(info.param.format) + "_" + info.param.key + "_" +
               std::to_string(info.index);
    });

TEST(SandboxConfigSet, ConsentSettings) {
    SandboxConfig config;
    EXPECT_FALSE(config.SetConsentRegion("other"));
    EXPECT_FALSE(config.SetConsentAnswer("decline"));
    EXPECT_EQ(config.consent.region, ConsentRegion::Other);
    EXPECT_EQ(config.consent.answer, ConsentAnswer::Decline);
    // An unknown region is refused, and the earlier "other" must survive it, as the last check
    // confirms.
    EXPECT_TRUE(config.SetConsentRegion("us"));
    EXPECT_TRUE(config.SetConsentAnswer("maybe"));
    EXPECT_EQ(config.consent.region, ConsentRegion::Other);
}

TEST(SandboxConfigPlacements, MapFirstThenName) {
    SandboxConfig config;
    // With no mapping set, the name decides, whether the word is written "Rewarded" or "banner". A
    // name with neither, such as "video", falls back to interstitial.
    EXPECT_EQ(config.PlacementFormat("Rewarded_Android"), AdFormat::Rewarded);
    EXPECT_EQ(config.PlacementFormat("bannerBottom"), AdFormat::Banner);
    EXPECT_EQ(config.PlacementFormat("video"), AdFormat::Interstitial);
    // An explicit mapping wins over the name, so the same placement now gives rewarded.
    config.SetPlacementFormat("video", AdFormat::Rewarded);
    EXPECT_EQ(config.PlacementFormat("video"), AdFormat::Rewarded);
}

}  // namespace
}  // namespace fo::sandbox
