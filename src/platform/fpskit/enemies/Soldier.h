#pragma once
// An enemy (or friendly) soldier: hit points, a faction, eyes, legs and a rifle.
//
// States: Idle (stands), Patrol (walks its patrol points), Hunt (goes after the player),
// Attack (stands, faces the player and shoots), Dead. A hostile soldier hunts when it sees the
// player (range, field of view, an unblocked line of sight), when it is shot (it then knows
// where the player is for `alertMemory` seconds, and seeing the player refreshes that), or
// while `huntPlayer` is set (the registry sets it on every soldier). Losing track, it goes
// to where the player was last known and gives up after `searchTime` seconds. It attacks once it
// sees the player within `attackRange`; each shot hits with `hitChance` when the line of fire is
// clear and hurts the player through its Damageable by AttackDamage().
//
// Movement: CharacterController moves on the soldier's object, with gravity, along a path over
// the scene's NavMesh (replanned as the destination moves) or, in a scene without a mesh or
// off it, in a straight line sliding along walls. Soldiers of the player's faction never hunt or
// shoot the player.
//
// Death: when the hit points reach 0 the soldier raises onDeath exactly once, stops, drops its
// capsule out of the world, moves its colliders to "Dead Enemy" (no longer an aim target),
// falls over and is removed `removeDelay` seconds later. Dead soldiers take no more damage.
// Once the player is dead (its Damageable says so) soldiers stop shooting and hunting.
//
// Set-up: the object needs a CharacterController; an Animator (parameters "Speed", "Aiming",
// triggers "Shoot", "Die") and an AudioSource are used when present. The player is the active
// object tagged "Player"; its Damageable is found on it or its parents. A soldier's capsule
// overlaps its own body-part colliders, so on waking it makes the physics world ignore
// contacts between enemy-layer (13) colliders: soldiers walk through each other, while rays
// and overlaps still find every enemy collider.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/fpskit/Damage.h"
#include "platform/fpskit/enemies/EnemyDifficulty.h"
#include "platform/fpskit/enemies/SoldierSight.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace fo {

class AgentSpacing;
class Animator;
class AudioSource;
class CharacterController;

namespace kit {

class KitEvents;
enum class SoldierState { Idle, Patrol, Hunt, Attack, Dead };
const char* ToString(SoldierState state);

class Soldier final : public Component, public Damageable {
public:
    // ---- settings (the scene's values) ----------------------------------------------------
    float hitPoints = 100.0f;
    int faction = 2;  // kPlayerFaction (1) is the player's side
    // Come after the player wherever it is (set by EnemyRegistry::SetHuntPlayer).
    bool huntPlayer = false;
    SightCone sight;
    float eyeHeight = 1.6f;
    float attackRange = 18.0f;
    float walkSpeed = 1.5f;
    float runSpeed = 3.5f;
    float turnSpeed = 270.0f;  // degrees per second
    // Damage of a shot that hits; the stored difficulty replaces it when the soldier becomes
    // active (EnemyShotDamage).
    float shotDamage = kHardShotDamage;
    float hitChance = 0.5f;               // 0..1 per shot
    float fireInterval = 1.0f;            // seconds between shots
    float reactionTime = 0.4f;            // seconds from spotting the player to the first shot
    float alertMemory = 10.0f;            // seconds the player's position stays known without sight
    float searchTime = 6.0f;              // seconds spent searching where the player was last known
    float removeDelay = 10.0f;            // seconds from death to removal
    std::vector<glm::vec3> patrolPoints;  // world positions walked in a loop
    float patrolPause = 1.0f;             // seconds spent at each patrol point
    // A path over the mesh is planned again when its destination moves this far (metres), and
    // otherwise every replanInterval seconds of walking; the first of those comes after a
    // share of the interval drawn from where the soldier stood, so a crowd that set off
    // together spreads its planning over the interval instead of planning all in one frame.
    float replanDistance = 1.0f;
    float replanInterval = 0.5f;
    // Metres a walking soldier keeps from the others (0: none), where the scene spaces its
    // agents: soldiers pass through one another, and without it a crowd closing on the player
    // would end up standing in one spot.
    float agentSpacing = 0.8f;
    // The ray that tells whether anything blocks the view of the player is cast again every
    // sightCheckInterval seconds while the player stays in the cone of view, its answer kept in
    // between; the cone itself is checked every frame, so a player leaving it is unseen at
    // once, and one entering it (or a soldier hit by the player) gets a fresh ray at once.
    // 0.1 s is well under a reaction time. After a fresh look the first repeat comes after a
    // share of the interval drawn from where the soldier stands, as for replans, so a crowd
    // spreads its rays. 0 casts the ray every frame.
    float sightCheckInterval = 0.1f;
    AudioClipPtr shotSound;
    AudioClipPtr deathSound;

    // Raised once, when the hit points first reach 0 (the game counts kills here).
    Event<> onDeath;

    // ---- state --------------------------------------------------------------------------
    SoldierState state() const { return state_; }
    bool IsDead() const override { return dead_; }
    bool IsFriendly() const { return faction == kPlayerFaction; }
    // As of the soldier's last frame.
    bool CanSeePlayer() const { return seesPlayer_; }
    // Damage of one shot that hits, after the difficulty was applied.
    float AttackDamage() const { return EnemyShotDamage(difficulty_, shotDamage); }
    int ShotsFired() const { return shotsFired_; }
    // Paths planned over the navigation mesh so far.
    int PathsPlanned() const { return pathsPlanned_; }
    // Line-of-sight rays cast so far, for sight and for shots.
    int SightRaysCast() const { return sightRaysCast_; }
    // The player object it watches, or null when the scene has none.
    GameObject* Target() const { return player_.Get(); }
    glm::vec3 EyePosition() const;
    // Game times (engine time) of the last state change, shot fired and hit taken, for what
    // draws the soldier's pose; a moment long past when it never happened.
    double StateSince() const { return stateSince_; }
    double LastShotAt() const { return lastShotAt_; }
    double LastHitAt() const { return lastHitAt_; }
    // Where its rifle's muzzle is, in world space.
    glm::vec3 MuzzlePosition() const;

    // Bullets, blasts and anything else that hurts. Damage from the player alerts the soldier
    // and is reported as KitEvents::enemyHitByPlayer (a hit or the kill).
    void ApplyDamage(const DamageInfo& damage) override;
    // The same without the report: a body part passing its hit on reports it itself, as
    // only it knows whether the kill was a head shot.
    void TakeDamage(const DamageInfo& damage);

    std::string TypeName() const override { return "Soldier"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // ---- senses and decisions (SoldierBrain.cpp) --------------------------------------------
    void Think(float dt);
    GameObject* FindPlayer();
    bool Sees(const GameObject& player, float dt);
    // Casts the line-of-sight ray and keeps its answer for sightCheckInterval.
    bool CheckLineOfSight(const glm::vec3& from, const glm::vec3& to, const GameObject& player);
    // The next Sees casts a fresh ray.
    void ForgetLineOfSight() { lineOfSightKnown_ = false; }
    void Attack(const GameObject& player, float dt);
    void Fire(const GameObject& player);
    // Tells the scene's KitEvents where the shot went.
    void ShowShot(const glm::vec3& aimPoint, bool hit);
    void Patrol(float dt);
    // Walks towards `destination`; true once there (within `tolerance` on the ground plane).
    bool MoveTowards(const glm::vec3& destination, float speed, float tolerance, float dt);
    // Where to head for next on the way to `destination`.
    glm::vec3 Waypoint(const glm::vec3& destination, float dt);
    // The step turned away from the soldiers standing too close, no longer than `most`.
    glm::vec3 KeepSpacing(const AgentSpacing& spacing, const glm::vec3& step, float most) const;
    void TurnTowards(const glm::vec3& point, float dt);
    void SetState(SoldierState state);

    // ---- death (Soldier.cpp) --------------------------------------------------------------
    void Die();
    Routine FallOver();

    SoldierState state_ = SoldierState::Idle;
    bool dead_ = false;
    bool seesPlayer_ = false;
    float searchLeft_ = 0.0f;  // lost the player: going to where it was last known
    float memoryLeft_ = 0.0f;
    float fireCooldown_ = 0.0f;
    float patrolWait_ = 0.0f;
    std::size_t patrolIndex_ = 0;
    float verticalSpeed_ = 0.0f;
    int difficulty_ = 2;  // read from "Difficulty" when the soldier becomes active
    int shotsFired_ = 0;
    glm::vec3 lastKnown_{0.0f};
    std::vector<glm::vec3> path_;  // navmesh corners still ahead; its storage is reused
    glm::vec3 pathGoal_{0.0f};
    float replanLeft_ = 0.0f;
    bool replanStaggered_ = false;
    int pathsPlanned_ = 0;
    // The last line-of-sight answer, valid while lineOfSightKnown_ for lineOfSightLeft_ more
    // seconds.
    bool lineOfSightKnown_ = false;
    bool lineOfSightClear_ = false;
    float lineOfSightLeft_ = 0.0f;
    int sightRaysCast_ = 0;
    double stateSince_ = 0.0;
    double lastShotAt_ = -1e9;
    double lastHitAt_ = -1e9;
    Ref<GameObject> player_;
    double nextPlayerSearch_ = 0.0;
    Ref<CharacterController> controller_;
    Ref<Animator> animator_;
    Ref<AudioSource> audio_;
    Ref<KitEvents> events_;
};

}  // namespace kit
}  // namespace fo
