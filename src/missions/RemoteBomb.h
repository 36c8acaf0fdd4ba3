#pragma once
// The bomb the remote detonator plants. Detonating it waits its delay in game time, spawns
// its explosion (the template named by explosionTemplate) where it lies, and removes it. A
// bomb goes off once: a second detonation before it has gone is ignored. Its sphere
// collider is a warning trigger of radius 7 that only logs what walks into it.

#include "platform/engine/Component.h"
#include "platform/fpskit/weapons/RemoteBomb.h"

#include <string>

class RemoteBomb : public fo::Component, public fo::kit::RemoteBomb {
public:
    float waitdetonate = 0.8f;
    std::string explosionTemplate = "Explosion";
    float warningRadius = 7.0f;

    float DetonationDelay() const override { return waitdetonate; }
    void detonate() { explode(waitdetonate); }
    void explode(float waittime) override;
    bool detonating() const { return detonating_; }

    std::string TypeName() const override { return "RemoteBomb"; }

protected:
    void Awake() override;
    void OnTriggerEnter(fo::Collider& other) override;

private:
    fo::Routine GoOff(float waittime);
    bool detonating_ = false;
};

// The remote detonator's bomb template: the object the detonator plants.
inline constexpr const char* kRemoteBombTemplate = "RemoteBomb";
