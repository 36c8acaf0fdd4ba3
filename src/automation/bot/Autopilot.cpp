/*
 * Plays a plan of levels through the game's own screens and gathers a report for each run. Each
 * call to Step deals with whatever covers the screen, then hands on to the menu or the level
 * screens by the active scene's name. The two sides share one tap timer, nextTapAt_, and the
 * plan's progress in next_, level_ and tries_. A run lives in run_ from BeginRun to EndRun, and
 * EndRun decides whether the plan moves on, tries again or stops. Once done_ is set, Step does
 * nothing more.
 */
#include "automation/bot/Autopilot.h"

#include "core/SavedKeys.h"

#include "flow/LevelEndSequence.h"
#include "missions/ObjectiveBriefing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/player/Player.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/sdk/consent/ConsentInfo.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <string_view>

namespace fo::automation {
namespace {

// A player's pause between one tap on a screen and the next.
constexpr double kTapPause = 0.4;
constexpr const char* kDifficultyNames[] = {"easy", "medium", "hard"};
constexpr int kObjectives = 3;

// Depth first, with the root itself tested before its children, so the first match in tree order
// wins. It does not ask whether the object is active; callers check CentreOf before they tap.
const GameObject* FindNamed(const GameObject& root, std::string_view name) {
    if (root.name() == name) {
        return &root;
    }
    for (const auto& child : root.children()) {
        if (const GameObject* found = FindNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// Members are built in the order they are declared, so hands_ and profile_ must come before
// pilot_, which is handed both. An empty plan leaves level_ at 0, and PlayMenu ends the play
// before that 0 is looked up.
Autopilot::Autopilot(Engine& engine, const BotProfile& profile, AutopilotPlan plan)
    : engine_(engine),
      profile_(profile),
      plan_(plan),
      hands_(engine),
      pilot_(engine, hands_, profile_),
      level_(plan.levels.empty() ? 0 : plan.levels.front()) {
    // Ads stay up until the autopilot presses their X, as on a phone.
    if (auto* sdk = engine_.services().Get<SdkSandbox>()) {
        sdk->SetHeadlessAutoClose(false);
    }
}

Autopilot::~Autopilot() {
    if (auto* sdk = engine_.services().Get<SdkSandbox>()) {
        sdk->SetHeadlessAutoClose(true);
    }
}

// False means there is nothing left to do, and it can come from the very call that sets done_.
bool Autopilot::Step(float dt) {
    if (done_) {
        return false;
    }
    // Fingers still down belong to controls of the scene just left, so they are lifted before
    // anything in the new one is touched.
    if (engine_.ActiveSceneName() != scene_) {
        scene_ = engine_.ActiveSceneName();
        hands_.LiftAll();
    }
    if (AnswerOverlays()) {
        return true;
    }
    if (scene_ == "Menu") {
        PlayMenu();
    } else if (scene_ == "GamePlay") {
        PlayLevelScreens(dt);
    }
    return !done_;
}

// The consent form and full-screen ads lie over everything: answered first.
bool Autopilot::AnswerOverlays() {
    auto* sdk = engine_.services().Get<SdkSandbox>();
    if (!sdk) {
        return false;
    }
    const double now = engine_.time().realtimeSinceStartup;
    if (sdk->Consent().IsFormShowing()) {
        hands_.LiftAll();
        if (now >= nextTapAt_) {
            nextTapAt_ = now + kTapPause;
            sdk->Consent().AnswerForm(sandbox::ConsentAnswer::Accept);
        }
        // True even while the tap pause runs, so nothing under the form is played in the meantime.
        return true;
    }
    if (sdk->Core().Showing()) {
        hands_.LiftAll();
        // The pause is used up only when the close control is there to press; until then each step
        // just waits.
        if (sdk->CloseControlShowing() && now >= nextTapAt_) {
            nextTapAt_ = now + kTapPause;
            sdk->PressCloseControl();
        }
        return true;
    }
    return false;
}

bool Autopilot::Shown(const std::string& path) const {
    const GameObject* object = engine_.Find(path);
    return object && hands_.CentreOf(*object).has_value();
}

// False can mean not shown, still within the pause, or a tap that failed. The timer moves before
// the tap, so a failed one waits too: after a tap at 10.0 the next can come at 10.4.
bool Autopilot::TapIfShown(const std::string& path) {
    const double now = engine_.time().realtimeSinceStartup;
    if (now < nextTapAt_ || !Shown(path)) {
        return false;
    }
    nextTapAt_ = now + kTapPause;
    return hands_.Tap(path);
}

int Autopilot::StoredInt(const char* key, int fallback) const {
    const auto* store = engine_.services().Get<KeyValueStore>();
    return store ? store->GetInt(key, fallback) : fallback;
}

void Autopilot::PlayMenu() {
    if (next_ >= plan_.levels.size()) {
        done_ = true;
        return;
    }
    const std::string menu = "MenuCanvas/";
    if (Shown(menu + "LevelSelectionPanel")) {
        // The result changes nothing here: the page may need turning or the pause may still run,
        // and a later step tries again.
        if (!TapLevelButton(level_)) {
            return;
        }
        return;
    }
    if (Shown(menu + "SettingsPanel")) {
        if (ChooseDifficulty()) {
            TapIfShown(menu + "SettingsPanel/BackButton");
        }
        return;
    }
    if (Shown(menu + "MainMenuPanel/PlayButton")) {
        // With nothing stored the difficulty reads as 0, so a plan for 0 goes straight to play and
        // any other goes through the settings first.
        if (StoredInt(SavedKeys::kDifficulty, 0) != plan_.difficulty) {
            TapIfShown(menu + "MainMenuPanel/SettingsButton");
        } else {
            TapIfShown(menu + "MainMenuPanel/PlayButton");
        }
        return;
    }
    // A panel the menu opened by itself (a daily reward, a notice): its own way out.
    for (const char* panel : {"DailyRewardPanel", "YouGotPanel", "PurchasedPanel", "NoNetworkPanel",
                              "UnSufficientPanel"}) {
        if (TapIfShown(menu + panel + "/CloseButton") || TapIfShown(menu + panel + "/BackButton")) {
            return;
        }
    }
}

// The difficulty list of the settings: opened with a tap, the wanted line tapped. True once
// the stored difficulty is the plan's.
bool Autopilot::ChooseDifficulty() {
    if (StoredInt(SavedKeys::kDifficulty, 0) == plan_.difficulty) {
        return true;
    }
    // The open list's lines lie on the canvas above everything: "Item 1: Medium".
    const std::string item = "Item " + std::to_string(plan_.difficulty) + ":";
    for (const auto& root : engine_.roots()) {
        const GameObject* list = FindNamed(*root, "Dropdown List");
        if (!list) {
            continue;
        }
        for (const auto& line : list->children()) {
            // The colon is part of the match: difficulty 1 looks for "Item 1:", which fits "Item
            // 1: Medium" but would not fit "Item 10: ...".
            if (line->name().starts_with(item) && hands_.CentreOf(*line)) {
                const double now = engine_.time().realtimeSinceStartup;
                if (now >= nextTapAt_) {
                    nextTapAt_ = now + kTapPause;
                    hands_.Tap(*line);
                }
                // Still false after the tap: the stored value is what counts, and a later step
                // reads it.
                return false;
            }
        }
    }
    // Reached when no open list offers the wanted line, so the list itself is tapped to open it.
    TapIfShown("MenuCanvas/SettingsPanel/DifficultyList");
    return false;
}

// The level's button on the level list, paging on while it lies off screen.
bool Autopilot::TapLevelButton(int level) {
    const GameObject* panel = engine_.Find("MenuCanvas/LevelSelectionPanel");
    const GameObject* button =
        panel ? FindNamed(*panel, "Level " + std::to_string(level)) : nullptr;
    const UiSystem* ui = engine_.services().Get<UiSystem>();
    if (!button || !ui) {
        stopped_ = "the level list has no level " + std::to_string(level);
        done_ = true;
        return false;
    }
    const auto centre = hands_.CentreOf(*button);
    const glm::vec2 screen = ui->screenSize();
    if (centre && centre->x > 0 && centre->x < screen.x) {
        if (const GameObject* lock = button->FindChild("Lock"); lock && lock->activeInHierarchy()) {
            stopped_ = "level " + std::to_string(level) + " is locked";
            done_ = true;
            return false;
        }
        const double now = engine_.time().realtimeSinceStartup;
        if (now >= nextTapAt_) {
            nextTapAt_ = now + kTapPause;
            return hands_.Tap(*button);
        }
        return false;
    }
    // On a screen 1920 wide, a button centred at 2400 lies ahead and one at -300 lies behind. A
    // button with no centre pages forward.
    const bool ahead = centre && centre->x >= screen.x;
    TapIfShown(std::string("MenuCanvas/LevelSelectionPanel/") +
               (ahead || !centre ? "NextPageButton" : "PreviousPageButton"));
    return false;
}

void Autopilot::PlayLevelScreens(float dt) {
    const std::string hud = "GamePlayCanvas/";
    // An offer to watch a video for what ran out: closed, the bot plays on without it.
    if (TapIfShown(hud + "UnSufficientPanel/CloseButton")) {
        return;
    }
    if (TapIfShown(hud + "BriefingPanel/OkButton")) {
        BeginRun(StoredInt(SavedKeys::kLevelNumber, level_));
        return;
    }
    if (TapIfShown(hud + "FireModePanel/AutomaticButton")) {
        return;
    }
    if (Shown(hud + "LevelCompletePanel")) {
        hands_.LiftAll();
        // The objectives as the level ended, before the next screens move on.
        if (run_ && run_->objectives.empty()) {
            // Kept in the run so that EndRun, which fills only an empty list, does not evaluate
            // them again later.
            run_->objectives = Objectives();
        }
        TapIfShown(hud + "LevelCompletePanel/ClaimBg/ClaimButton");
        if (Shown(hud + "LevelCompletePanel/NextLevelButton")) {
            // The stars are shown by now: the run is over.
            EndRun("complete");
            // EndRun has already moved level_ on, so the finished level is read from the last
            // report. For a plan of 3, 4, 7: after 3, level_ is 4 and the next-level button fits;
            // after 4, level_ is 7 and the way leads home.
            const int finished = reports_.empty() ? 0 : reports_.back().level;
            if (next_ >= plan_.levels.size()) {
                done_ = true;
                return;
            }
            // The next level of the plan follows on; another one is chosen from the menu.
            TapIfShown(hud + (level_ == finished + 1 ? "LevelCompletePanel/NextLevelButton"
                                                     : "LevelCompletePanel/HomeButton"));
        }
        return;
    }
    if (TapIfShown(hud + "RewardPanel/ClaimRewardButton") ||
        TapIfShown(hud + "RatingPanel/LaterButton") ||
        TapIfShown(hud + "CongratsPanel/ContinueButton")) {
        return;
    }
    if (Shown(hud + "LevelFailedPanel")) {
        hands_.LiftAll();
        // The panel stays up over several steps, but only the first finds a run to end, so one
        // failure costs one try.
        EndRun("failed");
        if (done_) {
            return;
        }
        TapIfShown(hud + "LevelFailedPanel/ReplayButton");
        return;
    }
    auto* player = engine_.FindObjectOfType<kit::Player>();
    // A replay may go straight into play without the briefing: the run starts there.
    if (!run_ && player && !player->dead() && Shown(hud + "GamePlayPanel") &&
        !Shown(hud + "BriefingPanel") && !Shown(hud + "FireModePanel")) {
        BeginRun(StoredInt(SavedKeys::kLevelNumber, level_));
    }
    if (!run_ || !player || !Shown(hud + "GamePlayPanel")) {
        hands_.LiftAll();
        return;
    }
    if (player->dead()) {
        // Counts the change from alive to dead, not each step spent dead.
        if (!wasDead_) {
            ++run_->deaths;
        }
        wasDead_ = true;
        hands_.LiftAll();
        return;
    }
    wasDead_ = false;
    if (engine_.time().realtimeSinceStartup - runStart_ > plan_.levelSeconds) {
        // EndRun comes first because it may set stopped_ itself; the message below then replaces
        // it.
        EndRun("unfinished");
        done_ = true;
        stopped_ = "level " + std::to_string(level_) + " took too long";
        return;
    }
    pilot_.Step(*player, dt);
}

int Autopilot::Coins() const {
    const auto* store = engine_.services().Get<KeyValueStore>();
    return store ? static_cast<int>(std::lround(store->GetFloat(SavedKeys::kTotalScore, 0.0f))) : 0;
}

// An objective without a result is skipped, so positions are not objective numbers: if 2 has none,
// 1 and 3 land at 0 and 1.
std::vector<bool> Autopilot::Objectives() {
    std::vector<bool> done;
    if (auto* briefing = engine_.FindObjectOfType<ObjectiveBriefing>(true)) {
        for (int n = 1; n <= kObjectives; ++n) {
            if (auto achieved = briefing->EvaluateObjective(n)) {
                done.push_back(*achieved);
            }
        }
    }
    return done;
}

void Autopilot::BeginRun(int level) {
    run_ = LevelReport{};
    run_->level = level;
    run_->difficulty = kDifficultyNames[std::clamp(plan_.difficulty, 0, 2)];
    runStart_ = engine_.time().realtimeSinceStartup;
    // EndRun subtracts this, so the report holds the coins gained in this run, not the total.
    coinsAtStart_ = Coins();
    wasDead_ = false;
    pilot_.StartLevel();
    if (auto* events = kit::KitEvents::Find(engine_)) {
        shots_ = events->bulletFired.Subscribe([this] {
            if (run_) {
                ++run_->shots;
            }
        });
        hits_ = events->enemyHitByPlayer.Subscribe([this](kit::EnemyHitKind kind) {
            if (run_) {
                ++run_->hits;
                // Every kind other than a plain Hit counts as a kill on top of the hit.
                run_->kills += kind == kit::EnemyHitKind::Hit ? 0 : 1;
            }
        });
    }
}

// Does nothing without a run in progress, which lets the level screens call it on every step while
// an end panel shows.
void Autopilot::EndRun(const std::string& outcome) {
    if (!run_) {
        return;
    }
    LevelReport report = *run_;
    // Cleared after the copy, so the event callbacks above stop counting and a new run can begin.
    run_.reset();
    shots_ = {};
    hits_ = {};
    report.outcome = outcome;
    report.seconds = engine_.time().realtimeSinceStartup - runStart_;
    report.coins = Coins() - coinsAtStart_;
    report.healthLost = pilot_.healthLost();
    if (auto* ending = engine_.FindObjectOfType<LevelEndSequence>()) {
        report.stars = ending->shownStars();
    }
    if (report.objectives.empty()) {
        report.objectives = Objectives();
    }
    reports_.push_back(report);
    if (onReport) {
        onReport(report);
    }
    if (outcome == "complete") {
        ++next_;
        level_ = next_ < plan_.levels.size() ? plan_.levels[next_] : 0;
        tries_ = 0;
    } else if (++tries_ >= plan_.runs) {
        done_ = true;
        stopped_ = "level " + std::to_string(report.level) + " " + outcome;
    }
}

}  // namespace fo::automation
