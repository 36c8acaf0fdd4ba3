/*
 * Checks that analytics events and share requests leave the records the game can read back. Events
 * go through LogEvent to a file with one JSON object per line, which the tests read both raw and
 * through ReadLog. Shares are kept in a history and handed to a presenter callback.
 */
#include "SandboxFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace fo::testing {
namespace {

class AnalyticsSandbox : public SandboxFixture {
protected:
    // Reads the file afresh on each call and gives an empty list if it cannot be opened. Splitting
    // on line ends means an unescaped newline in a value would show up as an extra line.
    std::vector<std::string> FileLines() {
        std::ifstream in(dataDir / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(AnalyticsSandbox, EventLandsInTheFileAsAJsonLine) {
    ASSERT_TRUE(sdk->Analytics().LogEvent("MainManue", "Start_Scne", "1"));
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 1u);
    auto line = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(line["event"], "MainManue");
    // The parameter's name is itself the key inside "params".
    EXPECT_EQ(line["params"]["Start_Scne"], "1");
    EXPECT_TRUE(sdk->HasLoggedAnalytics("MainManue"));
    EXPECT_FALSE(sdk->HasLoggedAnalytics("Other"));
}

TEST_F(AnalyticsSandbox, EventsAppendAndValuesAreEscaped) {
    sdk->Analytics().LogEvent("first", "p", "a");
    // A quote, a newline and a backslash each need escaping in JSON. The newline would also break
    // the one-line-per-event rule.
    sdk->Analytics().LogEvent("quote\"d", "line\nbreak", "back\\slash");
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    auto events = sdk->Analytics().ReadLog();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "quote\"d");
    EXPECT_EQ(events[1].parameterName, "line\nbreak");
    EXPECT_EQ(events[1].parameterValue, "back\\slash");
}

TEST_F(AnalyticsSandbox, UnwritableFileIsLoggedNotFatal) {
    // A separate object, so the fixture's own log plays no part in the result.
    analytics::Analytics broken(dataDir / "missing" / "dir");
    EXPECT_FALSE(broken.LogEvent("MainManue", "Start_Scne", "1"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Analytics: cannot write"));
    // An event that could not be written does not count as logged.
    EXPECT_FALSE(broken.HasLogged("MainManue"));
}

TEST_F(AnalyticsSandbox, ShareIsRecordedAndPresented) {
    std::vector<std::string> presented;
    sdk->Share().SetPresenter(
        [&](const share::ShareRequest& r) { presented.push_back(r.SheetText()); });
    sdk->Share().Share("Field Ops",
                       "https://play.google.com/store/apps/details?id=com.fieldops.game");
    ASSERT_EQ(sdk->Share().History().size(), 1u);
    EXPECT_EQ(sdk->Share().History()[0].title, "Field Ops");
    // The sheet text is the title and the link joined by a newline.
    EXPECT_EQ(presented,
              (std::vector<std::string>{
                  "Field Ops\nhttps://play.google.com/store/apps/details?id=com.fieldops.game"}));
}

}  // namespace
}  // namespace fo::testing
