#pragma once
// The remote control in the player's hand: placing a bomb plays its place sound at a
// slightly varied pitch and the control's "Place" animation. The scene binds PlaceBomb to
// the kit's bomb-planted news.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace fo {
class Animator;
class AudioSource;
}  // namespace fo

class RemoteControlLook : public fo::Component {
public:
    fo::Ref<fo::AudioSource> fireAudioSource;
    fo::AudioClipPtr placeSound;
    fo::Ref<fo::GameObject> remoteControl;  // the model whose animator plays "Place"

    void PlaceBomb();

    std::string TypeName() const override { return "RemoteControlLook"; }

protected:
    void Awake() override;

private:
    fo::Ref<fo::Animator> animator_;
};
