#pragma once
// The captured commando of rescue levels. Reaching him with every enemy down rescues him
// once: the alarm stops, the task and the hostage tally count, his guide arrow and radar
// marker go off and from then on he runs after the player over the navigation mesh,
// standing still ("AnimState" 1) within stopDistance and running ("AnimState" 2) beyond it;
// he stops stopDistance short of the player, never walking into him.
// Reaching him earlier alerts every enemy, with his alarm looping until the rescue.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

#include <memory>

namespace fo {
class Animator;
class AudioSource;
class NavMeshAgent;
}  // namespace fo

struct LevelRun;

class Hostage : public fo::Component {
public:
    explicit Hostage(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    fo::AudioClipPtr buzzerClip;
    fo::AudioClipPtr followClip;
    fo::Ref<fo::GameObject> pointingArrow;
    float stopDistance = 3.0f;

    bool rescued() const { return rescued_; }
    // The "AnimState" he was given last (0 before the rescue).
    int animState() const { return animState_; }

    std::string TypeName() const override { return "Hostage"; }

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(fo::Collider& other) override;

private:
    void Rescue();
    void SetAnimState(int state);
    void RunTo(const glm::vec3& point);

    std::shared_ptr<LevelRun> run_;
    fo::Ref<fo::Animator> animator_;
    fo::Ref<fo::AudioSource> alarm_;
    fo::Ref<fo::NavMeshAgent> agent_;
    fo::Ref<fo::GameObject> player_;
    bool rescued_ = false;
    int animState_ = 0;
};
