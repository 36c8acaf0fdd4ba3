#pragma once
// Guards a weapon a level asks the player to collect. The kit's weapon pickup on the same
// object stays disabled (locked) until the player reaches the weapon with every enemy down;
// then it is tagged "Usable" and enabled, and the player takes it with the use action. For
// the rocket launcher ("RPG") and the remote detonator ("Remote") automatic fire is switched
// off ("Automatic" = 0), as those are fired by hand. Reaching it earlier alerts every enemy
// (EnemyAlert) and it stays locked.
//
// Taking it counts the level's task once. A weapon the player already owns with full
// ammunition is taken all the same (the kit would leave it lying there, and the task could
// never be done). A rocket launcher given `rockets` adds that many grenades (its rounds) to
// the run's wallet when it is taken, so the level can be won with an empty wallet.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace fo {
class AudioSource;
namespace kit {
class WeaponPickup;
}  // namespace kit
}  // namespace fo

struct LevelRun;

class MissionWeaponPickup : public fo::Component {
public:
    explicit MissionWeaponPickup(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    fo::AudioClipPtr buzzerClip;
    int rockets = 0;

    bool unlocked() const { return unlocked_; }
    bool taskCounted() const { return taskCounted_; }

    std::string TypeName() const override { return "MissionWeaponPickup"; }

protected:
    void OnEnable() override;
    void OnTriggerEnter(fo::Collider& other) override;

private:
    void Unlock();
    void OnPickupUsed(fo::kit::WeaponPickup& pickup);
    void GrantRockets();

    std::shared_ptr<LevelRun> run_;
    fo::Ref<fo::kit::WeaponPickup> pickup_;
    fo::Ref<fo::AudioSource> alarm_;
    fo::Subscription pickupUsed_;
    bool firstEnabled_ = true;
    bool unlocked_ = false;
    bool taskCounted_ = false;
};
