// content/ads.json: the shipped file, and every fault named by its field.

#include "ads/AdsContent.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Exercises the ads content reader at two levels: LoadAdsContent is given paths and returns
// content together with an optional error, while ParseAdsContent is given JSON already parsed and
// fills a caller's AdsContent. The file cases cover the shipped document, an absent one and a
// truncated one; the table of bad documents then pins the exact error text for each fault. An
// error and applied values exclude each other throughout. The shipped path is built from this
// source's own location, so the working directory does not matter but the source tree must be
// present when the test runs.
std::filesystem::path ShippedContent() {
    return std::filesystem::path(__FILE__).parent_path() / "../../content/ads.json";
}

TEST(AdsContentFile, TheShippedFileLoadsWithEverySettingsField) {
    const AdsContentLoad load = LoadAdsContent(ShippedContent());
    // The message is evaluated only when the check fails, so the empty optional is not
    // dereferenced on success.
    ASSERT_FALSE(load.error.has_value()) << *load.error;
    const AdsContent& c = load.content;
    EXPECT_TRUE(c.isTestAds);
    EXPECT_EQ(c.MenuSceneName, "Menu");
    // Both lists must hold an entry before the [0] accesses below.
    ASSERT_FALSE(c.interstitialAdSequences.empty());
    ASSERT_FALSE(c.rewardedAdSequences.empty());
    // Vector equality includes order, so ADMOB has to come first and UNITY second.
    const std::vector<AdNetwork> both{AdNetwork::ADMOB, AdNetwork::UNITY};
    EXPECT_EQ(c.interstitialAdSequences[0].adNetworks, both);
    EXPECT_EQ(c.rewardedAdSequences[0].adNetworks, both);
    // The calendar check goes beyond the separate ranges: day 31 with month 2 passes a [1, 31]
    // limit, but ok() is false for it.
    const std::chrono::year_month_day date{std::chrono::year(c.Year),
                                           std::chrono::month(static_cast<unsigned>(c.Month)),
                                           std::chrono::day(static_cast<unsigned>(c.Day))};
    EXPECT_TRUE(date.ok());
    // A field counts as present in either map, since positions and ids are stored apart.
    for (std::string_view field : AdSettingsFieldNames()) {
        EXPECT_TRUE(c.positions.contains(field) || c.ids.contains(field)) << field;
    }
}

TEST(AdsContentFile, AMissingFileIsReported) {
    const AdsContentLoad load = LoadAdsContent("/nonexistent/ads.json");
    ASSERT_TRUE(load.error.has_value());
    EXPECT_NE(load.error->find("/nonexistent/ads.json: cannot open"), std::string::npos);
}

TEST(AdsContentFile, AMalformedFileIsReportedAndLeavesTheDefaults) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "malformed-ads.json";
    {
        // The inner scope closes the stream, which flushes the text to disk before the loader
        // opens the file.
        std::ofstream out(file);
        out << R"({"Day": 3, "MenuSceneName": )";
    }
    const AdsContentLoad load = LoadAdsContent(file);
    ASSERT_TRUE(load.error.has_value());
    // The text is 28 characters long and ends where a value is due, so the fault is placed one
    // past the end, at column 29.
    EXPECT_EQ(*load.error, file.string() + ": not valid JSON at line 1, column 29");
    // Day was complete in the text before the break, yet nothing read from a broken file may be
    // kept.
    EXPECT_EQ(load.content.Day, AdsContent{}.Day);
    std::filesystem::remove(file);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The error leaves out the "ads.json: " prefix, which the test adds.
struct BadCase {
    const char* name;
    const char* document;
    const char* error;
};

class AdsContentErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AdsContentErrorTest, NamesTheField) {
    AdsContent content;
    content.MenuSceneName = "Untouched";
    // Documents in the table must be well-formed JSON, because json::parse throws on bad syntax
    // before the function under test is reached.
    const auto error = ParseAdsContent(json::parse(GetParam().document), "ads.json", content);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, std::string("ads.json: ") + GetParam().error);
    EXPECT_EQ(content.MenuSceneName, "Untouched") << "nothing applied from a bad file";
}

// WrappedYear is 2^32 + 2024: cut to 32 bits before the range check it would become 2024 and pass,
// so the check has to see the full value. LongSequence has nine entries against a limit of eight.
// The outer list needs at least one sequence, while a sequence itself may be empty.
INSTANTIATE_TEST_SUITE_P(
    Documents, AdsContentErrorTest,
    ::testing::Values(
        BadCase{"NotAnObject", R"([1, 2])", "(document): expected an object"},
        BadCase{"UnknownField", R"({"MenuScene": "Menu"})", "MenuScene: unknown field"},
        BadCase{"DayNotANumber", R"({"Day": "1"})", "Day: expected a whole number, found \"1\""},
        BadCase{"TestAdsNotABool", R"({"isTestAds": 1})",
                "isTestAds: expected true or false, found 1"},
        BadCase{"NoSequence", R"({"rewardedAdSequences": []})",
                "rewardedAdSequences: 0 entries out of range [1, 16]"},
        BadCase{"LongSequence",
                R"({"rewardedAdSequences": [["ADMOB", "UNITY", "ADMOB", "UNITY", "ADMOB",
                    "UNITY", "ADMOB", "UNITY", "ADMOB"]]})",
                "rewardedAdSequences[0]: 9 entries out of range [0, 8]"},
        BadCase{"LateDay", R"({"Day": 32})", "Day: 32 out of range [1, 31]"},
        BadCase{"WrappedYear", R"({"Year": 4294969320})",
                "Year: 4294969320 out of range [2000, 2100]"},
        BadCase{"NotANetwork", R"({"interstitialAdSequences": [["ADMOB", "CHARTBOOST"]]})",
                "interstitialAdSequences[0]: \"CHARTBOOST\" is not a network; expected \"ADMOB\" "
                "or \"UNITY\""},
        BadCase{"BadPosition", R"({"settings": {"bannerRectPosition": "Middle"}})",
                "settings.bannerRectPosition: expected Bottom, Top, BottomLeft, BottomRight, "
                "TopLeft or TopRight"},
        BadCase{"IdNotText", R"({"settings": {"rewardedAndroid": 5}})",
                "settings.rewardedAndroid: expected a text, found 5"},
        BadCase{"NotASettingsField", R"({"settings": {"bannerColour": "red"}})",
                "settings.bannerColour: not an AdSettings field"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names starting with an underscore are skipped at the top level and inside settings alike; other
// unknown names are errors.
TEST(AdsContentFile, CommentsAreSkippedAndValuesRead) {
    AdsContent content;
    const auto error = ParseAdsContent(json::parse(R"({
        "_comment": "x", "Day": 2, "Month": 3, "Year": 2031, "isTestAds": false,
        "MenuSceneName": "Hub", "rewardedAdSequences": [["UNITY"], []],
        "settings": {"_note": "y", "bannerSimplePosition": "TopLeft", "NativeAdanceID": "n"}})"),
                                       "ads.json", content);
    ASSERT_FALSE(error.has_value()) << *error;
    EXPECT_EQ(content.Year, 2031);
    EXPECT_FALSE(content.isTestAds);
    EXPECT_EQ(content.MenuSceneName, "Hub");
    // The empty second sequence still counts as an entry.
    ASSERT_EQ(content.rewardedAdSequences.size(), 2u);
    EXPECT_EQ(content.rewardedAdSequences[0].adNetworks, std::vector<AdNetwork>{AdNetwork::UNITY});
    EXPECT_EQ(content.positions.at("bannerSimplePosition"), BannersPosition::TopLeft);
    EXPECT_EQ(content.ids.at("NativeAdanceID"), "n");
}

}  // namespace
