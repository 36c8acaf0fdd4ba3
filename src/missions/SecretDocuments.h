#pragma once
// The secret documents a level asks the player to take. Reaching them with every enemy down
// takes them once: the task and the documents tally count, the radar marker goes off, the
// pickup sound plays and the object goes 1 s later (re-entering in that second counts
// nothing). Reaching them earlier alerts every enemy (EnemyAlert).

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace fo {
class AudioSource;
}

struct LevelRun;

class SecretDocuments : public fo::Component {
public:
    explicit SecretDocuments(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    fo::AudioClipPtr buzzerClip;
    fo::AudioClipPtr pickSound;
    double removeDelay = 1.0;  // seconds from taking them to their removal

    bool taken() const { return taken_; }

    std::string TypeName() const override { return "SecretDocuments"; }

protected:
    void Awake() override;
    void OnTriggerEnter(fo::Collider& other) override;

private:
    void Take();

    std::shared_ptr<LevelRun> run_;
    fo::Ref<fo::AudioSource> alarm_;
    bool taken_ = false;
};
