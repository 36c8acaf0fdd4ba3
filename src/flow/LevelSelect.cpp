/*
 * Shows the level list for the stored difficulty and records the player's choice. Refresh reads
 * the difficulty's unlock count into levelID, corrects it to at least 1, and then hands over to
 * the lock, highlight and star passes, which write the result into the scene objects.
 * HighlightedLevel and IsLocked read that scene state back, so they reflect the latest passes and
 * not the store. ChooseLevel stores the level number and switches to the loading panel.
 */
#include "flow/LevelSelect.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "flow/AdCalls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

// Indexed by difficulty, in the same order as the names below. A further difficulty also needs the
// literal bounds in DifficultyName and UnlockKeyOf raised.
constexpr const char* kUnlockKeys[] = {SavedKeys::kEasyLevelUnlock, SavedKeys::kMediamLevelUnlock,
                                       SavedKeys::kHardLevelUnlock};
constexpr const char* kDifficultyNames[] = {"Easy", "Medium", "Hard"};
constexpr fo::Color kEarnedStar = fo::Color::Rgba8(255, 200, 40);
constexpr fo::Color kMissingStar = fo::Color::Rgba8(90, 96, 108, 160);

// A button without a Selectable is left as it is; IsLocked reports such a button as locked.
void SetSelectable(fo::GameObject& button, bool selectable) {
    if (auto* control = button.GetComponent<fo::Selectable>()) {
        control->SetInteractable(selectable);
    }
}

}  // namespace

const char* DifficultyName(int difficulty) {
    return difficulty >= 0 && difficulty < 3 ? kDifficultyNames[difficulty] : "Unknown";
}

// Null for an unknown difficulty, so callers must test the result before using it as a key.
const char* UnlockKeyOf(int difficulty) {
    if (difficulty < 0 || difficulty > 2) {
        return nullptr;
    }
    return kUnlockKeys[difficulty];
}

// Pages count from 0 and hold five levels each up to level 10: level 5 gives page 0, level 6 page
// 1, level 11 page 2. Values below 1 also land on page 0.
int StartingPageOf(int level) {
    if (level <= 5) {
        return 0;
    }
    if (level <= 10) {
        return 1;
    }
    // The third page holds 11 to the last level.
    return 2;
}

void WriteFirstRunUnlocks(fo::Engine& engine) {
    fo::KeyValueStore& store = GameStore(engine, "LevelSelect");
    // The marker keeps this from running twice; without it, each opening of the list would set the
    // unlock counts back to 1.
    if (store.GetInt(SavedKeys::kDontRepeate) != 0) {
        return;
    }
    // The marker commits with the values it guards, never before them.
    fo::StoreTransaction transaction(store);
    for (const char* key : kUnlockKeys) {
        store.SetInt(key, 1);
    }
    store.SetInt(SavedKeys::kDontRepeate, 1);
}

void LevelSelect::Awake() {
    WriteFirstRunUnlocks(engine());
}

// Reads the store again on each enabling, so an unlock or a change of difficulty made while the
// list was hidden shows up.
void LevelSelect::OnEnable() {
    Refresh();
}

void LevelSelect::Start() {
    WithAds(engine(), "LevelSelect", [](AdManager& ads) {
        ads.ShowBanner02();
        ads.ShowBanner();
        ads.RequestInterstitial();
        ads.HideAdmobBannerRectangle();
    });
}

void LevelSelect::Refresh() {
    // Costs a single read once the marker is set, and gives a store cleared since Awake its
    // unlocks back before the count is read.
    WriteFirstRunUnlocks(engine());
    const int difficulty = GameStore(engine(), "LevelSelect").GetInt(SavedKeys::kDifficulty);
    if (const char* key = UnlockKeyOf(difficulty)) {
        levelID = GameStore(engine(), "LevelSelect").GetInt(key);
    } else {
        fo::Log::Errorf(
            "LevelSelect: stored difficulty {} is not 0, 1 or 2; the list keeps "
            "unlock value {}",
            difficulty, levelID);
    }
    // A count of 0 would lock the whole list, since LockPass locks each index at or above levelID.
    if (levelID < 1) {
        fo::Log::Errorf("LevelSelect: unlock value {} is below 1; level 1 stays open", levelID);
        levelID = 1;
    }
    LockPass();
    HighlightPass();
    StarsPass(difficulty);
    if (fo::Text* label = difficultyLabel.Get()) {
        label->SetText(DifficultyName(difficulty));
    }
}

void LevelSelect::StarsPass(int difficulty) {
    const fo::KeyValueStore& store = GameStore(engine(), "LevelSelect");
    for (std::size_t j = 0; j < LevelButtons.size(); ++j) {
        fo::GameObject* button = LevelButtons[j].Get();
        fo::GameObject* stars = button ? button->FindChild("Stars") : nullptr;
        if (!stars) {
            continue;  // a list without star marks
        }
        // Best stars are kept per difficulty and level, and levels count from 1 where the buttons
        // count from 0.
        const int best = store.GetInt(SavedKeys::BestStarsKey(difficulty, static_cast<int>(j) + 1));
        for (int i = 1; i <= 3; ++i) {
            fo::GameObject* star = stars->FindChild("Star " + std::to_string(i));
            if (auto* image = star ? star->GetComponent<fo::Image>() : nullptr) {
                // With a best of 2, stars 1 and 2 get the earned colour and star 3 the missing
                // one; a best of 0 leaves all three missing.
                image->color = i <= best ? kEarnedStar : kMissingStar;
            }
        }
    }
}

void LevelSelect::Update() {
    const fo::PagedScrollView* view = scrollView.Get();
    // The page is polled here because the player can scroll without any call into this class. With
    // no scroll view the first dot is lit.
    const int current = view ? view->currentPage() : 0;
    for (std::size_t i = 0; i < pageDots.size(); ++i) {
        if (fo::Image* dot = pageDots[i].Get()) {
            dot->color = static_cast<int>(i) == current ? kEarnedStar : kMissingStar;
        }
    }
}

void LevelSelect::LockPass() {
    // A shortage of lock marks is only logged: buttons past the last mark are still locked or
    // opened, just without a picture.
    if (LockImages.size() < LevelButtons.size()) {
        fo::Log::Errorf("LevelSelect: {} lock marks for {} level buttons", LockImages.size(),
                        LevelButtons.size());
    }
    for (std::size_t j = 0; j < LevelButtons.size(); ++j) {
        fo::GameObject* button = LevelButtons[j].Get();
        fo::GameObject* lock = j < LockImages.size() ? LockImages[j].Get() : nullptr;
        // Index j is level j + 1, so with levelID 3 the indices 0 to 2 are open and index 3, level
        // 4, is the first locked one.
        const bool locked = static_cast<int>(j) >= levelID;
        if (button) {
            // Only open buttons are switched on; a locked one keeps its active state and merely
            // stops being selectable.
            if (!locked) {
                button->SetActive(true);
            }
            SetSelectable(*button, !locked);
        }
        if (lock) {
            lock->SetActive(locked);
        }
    }
    // The stored count can pass the end of the list, because KeepUnlock also raises it after the
    // last level when a next difficulty exists. Only this copy is capped; the store keeps its
    // value.
    levelID = std::min(levelID, MaxLevel);
}

// The mark is found by position, as the button's second child, so reordering the children would
// make another object the highlight. The button keeps ownership of the returned object.
fo::GameObject* LevelSelect::HighlightOf(fo::GameObject* button) {
    if (!button || button->children().size() < 2) {
        return nullptr;
    }
    return button->children()[1].get();
}

void LevelSelect::HighlightPass() {
    // The highlight goes to the highest open level that has a button: with 12 open but only 10
    // buttons, level 10 is marked.
    const int last = std::min<int>(MaxLevel, static_cast<int>(LevelButtons.size()));
    int level = std::min(levelID, last);
    if (level < 1) {
        fo::Log::Errorf("LevelSelect: no level {} to highlight; highlighting level 1", level);
        level = 1;
    }
    for (std::size_t j = 0; j < LevelButtons.size(); ++j) {
        if (fo::GameObject* mark = HighlightOf(LevelButtons[j].Get())) {
            mark->SetActive(static_cast<int>(j) == level - 1);
        }
    }
    // With an empty list, level was forced to 1 above while there is no button 1, so the size test
    // must come before the indexing.
    if (static_cast<std::size_t>(level) <= LevelButtons.size() &&
        !HighlightOf(LevelButtons[static_cast<std::size_t>(level - 1)].Get())) {
        fo::Log::Errorf("LevelSelect: level button {} has no highlight mark", level);
    }
    // Every opening sets the page: a page kept from an earlier opening (another difficulty,
    // a higher unlock) would hide the highlighted level.
    if (scrollView) {
        scrollView->SetStartingPage(StartingPageOf(level));
    }
}

// Returns the first level whose mark is active, or 0 when none is.
int LevelSelect::HighlightedLevel() const {
    for (std::size_t j = 0; j < LevelButtons.size(); ++j) {
        if (fo::GameObject* mark = HighlightOf(LevelButtons[j].Get()); mark && mark->activeSelf()) {
            return static_cast<int>(j) + 1;
        }
    }
    return 0;
}

bool LevelSelect::IsLocked(int level) const {
    if (level < 1 || level > static_cast<int>(LevelButtons.size())) {
        return true;
    }
    fo::GameObject* button = LevelButtons[static_cast<std::size_t>(level - 1)].Get();
    auto* control = button ? button->GetComponent<fo::Selectable>() : nullptr;
    // A missing button or control counts as locked, the same answer as for a level outside the
    // list.
    return !control || !control->interactable();
}

void LevelSelect::ChooseLevel(int level) {
    // This checks the list's range only; a locked level is held back by its button, which LockPass
    // made non-interactable.
    if (level < 1 || level > MaxLevel) {
        fo::Log::Errorf("LevelSelect: level {} is not on the list (1 to {})", level, MaxLevel);
        return;
    }
    // Stored before the loading panel is activated, so whatever that panel starts already finds
    // the chosen level.
    GameStore(engine(), "LevelSelect").SetInt(SavedKeys::kLevelNumber, level);
    if (fo::GameObject* loading = nextPanel.Get()) {
        loading->SetActive(true);
    } else {
        fo::Log::Error("LevelSelect: no loading panel is set; the level cannot start");
    }
    if (fo::GameObject* panel = CurrentPanel.Get()) {
        panel->SetActive(false);
    }
}

// Going back stores nothing, so the level number from the last choice stands.
void LevelSelect::BackButton() {
    if (fo::GameObject* panel = CurrentPanel.Get()) {
        panel->SetActive(false);
    }
    if (fo::GameObject* panel = Prevpanel.Get()) {
        panel->SetActive(true);
    }
    WithAds(engine(), "LevelSelect", [](AdManager& ads) { ads.RequestInterstitial(); });
}
