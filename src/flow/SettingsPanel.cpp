/*
 * Moves five choice lists' values to and from the key-value store and passes sound and music
 * changes on to the scene's SettingsApplier. Enabling the panel reads the store into the lists
 * through ShowStored; a change event runs the handler that BindLists attached, which writes back
 * through Store and then acts on the value it returns. The panel keeps no copy of a setting, so
 * the store decides what is shown. The lists are written without notification, which keeps showing
 * a value from counting as a player's choice.
 */
#include "flow/SettingsPanel.h"

#include "ads/ConsentController.h"
#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "flow/SettingsApplier.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/sdk/consent/ConsentInfo.h"
#include "platform/ui/Dropdown.h"

#include <string_view>

// Runs on each enable, so values stored elsewhere while the panel was hidden are picked up, and
// the privacy control follows the current consent status.
void SettingsPanel::OnEnable() {
    ShowStored(soundList.Get(), SavedKeys::kSound);
    ShowStored(musicList.Get(), SavedKeys::kMusic);
    ShowStored(qualityList.Get(), SavedKeys::kQuality);
    ShowStored(difficultyList.Get(), SavedKeys::kDifficulty);
    ShowStored(gameModeList.Get(), SavedKeys::kGameMode);
    ShowPrivacyOptionsWhenRequired();
}

void SettingsPanel::ShowPrivacyOptionsWhenRequired() {
    fo::GameObject* button = privacyOptionsButton.Get();
    if (!button) {
        return;
    }
    const fo::ump::ConsentInfo* consent = ConsentController::FindSdk(engine());
    // A missing consent SDK hides the control as well; the null test has to come first because the
    // status is read through the pointer.
    button->SetActive(consent && consent->GetPrivacyOptionsRequirementStatus() ==
                                     fo::ump::PrivacyOptionsRequirementStatus::Required);
}

void SettingsPanel::PrivacyOptionsButton() {
    ConsentController* controller = engine().FindObjectOfType<ConsentController>();
    if (!controller) {
        fo::Log::Error("SettingsPanel: no consent controller is alive; no privacy options");
        return;
    }
    // The callback captures nothing, so it may run after this panel has gone.
    controller->ShowPrivacyOptionsForm([](const std::optional<std::string>& error) {
        if (error) {
            fo::Log::Error("SettingsPanel: privacy options: " + *error);
        } else {
            fo::Log::Info("SettingsPanel: privacy options answered");
        }
    });
}

void SettingsPanel::ShowStored(fo::Dropdown* list, const char* key) {
    if (!list) {
        fo::Log::Errorf("SettingsPanel: the \"{}\" list is not set", key);
        return;
    }
    fo::KeyValueStore& store = GameStore(engine(), "SettingsPanel");
    const int stored = store.GetInt(key);
    const int options = static_cast<int>(list->options().size());
    // Valid values run from 0 to options - 1. With 3 choices a stored 3 is already outside and
    // goes through InUse.
    if (stored < 0 || stored >= options) {
        // The list would show its nearest option, which is not what the game uses.
        const int inUse = InUse(key, options);
        fo::Log::Errorf(
            "SettingsPanel: stored \"{}\" {} is not one of its {} choices; {} is in use "
            "and stored",
            key, stored, options, inUse);
        store.SetInt(key, inUse);
        // A notifying set would run the change handler, as if the player had picked the value.
        list->SetValueWithoutNotify(inUse);
        return;
    }
    list->SetValueWithoutNotify(stored);
}

// Picks the replacement for an out-of-range value by its key. With 3 quality choices and a stored
// 7, a running level of 2 gives 2; a running level of 5 has no entry in the list and gives 0, as
// does a missing app service.
int SettingsPanel::InUse(const char* key, int options) const {
    const std::string_view name(key);
    if (name == SavedKeys::kSound || name == SavedKeys::kMusic) {
        return 1;  // anything but 0 switches it off (SettingsApplier)
    }
    if (name == SavedKeys::kQuality) {
        // The platform refuses a level it does not have and keeps the one it runs.
        const auto* app = engine().services().Get<fo::AppServices>();
        const int running = app ? app->QualityLevel() : 0;
        return running >= 0 && running < options ? running : 0;
    }
    return 0;  // difficulty and game mode: the first-run choice
}

// Reads the value back after writing it, so the list and the calling handler both work with what
// the store holds. Choices count from 0, which leaves -1 free to mean that there was no list.
int SettingsPanel::Store(fo::Dropdown* list, const char* key) {
    if (!list) {
        fo::Log::Errorf("SettingsPanel: the \"{}\" list is not set", key);
        return -1;
    }
    fo::KeyValueStore& store = GameStore(engine(), "SettingsPanel");
    store.SetInt(key, list->value());
    const int stored = store.GetInt(key);
    list->SetValueWithoutNotify(stored);
    return stored;
}

// The choice is stored before the applier is checked, so it is kept even in a scene without one.
// Only 0 and 1 reach the applier; a further choice would be stored and change nothing at once.
void SettingsPanel::OnSoundChosen() {
    const int value = Store(soundList.Get(), SavedKeys::kSound);
    SettingsApplier* applier = settings.Get();
    if (value < 0 || !applier) {
        return;
    }
    if (value == 0) {
        applier->SoundOn();
    } else if (value == 1) {
        applier->SoundOff();
    }
}

void SettingsPanel::OnMusicChosen() {
    const int value = Store(musicList.Get(), SavedKeys::kMusic);
    SettingsApplier* applier = settings.Get();
    if (value < 0 || !applier) {
        return;
    }
    if (value == 1) {
        applier->MusicOff();
    } else if (value == 0) {
        applier->MusicOn();
    }
}

void SettingsPanel::OnQualityChosen() {
    const int value = Store(qualityList.Get(), SavedKeys::kQuality);
    if (value >= 0) {
        fo::Log::Infof(" QualityDropDown.value=={}", value);
    }
}

void SettingsPanel::OnDifficultyChosen() {
    Store(difficultyList.Get(), SavedKeys::kDifficulty);
}

void SettingsPanel::OnGameModeChosen() {
    Store(gameModeList.Get(), SavedKeys::kGameMode);
}

// Hides this panel even when no main panel is set. Enabling it again runs OnEnable, which reloads
// the lists.
void SettingsPanel::BackButton() {
    gameObject().SetActive(false);
    if (fo::GameObject* panel = mainPanel.Get()) {
        panel->SetActive(true);
    }
}

// Pairs each list with its handler through member pointers, so a new list needs one more row here.
// The list references must be set before the call, since an empty one is skipped. Call it once:
// each call adds another listener to every list.
void SettingsPanel::BindLists() {
    struct Binding {
        fo::Ref<fo::Dropdown> SettingsPanel::*list;
        void (SettingsPanel::*handler)();
    };
    const Binding bindings[] = {
        {&SettingsPanel::soundList, &SettingsPanel::OnSoundChosen},
        {&SettingsPanel::musicList, &SettingsPanel::OnMusicChosen},
        {&SettingsPanel::qualityList, &SettingsPanel::OnQualityChosen},
        {&SettingsPanel::difficultyList, &SettingsPanel::OnDifficultyChosen},
        {&SettingsPanel::gameModeList, &SettingsPanel::OnGameModeChosen},
    };
    fo::Ref<SettingsPanel> self(this);
    for (const auto& binding : bindings) {
        if (fo::Dropdown* list = (this->*binding.list).Get()) {
            // The event's int is ignored because the handler reads the list itself through Store.
            // The handler pointer is copied since the table ends with this function, and the
            // reference is checked on each event because a list may outlive the panel.
            list->onValueChanged.AddListener([self, handler = binding.handler](int) {
                if (SettingsPanel* panel = self.Get()) {
                    (panel->*handler)();
                }
            });
        }
    }
}
