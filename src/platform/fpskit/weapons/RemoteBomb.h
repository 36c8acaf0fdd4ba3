#pragma once
// What the remote detonator needs of a planted bomb. The game's bomb component implements it
// next to fo::Component, so the detonator finds it with GetComponent<RemoteBomb>() on the
// planted object; the kit's own PlantedCharge is the stand-in for scenes without one.

namespace fo::kit {

class RemoteBomb {
public:
    virtual ~RemoteBomb() = default;
    // Seconds between the detonation command and the explosion (the bomb's waitdetonate).
    virtual float DetonationDelay() const = 0;
    // Goes off `waittime` seconds of game time from now.
    virtual void explode(float waittime) = 0;
};

}  // namespace fo::kit
