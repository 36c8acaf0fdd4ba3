/*
 * Drives the sandbox's analytics log and share service and checks what they leave behind. Events
 * go in through LogEvent and are checked on two sides: as raw lines of `analytics.jsonl` in the
 * data dir, and through the log's own readers. The later cases cover the file itself: a directory
 * that isn't there, rotation by size, permissions and a symbolic link in its place. Sharing is
 * checked through its history and a presenter callback.
 */
#include "SandboxFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace fo::testing {
namespace {

class AnalyticsSandbox : public SandboxFixture {
protected:
    // Reads the file afresh on each call, and a missing file gives an empty list. Lines are split
    // at raw newlines, so a newline that was written unescaped inside a value would show up as an
    // extra line.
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
    EXPECT_EQ(line["params"]["Start_Scne"], "1");
    EXPECT_TRUE(sdk->HasLoggedAnalytics("MainManue"));
    EXPECT_FALSE(sdk->HasLoggedAnalytics("Other"));
}

TEST_F(AnalyticsSandbox, EventsAppendAndValuesAreEscaped) {
    sdk->Analytics().LogEvent("first", "p", "a");
    // Holds a quote, a newline and a backslash, the characters that would break a JSON line if
    // written raw. Two lines in the file show the newline was escaped, and ReadLog must undo the
    // escaping.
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
    // Neither directory in this path exists, so the file can't be opened for writing.
    analytics::Analytics broken(dataDir / "missing" / "dir");
    EXPECT_FALSE(broken.LogEvent("MainManue", "Start_Scne", "1"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Analytics: cannot write"));
    // An event that failed to reach the file must not count as logged.
    EXPECT_FALSE(broken.HasLogged("MainManue"));
}

TEST_F(AnalyticsSandbox, ShareIsRecordedAndPresented) {
    std::vector<std::string> presented;
    // The presenter captures a local vector by reference, so nothing may be shared after this test
    // body ends.
    sdk->Share().SetPresenter(
        [&](const share::ShareRequest& r) { presented.push_back(r.SheetText()); });
    sdk->Share().Share("Field Ops",
                       "https://play.google.com/store/apps/details?id=com.fieldops.game");
    ASSERT_EQ(sdk->Share().History().size(), 1u);
    EXPECT_EQ(sdk->Share().History()[0].title, "Field Ops");
    EXPECT_EQ(presented,
              (std::vector<std::string>{
                  "Field Ops\nhttps://play.google.com/store/apps/details?id=com.fieldops.game"}));
}

// The log is kept to two files of a megabyte: past that the current one becomes ".1",
// replacing the one before, and reading back sees both in order.
TEST_F(AnalyticsSandbox, TheLogRotatesInsteadOfGrowingWithoutLimit) {
    analytics::Analytics& log = sdk->Analytics();
    // With this padding a line is a little over 1000 bytes, so a megabyte fills after roughly a
    // thousand events. The cap of 5000 turns a log that never rotates into a failure instead of an
    // endless loop.
    const std::string padding(1000, 'x');
    int written = 0;
    while (!std::filesystem::exists(log.RotatedPath())) {
        ASSERT_TRUE(log.LogEvent("Level_" + std::to_string(written++), "pad", padding));
        ASSERT_LT(written, 5000) << "never rotated";
    }
    ASSERT_TRUE(log.LogEvent("AfterRotation", "p", "1"));
    // 3000 such lines come to about three megabytes, enough to rotate again and replace the first
    // rotated file.
    for (int i = 0; i < 3000; ++i) {
        log.LogEvent("Filler", "pad", padding);
    }
    // The slack of 2048 bytes leaves room for the line that crosses the limit, which is just over
    // 1000 bytes here.
    EXPECT_LE(std::filesystem::file_size(log.FilePath()),
              analytics::Analytics::kMaxFileBytes + 2048);
    EXPECT_LE(std::filesystem::file_size(log.RotatedPath()),
              analytics::Analytics::kMaxFileBytes + 2048);
    EXPECT_TRUE(log.HasLogged("Filler"));
    EXPECT_EQ((std::filesystem::status(log.FilePath()).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A link planted at the log is never written through.
TEST_F(AnalyticsSandbox, ALinkAtTheLogIsNotWrittenThrough) {
    const auto victim = dataDir / "elsewhere.txt";
    { std::ofstream(victim) << "keep\n"; }
    // create_symlink throws if the name is taken, so this relies on nothing having been logged
    // yet.
    std::filesystem::create_symlink(victim, dataDir / "analytics.jsonl");
    EXPECT_FALSE(sdk->Analytics().LogEvent("MainManue", "Start_Scne", "1"));
    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep\n");
}

}  // namespace
}  // namespace fo::testing
