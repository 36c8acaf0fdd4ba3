#pragma once
// Flies an enemy aircraft: an attack helicopter (tagged "Heli") or a drone (any other tag).
// It alternates on a fixed timer between attack, closing in on the player (the object tagged
// "Player") until within minDistance, and cover, pulling back towards the cover point (the
// object tagged "HeliCover"), always at its own altitude and at most speed units a second.
// A helicopter points its nose at its goal; a drone turns smoothly towards the player in
// both phases, and its cover point is set beside the player at (coverOffsetX, coverOffsetZ).
// Every physics step it looks along its nose: with the player in its sights the muzzle flash
// shows and it fires a round (bulletTemplate) when more than fireRate seconds have passed
// since the last one. It looks no farther than fireRange (the difficulty's, from content), and
// each round leaves within a cone of `spread` degrees about the nose carrying roundDamage. All
// timing is game time, so it freezes while the game is paused.
// Automatic fire takes it for a target (AttackHelicopterTarget), helicopter or drone.

#include "controls/AimTarget.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

class AttackAircraft : public fo::Component, public AttackHelicopterTarget {
public:
    float minDistance = 35.0f;
    float speed = 7.0f;
    float fireRate = 0.5f;
    float rotationSpeed = 2.0f;  // a drone's turn rate factor
    int coverOffsetX = 0;        // a drone's cover point beside the player
    int coverOffsetZ = 0;
    float changeTargetTime = 10.0f;  // a drone's phase length; a helicopter's is 20 s
    std::string bulletTemplate;      // the round fired per shot
    float fireRange = 1000.0f;       // how far its sights reach
    float spread = 0.0f;             // half-angle of the cone its rounds leave in, degrees
    float roundDamage = 5.0f;        // handed to each round it fires
    fo::Ref<fo::GameObject> muzzleFlash;

    bool attacking() const { return attacking_; }
    int shotsFired() const { return shots_; }
    double lastShot() const { return lastShot_; }
    // Switches the phase (the repeating timer calls it).
    void ChangeTarget();

    std::string TypeName() const override { return "AttackAircraft"; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool IsHelicopter() const;
    fo::GameObject* Goal() const;
    void Turn(const glm::vec3& goal);
    // One step of at most speed x frame time towards (goal x, own y, goal z).
    void StepTowards(const glm::vec3& goal);
    void ShowFlash(bool on);
    // "Did not Hit", at most once a second with the misses since the last line: the ray misses
    // on almost every physics step, and a line each would flood the log.
    void LogMiss();
    void Fire();
    // The nose turned by a random angle within `spread`, the way a round leaves.
    glm::quat Scattered();

    fo::Ref<fo::GameObject> player_;
    fo::Ref<fo::GameObject> cover_;
    bool attacking_ = true;
    double lastShot_ = 0.0;
    int shots_ = 0;
    double lastMissLog_ = -1.0e9;
    int missesUnlogged_ = 0;
};

inline constexpr double kHelicopterPhaseSeconds = 20.0;
