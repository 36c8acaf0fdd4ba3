#pragma once
// Applies the stored sound, music and graphics quality when its scene starts, and offers
// the sound and music switches the screens use. Sound and music are stored inverted: 0 on,
// 1 off. The background music plays on the scene object tagged "BGMusic"; a scene without
// one has no music (logged). A scene starting with the time scale at 0 (left over from a
// paused screen) switches nothing on, but still switches off what is set off.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo {
class AudioSource;
class AudioSystem;
}  // namespace fo

inline constexpr const char* kBackgroundMusicTag = "BGMusic";

class SettingsApplier : public fo::Component {
public:
    fo::Ref<fo::AudioSource> BGMusic;  // found before the first frame
    fo::AudioClipPtr menuClip;
    fo::AudioClipPtr gameplayClip;  // when set, the scene plays this instead of menuClip
    float musicVolume = 0.5f;
    fo::Ref<fo::AudioSource> buttonPressSource;
    fo::AudioClipPtr buttonPressClip;

    void SoundOn();
    void SoundOff();
    void MusicOn();
    void MusicOff();
    // The click sound, only while "Sound" is 0.
    void PlayOnButtonPress();

    std::string TypeName() const override { return "SettingsApplier"; }

protected:
    void Start() override;

private:
    void FindMusic();
    fo::AudioSystem* Audio() const;
};
