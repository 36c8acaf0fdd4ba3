// The mission banner: the message and task countdown for every level and mission stage, as
// the shipped content sets them, and that the content alone decides them.

#include "missions/MissionBanner.h"

#include "missions/GameContent.h"

#include "flow/TimerFixture.h"
#include "platform/animation/Animator.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks what MissionBanner does to its label, its own panel and the task timer. The fixture
// builds the banner on top of the countdown scene; Stage then sets the level, the enemies left and
// the tasks left, and ShowMissionMessage turns that state into a message and perhaps a running
// countdown. A table covers the combinations one by one, while the later tests cover stage order,
// edited content, and a run without content or kill counter. This marker text sits in the label
// beforehand, so a call that writes no message can be recognised.
constexpr const char* kUnchanged = "(label's own text)";

// What the call does to the timer's panel. Untouched means it stays as it was, which can be told
// from Shown and Hidden only by trying both starting states.
enum class Panel { Untouched, Shown, Hidden };

// One game state and the outcome expected from it: the first three fields go to Stage, the rest
// are compared after the call.
struct Row {
    int level;
    int enemiesLeft;
    int taskLeft;
    std::string message;  // kUnchanged: the label keeps its text
    bool timerStarted;
    Panel timerPanel;
};

// These strings must match the shipped content character for character, odd spacing and spelling
// included; rewording a message there means changing it here.
const char* const kNewGun = "New Gun is visible in radar Pick It before Time out!";
const char* const kDocs = "Hi, pick Docx before time out";
const char* const kPrisoner = "Commando prisoner is visible in radar, Find him before Time Out";
const char* const kUpgraded = "Upgraded Gun is visible in radar Pick It before Time out";
const char* const kTruck = "Hi Find Army Truck & Shoot It Before Time Out";
const char* const kRocket = "Hi Find Rocket Launcher Showing in radar";
const char* const kTank = "Find Army Tank Plant. Press Fire Button To Plant Bomb Before Time Out !";
const char* const kRemote = "Hi, Remote Control bomb is visible. Find it before timer stops !";
const char* const kHeli = "FindHeli_Controller & Escape on it Before Time Out !";
const char* const kPrisonerSeen = "Hi, Prisoner is visible Find Him!";

std::vector<Row> Table() {
    std::vector<Row> rows;
    // One-task levels, whose message does not depend on the stage: checked with enemies
    // still about and with all down.
    const std::vector<std::pair<int, const char*>> single = {
        {9, kNewGun}, {10, kDocs}, {11, kPrisoner}, {12, kUpgraded}, {14, kNewGun},
    };
    for (const auto& [level, message] : single) {
        // The two rows differ in both enemies and tasks left yet expect the same result, which
        // shows that neither count matters on these levels.
        rows.push_back({level, 0, 1, message, true, Panel::Shown});
        rows.push_back({level, 3, 0, message, true, Panel::Shown});
    }
    // No message at all: the levels without tasks (1 to 8 in the content), and numbers
    // outside the content. No countdown starts where no task can run out.
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 0, 18}) {
        rows.push_back({level, 0, 1, kUnchanged, false, Panel::Untouched});
        rows.push_back({level, 3, 0, kUnchanged, false, Panel::Untouched});
    }
    // Level 13 goes by stage once all enemies are down: two tasks left names the first and hides
    // the timer panel, one left names the second and starts the countdown. With enemies standing
    // or no task left, nothing changes.
    for (int level : {13}) {
        rows.push_back({level, 0, 2, kRocket, false, Panel::Hidden});
        rows.push_back({level, 0, 1, kTruck, true, Panel::Shown});
        rows.push_back({level, 2, 1, kUnchanged, false, Panel::Untouched});
        rows.push_back({level, 0, 0, kUnchanged, false, Panel::Untouched});
    }
    // Staged like level 13, but the first task leaves the timer panel as it was instead of hiding
    // it.
    rows.push_back({15, 0, 2, kRemote, false, Panel::Untouched});
    rows.push_back({15, 0, 1, kTank, true, Panel::Shown});
    rows.push_back({15, 4, 2, kUnchanged, false, Panel::Untouched});
    rows.push_back({15, 0, 0, kUnchanged, false, Panel::Untouched});
    rows.push_back({16, 0, 2, kPrisonerSeen, false, Panel::Untouched});
    rows.push_back({16, 0, 1, kHeli, true, Panel::Shown});
    rows.push_back({16, 1, 1, kUnchanged, false, Panel::Untouched});
    // Both stages give the same message and both start the countdown, unlike levels 13, 15 and 16,
    // where the first stage starts none.
    rows.push_back({17, 0, 2, kNewGun, true, Panel::Shown});
    rows.push_back({17, 0, 1, kNewGun, true, Panel::Shown});
    rows.push_back({17, 3, 2, kUnchanged, false, Panel::Untouched});
    return rows;
}

// The path is built from this source file's location, so the working directory does not matter. A
// load error is recorded as a failure but does not stop the fixture from being built.
GameContent ShippedContent() {
    GameContentLoad load =
        LoadGameContent(std::filesystem::path(__FILE__).parent_path() / "../../content");
    EXPECT_FALSE(load.error) << *load.error;
    return std::move(load.content);
}

class NotificationTest : public flow::test::CountdownTest {
protected:
    GameContent content = ShippedContent();
    fo::GameObject* banner = nullptr;
    fo::Text* message = nullptr;
    MissionBanner* notifications = nullptr;

    NotificationTest() {
        banner = engine.CreateObject("Mission banner");
        fo::GameObject* labelObject = engine.CreateObject("Message", banner);
        message = labelObject->AddComponent<fo::Text>();
        message->SetText(kUnchanged);
        labelObject->AddComponent<fo::Animator>();
        // Starts hidden, so a test that later finds it active knows the call under test switched
        // it on.
        banner->SetActive(false);

        fo::GameObject* holder = engine.CreateObject("Notifications");
        // The holder stays inactive while the banner's references are filled in, and is switched
        // on with the full set in place; one frame then runs before the test body starts.
        holder->SetActive(false);
        notifications = holder->AddComponent<MissionBanner>(run);
        run->banner = notifications;
        notifications->panel = banner;
        notifications->messageText = message;
        // The full countdown length, which the tests' bounds of 59 and 60 seconds rest on.
        notifications->taskSeconds = 60.0f;
        // Points at the fixture's own copy, so a test can edit content and the banner sees the
        // change without being wired again.
        notifications->content = &content;
        holder->SetActive(true);
        Frames(1);
    }

    // Sets state but shows nothing; a test must still call ShowMissionMessage. It writes through
    // the counter, so it cannot be used once the counter is destroyed.
    void Stage(int level, int enemiesLeft, int taskLeft) {
        store.SetInt("LevelNumber", level);
        counter->enemiesLeft = enemiesLeft;
        counter->tasksLeft = taskLeft;
    }
};

TEST_F(NotificationTest, MessageTimerAndTimerPanelForEveryLevelAndStage) {
    for (const Row& row : Table()) {
        for (bool panelBefore : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(row.level) + " enemies " +
                         std::to_string(row.enemiesLeft) + " tasks " +
                         std::to_string(row.taskLeft) + " panel " + std::to_string(panelBefore));
            // All rows share one scene, so label, banner, panel and timer are put back before each
            // call; otherwise one row's result could pass for the next one's.
            message->SetText(kUnchanged);
            banner->SetActive(false);
            panel->SetActive(panelBefore);
            timer->stopped = true;
            timer->timeLeft = 0.0f;
            Stage(row.level, row.enemiesLeft, row.taskLeft);

            notifications->ShowMissionMessage();

            EXPECT_EQ(message->text(), row.message);
            EXPECT_TRUE(banner->activeSelf());  // the banner shows in every case
            EXPECT_EQ(!timer->stopped, row.timerStarted);
            if (row.timerStarted) {
                // Both bounds are strict: the countdown must be freshly set from 60 and already
                // slightly below it.
                EXPECT_GT(timer->timeLeft, 59.0f);
                EXPECT_LT(timer->timeLeft, 60.0f);
            }
            // Untouched expects the starting state back. For the other two the comparison gives
            // the answer: Shown yields true and Hidden yields false.
            const bool panelAfter =
                row.timerPanel == Panel::Untouched ? panelBefore : row.timerPanel == Panel::Shown;
            EXPECT_EQ(panel->activeSelf(), panelAfter);
        }
    }
}

TEST_F(NotificationTest, TwoTaskLevelsFollowTheMissionsStages) {
    struct Step {
        int taskLeft;
        const char* message;
        bool timerRuns;
    };
    const std::vector<std::pair<int, std::vector<Step>>> levels = {
        {13, {{2, kRocket, false}, {1, kTruck, true}}},
        {15, {{2, kRemote, false}, {1, kTank, true}}},
        {16, {{2, kPrisonerSeen, false}, {1, kHeli, true}}},
    };
    for (const auto& [level, steps] : levels) {
        SCOPED_TRACE(level);
        // Stopped once per level and not per step, so the second step starts from whatever timer
        // state the first one left.
        timer->stopped = true;
        for (const Step& step : steps) {
            Stage(level, 0, step.taskLeft);
            notifications->ShowMissionMessage();
            EXPECT_EQ(message->text(), step.message);
            EXPECT_EQ(!timer->stopped, step.timerRuns);
        }
        notifications->Hide();
        EXPECT_FALSE(banner->activeSelf());
    }
}

TEST_F(NotificationTest, TheLevelsContentAloneDecidesMessageAndCountdown) {
    // Level 3 has no task in the shipped content: given one, the banner names it.
    TaskObjectContent task;
    task.type = "Documents";
    task.message = "Find the papers";
    task.countdown = TaskCountdown::Keep;
    // Index 2 is level 3. Stage then reports one task left, so the new task is the current one.
    content.levels[2].Tasks = {task};
    Stage(3, 0, 1);
    timer->stopped = true;
    panel->SetActive(false);
    notifications->ShowMissionMessage();
    EXPECT_EQ(message->text(), "Find the papers");
    EXPECT_TRUE(timer->stopped) << "keep starts no countdown";
    EXPECT_FALSE(panel->activeSelf());

    // And level 10's documents, taken out of the content, no longer start a countdown there.
    content.levels[9].Tasks.clear();
    // The label still holds the papers message from the first half, so it is reset to make an
    // unwanted write visible.
    message->SetText(kUnchanged);
    Stage(10, 0, 1);
    notifications->ShowMissionMessage();
    EXPECT_EQ(message->text(), kUnchanged);
    // Still stopped from the first half, so this shows that neither call started the countdown.
    EXPECT_TRUE(timer->stopped);
    EXPECT_TRUE(banner->activeSelf());
}

TEST_F(NotificationTest, WithoutContentTheBannerOnlyShows) {
    notifications->content = nullptr;
    // The same stage starts a countdown when content is set, so the quiet result comes from the
    // null content and not from the level.
    Stage(10, 0, 1);
    notifications->ShowMissionMessage();
    EXPECT_EQ(message->text(), kUnchanged);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_TRUE(timer->stopped);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no level content set"));
}

TEST_F(NotificationTest, AnAlertRestartsTheTaskCountdownFromAFullMinute) {
    Stage(10, 0, 1);
    notifications->ShowMissionMessage();
    // 80 frames make 20 seconds, so a frame is 0.25 s and about 40 of the 60 seconds remain.
    Frames(80);  // 20 s gone
    ASSERT_LT(timer->timeLeft, 41.0f);

    notifications->ShowMissionMessage();  // a pickup's alert goes through here first
    // The text is set after the call because ShowMissionMessage writes the level's own message
    // over the label.
    message->SetText("Docs picked up");
    EXPECT_GT(timer->timeLeft, 59.0f);
    EXPECT_EQ(message->text(), "Docs picked up");
}

TEST_F(NotificationTest, ShowRunTimeAndHideOnlySwitchTheBanner) {
    message->SetText("Custom");
    // No stage is set here: Show must leave the label's text and the timer as they are.
    notifications->Show();
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(message->text(), "Custom");
    EXPECT_TRUE(timer->stopped);
    notifications->Hide();
    EXPECT_FALSE(banner->activeSelf());
}

TEST_F(NotificationTest, WithoutAKillCounterTheStageLevelsOnlyShowTheBanner) {
    engine.Destroy(&counter->gameObject());
    Frames(1);
    // The level is stored directly because Stage would write to the destroyed counter. Level 16 is
    // chosen because its message depends on the counts the counter holds.
    store.SetInt("LevelNumber", 16);
    notifications->ShowMissionMessage();
    EXPECT_EQ(message->text(), kUnchanged);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_TRUE(timer->stopped);
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "the level run has no kill counter"));
}

}  // namespace
