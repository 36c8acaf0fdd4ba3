/*
 * Creates the object that holds a scene's sound settings, with one audio source for music and one
 * for clicks, and finds the menu content with a fallback to defaults. Both functions keep working
 * when their service is missing and log it.
 */
#include "scenes/SceneSettings.h"

#include "core/MenuContent.h"
#include "flow/SettingsApplier.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

SettingsApplier* BuildSettingsApplier(fo::Engine& e, const MenuContent& content,
                                      const char* musicClip, bool levelMusic) {
    fo::GameObject* object = e.CreateObject("Settings_Statics");
    auto* applier = object->AddComponent<SettingsApplier>();
    fo::GameObject* music = e.CreateObject("BGMusic", object);
    // Unlike the click source, the music source is not assigned to the applier here; the tag is
    // what marks its object.
    music->SetTag(kBackgroundMusicTag);
    auto* musicSource = music->AddComponent<fo::AudioSource>();
    musicSource->SetPlayOnAwake(false);
    auto* clickSource = object->AddComponent<fo::AudioSource>();
    clickSource->SetPlayOnAwake(false);
    applier->musicVolume = content.musicVolume;
    applier->buttonPressSource = clickSource;
    // `levelMusic` picks the one field that receives the clip; the other keeps its default.
    if (auto* clips = e.services().Get<fo::ClipLibrary>()) {
        (levelMusic ? applier->gameplayClip : applier->menuClip) = clips->Get(musicClip);
        applier->buttonPressClip = clips->Get("ButtonClick");
    } else {
        fo::Log::Errorf("{}: no clip library; the scene plays no music", object->Path());
    }
    return applier;
}

const MenuContent& MenuContentOf(fo::Engine& e, const char* who) {
    if (const auto* content = e.services().Get<MenuContent>()) {
        return *content;
    }
    fo::Log::Warningf("{}: no MenuContent provided; using the defaults of content/menu.json", who);
    // Static, so the returned reference stays valid after the call and later calls share the same
    // object.
    static const MenuContent kDefaults;
    return kDefaults;
}
