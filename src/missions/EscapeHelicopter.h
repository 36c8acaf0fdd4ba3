#pragma once
// The escape helicopter: the first time the player touches it, he boards. Its guide arrow
// goes, both rotors start spinning, the engine sound plays, the task and the escape tally
// count once, and the banner goes when that was the last task (the level then completes
// through the kill counter). Later touches do nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace fo {
class AudioSource;
}

struct LevelRun;

class EscapeHelicopter : public fo::Component {
public:
    explicit EscapeHelicopter(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    fo::Ref<fo::GameObject> largePropeller;  // each carries a disabled RotorSpinner
    fo::Ref<fo::GameObject> smallPropeller;
    fo::Ref<fo::GameObject> pointArrow;

    bool boarded() const { return boarded_; }
    // The boarding sequence.
    void StartHeli();

    std::string TypeName() const override { return "EscapeHelicopter"; }

protected:
    void Awake() override;
    void OnTriggerEnter(fo::Collider& other) override;

private:
    std::shared_ptr<LevelRun> run_;
    fo::Ref<fo::AudioSource> engineSound_;
    bool boarded_ = false;
};
