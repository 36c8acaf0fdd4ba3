#include "automation/Driver.h"
#include "automation/Script.h"
#include "platform/app/AppServices.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/store/MemoryStore.h"

#include <unistd.h>

#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include <sstream>

namespace fo::automation {
namespace {

// Lights a lamp object a given time after the scene starts.
class DelayedLamp : public Component {
public:
    explicit DelayedLamp(double delay) : delay_(delay) {}

protected:
    void Start() override {
        // The lamp is looked up when the delay has passed, not here, so it may be created after
        // this component is added, as the test scene does. A child named Lamp must exist by then.
        Invoke(
            "Light", [this] { gameObject().FindChild("Lamp")->SetActive(true); }, delay_);
    }

private:
    double delay_;
};

class DriverTest : public ::testing::Test {
protected:
    // The body runs once all members below are built, so the addresses given to the engine already
    // belong to finished objects.
    DriverTest() {
        engine.services().Provide<KeyValueStore>(&store);
        engine.services().Provide<AppServices>(&app);
        // Registered with a number and a name, and the scripts load it by either: "scene 1" or
        // "scene Test".
        engine.scenes().Add(1, "Test", [](Engine& e) {
            GameObject* root = e.CreateObject("Room");
            root->AddComponent<DelayedLamp>(2.0);
            // The lamp starts switched off, so a script that finds it active knows that the
            // two-second delay has run out.
            e.CreateObject("Lamp", root)->SetActive(false);
        });
    }

    // Returns the driver's exit code. The old text is dropped first, so a search in the output
    // cannot match something an earlier script printed. The driver itself is kept, along with what
    // it remembers between scripts.
    int Run(const std::string& script) {
        out.str("");
        std::istringstream in(script);
        return driver.Run(in);
    }

    // Members are built in this order. The clock must come before the engine, and the engine and
    // output stream before the driver, because each is passed to the one that needs it.
    LogCapture quiet;
    DeterministicClock clock;
    Engine engine{clock};
    MemoryStore store;
    AppServices app;
    std::ostringstream out;
    // The last argument selects JSON output; false prints plain text.
    Driver driver{engine, out, false};
};

TEST_F(DriverTest, StoreCommandsWriteReadAndCompareWithType) {
    EXPECT_EQ(Run("store-set LevelNumber int 4\n"
                  "store-set TotalScore float 12.5\n"
                  "expect store LevelNumber 4\n"
                  "expect store TotalScore 12.5\n"
                  "store-get LevelNumber\n"),
              0)
        << out.str();
    // Reads the store directly, so the test does not rest on the driver's own "expect store" being
    // right.
    EXPECT_EQ(store.GetInt("LevelNumber"), 4);
    EXPECT_FLOAT_EQ(store.GetFloat("TotalScore"), 12.5f);
    EXPECT_NE(out.str().find("LevelNumber int 4"), std::string::npos);

    // Expecting a value for a key that is not set is a failed expectation, exit 1, and not a
    // malformed line.
    EXPECT_EQ(Run("store-reset\nexpect store LevelNumber 4\n"), 1);
    EXPECT_NE(out.str().find("LevelNumber is not set"), std::string::npos);
}

TEST_F(DriverTest, FailedExpectationReportsItsLineAndStops) {
    EXPECT_EQ(Run("# a comment\n"
                  "\n"
                  "store-set Coins int 1\n"
                  "expect store Coins 2\n"
                  "store-set Coins int 9\n"),
              1);
    EXPECT_NE(out.str().find("line 4: FAILED expect store Coins 2"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("found: Coins int 1"), std::string::npos);
    EXPECT_EQ(store.GetInt("Coins"), 1) << "lines after a failure must not run";
}

TEST_F(DriverTest, MalformedLinesExitTwoWithTheirNumber) {
    struct Case {
        const char* script;
        const char* expected;
    };
    // Each script has a single bad line. Where a good line stands before it, the reported number
    // must be 2, which shows that counting starts at 1 and includes lines without a fault.
    const Case cases[] = {
        {"frames 1\nfly-away\n", "line 2: malformed"},
        {"store-set Coins int\n", "line 1: malformed"},
        {"store-set Coins text 3\n", "type must be int or float"},
        {"store-set Coins int three\n", "not an int"},
        {"frames 1\nexpect text \"unterminated\n", "unterminated quote"},
        {"expect nothing-like-this 1\n", "unknown expectation"},
        {"advance -1\n", "SECONDS"},
        {"wait-until scene Test\n", "TIMEOUT"},
        {"scene NoSuchScene\n", "no scene NoSuchScene"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script), 2) << c.script;
        EXPECT_NE(out.str().find(c.expected), std::string::npos) << c.script << " -> " << out.str();
    }
}

TEST_F(DriverTest, AMalformedLineAnywhereStopsTheScriptBeforeAnyLineRuns) {
    // Each script opens with a store-set and a frames command that are valid. Had either run
    // before the bad line was found, the key or the frame count would show it. In the last script
    // the stray quote sits in a comment and is no fault; "frames 1.5" is.
    const char* scripts[] = {
        "store-set Coins int 5\nframes 2\nfly-away\n",
        "store-set Coins int 5\nframes 2\nexpect store Coins\n",
        "store-set Coins int 5\nframes 2\nwait-until scene Test nan\n",
        "store-set Coins int 5\nframes 2\nexpect text \"unterminated\n",
        "store-set Coins int 5\n# a comment \"with a stray quote\nframes 2\nframes 1.5\n",
    };
    for (const char* script : scripts) {
        EXPECT_EQ(Run(script), 2) << script;
        EXPECT_NE(out.str().find("malformed"), std::string::npos) << script << out.str();
        EXPECT_FALSE(store.HasKey("Coins"))
            << "line 1 ran before a later malformed line: " << script;
        EXPECT_EQ(engine.time().frameCount, 0) << script;
    }
}

TEST_F(DriverTest, ExpectStoreComparesWholeNumbersExactlyAndFloatsClosely) {
    store.SetInt("Coins", 1000050);
    store.SetFloat("Volume", 0.1f);
    store.SetFloat("Score", 1000000.0f);
    // NaN is unequal to everything, and any comparison of a difference with a tolerance is false
    // for it. A check written as "fail if the difference is too large" would therefore accept it,
    // so two cases demand a failure.
    store.SetFloat("Broken", std::numeric_limits<float>::quiet_NaN());
    struct Case {
        const char* expectation;
        int exit;
    };
    // The int cases leave no tolerance: 1000049 fails against 1000050. The float cases bound it
    // from both sides: 0.1000001 passes for 0.1, but 1000050 fails against 1000000, a relative
    // difference of 0.00005. Expecting nan or inf is malformed, exit 2.
    const Case cases[] = {
        {"expect store Coins 1000050", 0}, {"expect store Coins 1000000", 1},
        {"expect store Coins 1000049", 1}, {"expect store Coins 1000050.5", 1},
        {"expect store Volume 0.1", 0},    {"expect store Volume 0.1000001", 0},
        {"expect store Volume 0.11", 1},   {"expect store Score 1000000", 0},
        {"expect store Score 1000050", 1}, {"expect store Broken 0", 1},
        {"expect store Broken 1e30", 1},   {"expect store Coins nan", 2},
        {"expect store Volume inf", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string(c.expectation) + "\n"), c.exit) << c.expectation << "\n"
                                                                  << out.str();
    }
}

TEST_F(DriverTest, NumbersThatCannotBePlayedAreMalformed) {
    // Several values lie just past a type's limit: 4294967296 is one more than an unsigned 32-bit
    // seed can hold, 2147483648 one more than a signed 32-bit int, and 1e300 fits a double but not
    // a float. The second number of advance is the step; zero, negative, tiny and over-long steps
    // are refused.
    const char* const lines[] = {
        "advance nan",
        "advance inf",
        "advance -inf",
        "advance -1",
        "advance 1e300",
        "advance 100000000",
        "advance 1 nan",
        "advance 1 inf",
        "advance 1 0",
        "advance 1 -0.5",
        "advance 1 2",
        "advance 1 1e-30",
        "advance 0x10",
        "frames -1",
        "frames 99999999999",
        "frames nan",
        "frames 1.5",
        "seed -1",
        "seed 4294967296",
        "seed nan",
        "store-set Volume float nan",
        "store-set Volume float 1e300",
        "store-set Coins int 2147483648",
        "wait-until scene Test nan",
        "wait-until scene Test inf",
        "wait-until scene Test 1e300",
        "offline maybe",
        "expect active Room maybe",
    };
    for (const char* line : lines) {
        EXPECT_EQ(Run(std::string(line) + "\n"), 2) << line << "\n" << out.str();
        EXPECT_NE(out.str().find("line 1: malformed"), std::string::npos) << line;
    }
    // One check after the loop is enough, because all the lines ran on the same engine and a
    // single frame from any of them would still be counted.
    EXPECT_EQ(engine.time().frameCount, 0) << "no malformed line may run a frame";
    EXPECT_FALSE(store.HasKey("Volume"));
    EXPECT_FALSE(store.HasKey("Coins"));
}

TEST_F(DriverTest, NumbersAtTheEdgesOfTheirRangeRun) {
    // The accepted side of the limits: 4294967295 is the largest unsigned 32-bit value and
    // -2147483648 the smallest signed one. A step of exactly 1, a leading plus sign and zero
    // durations are valid too.
    EXPECT_EQ(Run("seed 4294967295\n"
                  "seed 0\n"
                  "advance 0\n"
                  "advance +0.5 0.25\n"
                  "advance 1 1\n"
                  "frames 0\n"
                  "store-set Coins int -2147483648\n"
                  "expect store Coins -2147483648\n"),
              0)
        << out.str();
    // Only two lines move the clock: 0.5 s in steps of 0.25 and 1 s in a single step, together 1.5
    // s. "advance 0" and "frames 0" add nothing.
    EXPECT_NEAR(engine.time().realtimeSinceStartup, 1.5, 1e-9);
}

TEST_F(DriverTest, CommentsAreSkippedWhateverTheyHold) {
    EXPECT_EQ(Run("# the player's \"quote\n"
                  "   # an indented \"comment\n"
                  "#\n"
                  "store-set Coins int 2 # two coins, \"unbalanced\n"
                  "store-set Title int 3 #no space before the word\n"
                  "expect store Coins 2   # still two\n"
                  "expect store Title 3\n"),
              0)
        << out.str();
    // Three of the seven lines are comments alone and are not counted, which leaves two store-set
    // and two expect commands.
    EXPECT_NE(out.str().find("script finished: 4 commands"), std::string::npos) << out.str();
}

TEST_F(DriverTest, SceneAndActiveExpectationsFollowTheDeterministicClock) {
    // The lamp lights 2 s after the scene starts. At 1 s it must still be off, and at 1 + 1.1 =
    // 2.1 s it must be on; the extra 0.1 s leaves room for the frame in which the timer fires.
    EXPECT_EQ(Run("scene Test\n"
                  "expect scene Test\n"
                  "expect active Room/Lamp false\n"
                  "advance 1\n"
                  "expect active Room/Lamp false\n"
                  "advance 1.1\n"
                  "expect active Room/Lamp true\n"),
              0)
        << out.str();
}

TEST_F(DriverTest, WaitUntilAdvancesUntilTrueOrFailsAtTheTimeout) {
    EXPECT_EQ(Run("scene 1\nwait-until active Room/Lamp true 5\n"), 0) << out.str();
    // The wait ends when the lamp lights and does not use up its 5 s. The tolerance allows for the
    // last frame going slightly past 2 s.
    EXPECT_NEAR(engine.time().time, 2.0, 0.05);

    // Loading the scene again builds a new lamp with a new delay, so 0.5 s is too short although
    // the engine's clock is already past 2 s.
    EXPECT_EQ(Run("scene 1\nwait-until active Room/Lamp true 0.5\n"), 1);
    EXPECT_NE(out.str().find("after 0.5 s"), std::string::npos) << out.str();
}

TEST_F(DriverTest, ExpectLogOnlySeesLinesSinceTheLastMatch) {
    Log::Info("first marker");
    EXPECT_EQ(Run("expect log \"first marker\"\n"), 0) << out.str();
    // The driver keeps its place in the log from one script to the next, so the line matched by
    // the previous Run is behind it. A test that needs the same text twice must log it twice.
    EXPECT_EQ(Run("expect log \"first marker\"\n"), 1) << "a seen line must not match again";
    Log::Info("second marker");
    EXPECT_EQ(Run("expect log \"second\"\n"), 0);
}

TEST_F(DriverTest, TreePrintsPathsActivityAndComponents) {
    EXPECT_EQ(Run("scene Test\ntree\n"), 0);
    // Component types are printed without the outer fo:: but with the inner namespaces, so moving
    // DelayedLamp to another namespace changes this text.
    EXPECT_NE(out.str().find("Room [active] {automation::(anonymous namespace)::DelayedLamp}"),
              std::string::npos)
        << out.str();
    // The two leading spaces are the indent of a child under its parent, and the empty braces mean
    // it has no components.
    EXPECT_NE(out.str().find("  Room/Lamp [inactive] {}"), std::string::npos) << out.str();
    EXPECT_EQ(Run("tree Nowhere\n"), 1);
}

TEST_F(DriverTest, OfflineSwitchesReachability) {
    EXPECT_EQ(Run("offline on\n"), 0);
    // Asks the same AppServices object that was given to the engine, so this sees the command's
    // effect and not its printed answer.
    EXPECT_FALSE(app.IsInternetReachable());
    EXPECT_EQ(Run("offline off\n"), 0);
    EXPECT_TRUE(app.IsInternetReachable());
}

TEST_F(DriverTest, JsonModePrintsOneObjectForEveryOutcome) {
    struct Case {
        std::string script;
        int exit;
        std::size_t objects;
        const char* lastKey;  // what the last object reports
    };
    // A comment prints no object, so the first script gives two for its three lines. The byte
    // cases matter because the JSON library's dump() throws by default on text that is not valid
    // UTF-8; the driver has to deal with such bytes before or while it prints.
    const Case cases[] = {
        {"store-set A int 1\n# a comment\nstore-get A\n", 0, 2, "result"},
        {"store-set A int 1\nexpect store A 2\n", 1, 2, "found"},
        // A malformed line is the one object: every line is checked before any runs.
        {"store-set A int 1\nadvance nan\n", 2, 1, "error"},
        {"frames 1\nexpect text \"unterminated\n", 2, 1, "error"},
        {"tree Nowhere\n", 1, 1, "refused"},
        // Bytes that are not UTF-8, in the line and in what it prints.
        {"store-get \xff\xfe\n", 0, 1, "result"},
        {"expect scene \xc3\n", 1, 1, "found"},
    };
    for (const auto& c : cases) {
        std::ostringstream jsonOut;
        Driver json(engine, jsonOut, true);
        std::istringstream in(c.script);
        EXPECT_EQ(json.Run(in), c.exit) << c.script;
        std::istringstream lines(jsonOut.str());
        std::string line;
        std::vector<nlohmann::json> objects;
        while (std::getline(lines, line)) {
            // With exceptions switched off, parse returns a discarded value for bad text, and the
            // assertion below can then show the offending line.
            auto object = nlohmann::json::parse(line, nullptr, false);
            ASSERT_FALSE(object.is_discarded()) << "not one JSON object: " << line;
            objects.push_back(object);
        }
        ASSERT_EQ(objects.size(), c.objects) << c.script << "\n" << jsonOut.str();
        EXPECT_TRUE(objects.back().contains(c.lastKey)) << objects.back().dump();
        EXPECT_EQ(objects.back()["ok"], c.exit == 0) << objects.back().dump();
    }
}

TEST_F(DriverTest, JsonModePrintsOneObjectPerCommand) {
    std::ostringstream jsonOut;
    Driver json(engine, jsonOut, true);
    std::istringstream in("store-set A int 1\nstore-get A\nexpect store A 2\n");
    EXPECT_EQ(json.Run(in), 1);
    std::istringstream lines(jsonOut.str());
    std::string line;
    std::vector<nlohmann::json> objects;
    while (std::getline(lines, line)) {
        objects.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[1]["result"], "A int 1");
    EXPECT_EQ(objects[2]["ok"], false);
    EXPECT_EQ(objects[2]["line"], 3);
}

TEST(SplitWords, QuotesAndEscapes) {
    std::string error;
    auto words = SplitWords(R"(expect text "Panel/Title" "Say \"hi\" \\ now")", &error);
    ASSERT_TRUE(words);
    ASSERT_EQ(words->size(), 4u);
    EXPECT_EQ((*words)[2], "Panel/Title");
    EXPECT_EQ((*words)[3], R"(Say "hi" \ now)");
    EXPECT_FALSE(SplitWords("a \"b", &error));
    EXPECT_EQ(error, "unterminated quote");
}

TEST(SplitWords, TrailingCommentsEndTheLineOutsideQuotes) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // A # starts a comment only where a new word would begin: "a#b" stays one word, while "#tight"
    // is a comment even without a space after it. A line that is all comment succeeds with an
    // empty list, which differs from the missing result of a bad quote.
    const Case cases[] = {
        {"press Menu/Play # the big button", {"press", "Menu/Play"}},
        {"press Menu/Play #tight \"quote", {"press", "Menu/Play"}},
        {R"(expect text Level/Label "#1 # not a comment" # one)",
         {"expect", "text", "Level/Label", "#1 # not a comment"}},
        {"expect text Hud/Ammo a#b", {"expect", "text", "Hud/Ammo", "a#b"}},
        {"# only a comment", {}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto words = SplitWords(c.line, &error);
        ASSERT_TRUE(words) << c.line << ": " << error;
        EXPECT_EQ(*words, c.words) << c.line;
    }
}

}  // namespace
}  // namespace fo::automation

namespace fo::automation {
namespace {

class SdkCommandsTest : public DriverTest {
protected:
    // The base fixture is complete before this runs, so its clock, engine, app and store can be
    // passed to the sandbox. The process id in the folder name keeps test processes that run at
    // the same time apart.
    SdkCommandsTest()
        : dataDir(std::filesystem::temp_directory_path() /
                  ("fieldops-sdkcmd-" + std::to_string(::getpid()))),
          sdk(clock, engine.dispatcher(), app, store, dataDir, sandbox::SandboxConfig{}) {
        std::filesystem::create_directories(dataDir);
        sdk.ProvideServices(engine.services());
    }
    ~SdkCommandsTest() override { std::filesystem::remove_all(dataDir); }

    // Must stay ahead of sdk, which is constructed with this path.
    std::filesystem::path dataDir;
    SdkSandbox sdk;
};

TEST_F(SdkCommandsTest, ConfigAndConsentCommandsReachTheSandbox) {
    EXPECT_EQ(Run("ads-config gma interstitial fill_rate 0.25\n"
                  "consent-region eea\n"
                  "consent-answer decline\n"
                  "expect ad-showing interstitial false\n"),
              0)
        << out.str();
    EXPECT_EQ(Run("ads-config nowhere interstitial fill_rate 1\n"), 2);
    EXPECT_EQ(Run("ads-config gma interstitial fill_rate 7\n"), 2) << "out of range";
    EXPECT_EQ(Run("expect ad-showing hologram false\n"), 2);
    // Well-formed but untrue, so it exits 1. The lines above name a network or format the sandbox
    // does not know, or a value out of range, and exit 2.
    EXPECT_EQ(Run("expect ad-showing interstitial true\n"), 1);
}

TEST_F(SdkCommandsTest, CommandsTheSandboxRefusesFailWithTheirReason) {
    struct Case {
        const char* line;
        int exit;
        const char* reason;
    };
    // The two kinds of refusal side by side: ad-close is a valid command at the wrong moment and
    // exits 1 with a reason, while a word outside the accepted set makes the line malformed and
    // exits 2.
    const Case cases[] = {
        {"ad-close", 1, "refused: ad-close: no full-screen ad is showing"},
        {"ad-watch complete", 1, "refused: ad-watch: no full-screen ad is showing"},
        {"ad-watch sometimes", 2, "malformed"},
        {"consent-region mars", 2, "malformed"},
        {"consent-answer maybe", 2, "malformed"},
        {"expect ad-showing interstitial maybe", 2, "malformed"},
        {"ads-config gma interstitial no_such_key 1", 2, "malformed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string(c.line) + "\n"), c.exit) << c.line << "\n" << out.str();
        EXPECT_NE(out.str().find(c.reason), std::string::npos) << c.line << "\n" << out.str();
    }
    // A malformed line leaves the sandbox as it was, and so do the lines before it: none ran.
    const double before =
        sdk.Config().Format(sandbox::Network::Gma, sandbox::AdFormat::Interstitial).fillRate;
    // Were the rate 0.5 already, the checks below could not tell whether the first line had run.
    ASSERT_NE(before, 0.5);
    EXPECT_EQ(Run("ads-config gma interstitial fill_rate 0.5\n"
                  "ads-config gma interstitial fill_rate 9\n"),
              2);
    EXPECT_DOUBLE_EQ(
        sdk.Config().Format(sandbox::Network::Gma, sandbox::AdFormat::Interstitial).fillRate,
        before);
    // The same line alone does take effect, so it was the bad second line that held it back above.
    EXPECT_EQ(Run("ads-config gma interstitial fill_rate 0.5\n"), 0);
    EXPECT_DOUBLE_EQ(
        sdk.Config().Format(sandbox::Network::Gma, sandbox::AdFormat::Interstitial).fillRate, 0.5);
}

TEST_F(DriverTest, CommandsWithoutTheServiceTheyDriveFail) {
    Engine bare{clock};
    std::ostringstream bareOut;
    Driver alone(bare, bareOut, false);
    // Each line is well formed, so the missing service shows up when the command runs: exit 1 with
    // the line number, not 2.
    for (const char* line : {"store-reset", "store-set A int 1", "offline on", "ad-close",
                             "expect store A 1", "expect ad-showing banner true"}) {
        std::istringstream in(std::string(line) + "\n");
        bareOut.str("");
        EXPECT_EQ(alone.Run(in), 1) << line << "\n" << bareOut.str();
        EXPECT_NE(bareOut.str().find("line 1: FAILED"), std::string::npos) << bareOut.str();
    }
}

TEST_F(SdkCommandsTest, AnalyticsExpectationReadsTheFile) {
    // Fails before the event is logged, so the pass below can only come from LogEvent. Nothing
    // flushes in between, so the event must be readable as soon as that call returns.
    EXPECT_EQ(Run("expect analytics MainManue\n"), 1);
    sdk.Analytics().LogEvent("MainManue", "Start_Scne", "1");
    EXPECT_EQ(Run("expect analytics MainManue\n"), 0) << out.str();
}

}  // namespace
}  // namespace fo::automation
