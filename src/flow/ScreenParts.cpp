/*
 * Small helpers that let screens use audio, the store and panels without checking for them first.
 * The service is looked up on each call; when it is absent, reads give a substitute value and
 * writes are dropped.
 */
#include "flow/ScreenParts.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

void SetShown(const fo::Ref<fo::GameObject>& object, bool on) {
    if (fo::GameObject* o = object.Get()) {
        o->SetActive(on);
    }
}

// Without an audio system the result is 0, the same as for a muted one.
float ListenerVolume(fo::Engine& engine) {
    fo::AudioSystem* audio = engine.services().Get<fo::AudioSystem>();
    return audio ? audio->volume() : 0.0f;
}

void SetListenerVolume(fo::Engine& engine, float volume) {
    if (fo::AudioSystem* audio = engine.services().Get<fo::AudioSystem>()) {
        audio->SetVolume(volume);
    }
}

void SetListenerPause(fo::Engine& engine, bool paused) {
    if (fo::AudioSystem* audio = engine.services().Get<fo::AudioSystem>()) {
        audio->SetPause(paused);
    }
}

// The fallback serves both cases: no store at all, and a store without the key.
int StoredInt(fo::Engine& engine, const char* key, int fallback) {
    fo::KeyValueStore* store = engine.services().Get<fo::KeyValueStore>();
    return store ? store->GetInt(key, fallback) : fallback;
}

// `who` names the calling screen in the log when the value is lost.
void StoreInt(fo::Engine& engine, const char* who, const char* key, int value) {
    if (fo::KeyValueStore* store = engine.services().Get<fo::KeyValueStore>()) {
        store->SetInt(key, value);
    } else {
        fo::Log::Errorf("{}: no store; \"{}\" not saved", who, key);
    }
}
