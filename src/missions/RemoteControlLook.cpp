/*
 * Plays the sound and animation of placing a bomb; either is skipped when its reference is empty.
 */
#include "missions/RemoteControlLook.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

void RemoteControlLook::Awake() {
    if (fo::GameObject* model = remoteControl.Get()) {
        animator_ = model->GetComponent<fo::Animator>();
    }
}

void RemoteControlLook::PlaceBomb() {
    if (fo::AudioSource* source = fireAudioSource.Get()) {
        source->SetClip(placeSound);
        // The pitch starts at 0.9 and a random value of 0.5 makes it 0.95, so repeated placings
        // sound less alike.
        source->SetPitch(0.9f + 0.1f * engine().random().Value());
        source->Play();
    }
    if (fo::Animator* animator = animator_.Get()) {
        animator->SetTrigger("Place");
    }
}
