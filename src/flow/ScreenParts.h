#pragma once
// Small steps the gameplay screens share: showing a panel that may be missing, the audio
// listener's volume and pause, and stored numbers read and written through the scene's store.

#include "platform/engine/Ref.h"

namespace fo {
class Engine;
class GameObject;
}  // namespace fo

// Sets the object active or inactive; an empty reference is skipped.
void SetShown(const fo::Ref<fo::GameObject>& object, bool on);

// The listener's volume (0 without an audio system) and its setters (skipped without one).
float ListenerVolume(fo::Engine& engine);
void SetListenerVolume(fo::Engine& engine, float volume);
void SetListenerPause(fo::Engine& engine, bool paused);

// A stored number, `fallback` without a store; the write is logged and dropped without one.
int StoredInt(fo::Engine& engine, const char* key, int fallback = 0);
void StoreInt(fo::Engine& engine, const char* who, const char* key, int value);
