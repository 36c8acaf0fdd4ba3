/*
 * Carries the stored settings into the scene once, in Start, and leaves later changes to the four
 * switch methods. Start looks for the music source first, because MusicOn and MusicOff work
 * through BGMusic and do nothing while it is empty. The sound switches set the audio system's
 * volume; the music switches start or stop that one source.
 */
#include "flow/SettingsApplier.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

fo::AudioSystem* SettingsApplier::Audio() const {
    auto* audio = engine().services().Get<fo::AudioSystem>();
    if (!audio) {
        fo::Log::Error("SettingsApplier: no audio system is running");
    }
    return audio;
}

void SettingsApplier::FindMusic() {
    fo::GameObject* tagged = engine().FindWithTag(kBackgroundMusicTag);
    fo::AudioSource* source = tagged ? tagged->GetComponent<fo::AudioSource>() : nullptr;
    if (!source) {
        fo::Log::Warning(
            "SettingsApplier: no object tagged \"BGMusic\" with an audio source; "
            "this scene has no background music");
        return;
    }
    BGMusic = source;
    source->SetPlayOnAwake(true);
    source->SetLoop(true);
    source->SetVolume(musicVolume);
    // Set before Start decides about playing, so that MusicOn's Play finds the clip in place.
    source->SetClip(gameplayClip ? gameplayClip : menuClip);
}

void SettingsApplier::Start() {
    FindMusic();
    fo::KeyValueStore& store = GameStore(engine(), "SettingsApplier");
    // At time scale 0 a stored 0 calls neither SoundOn nor SoundOff, so the volume stays as it
    // was.
    const bool running = engine().time().timeScale != 0.0;
    const int sound = store.GetInt(SavedKeys::kSound);
    if (sound == 0 && running) {
        SoundOn();
    } else if (sound != 0) {
        // Any nonzero number counts as off here, whereas SettingsPanel acts on exactly 0 and 1.
        SoundOff();
    }
    const int music = store.GetInt(SavedKeys::kMusic);
    if (music == 0 && running) {
        MusicOn();
    } else if (music != 0) {
        MusicOff();
    }
    if (auto* app = engine().services().Get<fo::AppServices>()) {
        app->SetQualityLevel(store.GetInt(SavedKeys::kQuality));
    }
}

void SettingsApplier::SoundOn() {
    if (fo::AudioSystem* audio = Audio(); audio && audio->volume() != 1.0f) {
        audio->SetVolume(1.0f);
    }
}

void SettingsApplier::SoundOff() {
    if (fo::AudioSystem* audio = Audio(); audio && audio->volume() != 0.0f) {
        audio->SetVolume(0.0f);
    }
}

void SettingsApplier::MusicOn() {
    // A source already playing is left alone, so a repeated call doesn't issue Play again.
    if (fo::AudioSource* music = BGMusic.Get(); music && !music->isPlaying()) {
        music->Play();
    }
}

void SettingsApplier::MusicOff() {
    if (fo::AudioSource* music = BGMusic.Get(); music && music->isPlaying()) {
        music->Stop();
    }
}

void SettingsApplier::PlayOnButtonPress() {
    // Read from the store at each press, so a change made in the settings panel counts from the
    // next click.
    if (GameStore(engine(), "SettingsApplier").GetInt(SavedKeys::kSound) != 0) {
        return;
    }
    if (fo::AudioSource* source = buttonPressSource.Get(); source && buttonPressClip) {
        source->PlayOneShot(buttonPressClip);
    }
}
