#pragma once
// The settings panel: five choice lists for "Sound", "Music", "Quality", "Difficulty" and
// "GameMode". Each list shows its stored value whenever the panel is shown and stores every
// change at once. Sound and music apply at once through the scene's SettingsApplier; the
// quality applies when the next scene starts; difficulty and game mode are only stored. A
// stored value that is not one of the list's choices shows, and is stored back as, the choice
// in use: sound or music off, the platform's running quality, easy, the first game mode.
// Where the consent SDK says privacy options are required, the panel offers "Privacy
// options", which opens the consent form again, as the form itself promises.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo {
class Dropdown;
}

class SettingsApplier;

class SettingsPanel : public fo::Component {
public:
    fo::Ref<fo::GameObject> mainPanel;  // the panel the back control returns to
    fo::Ref<fo::Dropdown> soundList;
    fo::Ref<fo::Dropdown> musicList;
    fo::Ref<fo::Dropdown> qualityList;
    fo::Ref<fo::Dropdown> difficultyList;
    fo::Ref<fo::Dropdown> gameModeList;
    fo::Ref<SettingsApplier> settings;
    fo::Ref<fo::GameObject> privacyOptionsButton;  // shown only where the SDK requires it

    // Bound to the lists' change events (BindLists) and callable directly.
    void OnSoundChosen();
    void OnMusicChosen();
    void OnQualityChosen();
    void OnDifficultyChosen();
    void OnGameModeChosen();
    void BackButton();
    // Opens the consent form again through the start-up scene's consent controller.
    void PrivacyOptionsButton();

    // Each list's change event runs its handler while this panel lives.
    void BindLists();

    std::string TypeName() const override { return "SettingsPanel"; }

protected:
    void OnEnable() override;

private:
    // Stores the list's value under `key`, shows the stored value again and returns it;
    // -1 when the list is not set (logged).
    int Store(fo::Dropdown* list, const char* key);
    // A stored value outside the list's choices is replaced, in the list and in the store,
    // by the choice the game actually uses for it (InUse).
    void ShowStored(fo::Dropdown* list, const char* key);
    int InUse(const char* key, int options) const;
    void ShowPrivacyOptionsWhenRequired();
};
