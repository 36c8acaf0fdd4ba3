#pragma once
// Every point where the game extends the shooter kit. The kit raises these; the game's
// components subscribe. The kit never includes game headers.
//
// KitEvents is a scene component (one per gameplay scene, next to the player rig), so the
// listeners the game adds live and die with the scene that holds both sides. The kit finds it
// with KitEvents::Find(engine) and skips raising when a scene has none.
//
// Per-object events live on their kit component instead:
//   Soldier::onDeath          - each soldier's death, bound in the scene (kill counting)
//
// Readers: the kit reads these saved keys itself through the store service:
//   "Automatic"                 - fire mode, for the on-screen fire buttons (1 hides both)
//   "Difficulty"                - enemy shot damage: 1.5 easy, 6 medium, 9 hard
//   "SlectedWeaponIndex", "Weapon_1".."Weapon_11" - the inventory at level start

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/fpskit/Damage.h"

#include <glm/glm.hpp>

#include <string>

namespace fo {

class GameObject;
class Collider;

namespace kit {

class Soldier;
class WeaponPickup;
class Weapon;

// What a shot or blast of the player did to a soldier: a hit, the hit that killed, or a
// killing head shot (as headShot counts it).
enum class EnemyHitKind { Hit, Kill, HeadShot };

class KitEvents : public Component {
public:
    // Hit points left after each hit the player takes.
    Event<float> playerDamaged;
    // The same hits in full: the damage (with its origin, when known) and the hit points
    // left. Raised right after playerDamaged.
    Event<const DamageInfo&, float> playerHurt;
    // A shot or blast of the player reached a living soldier. Once per damaged body part;
    // a head shot is reported after the kit's headShot.
    Event<EnemyHitKind> enemyHitByPlayer;
    // One round left a magazine (every shot of every gun; not grenades).
    Event<> bulletFired;
    // A soldier fired: from its rifle's muzzle towards where the round went (the player when
    // it hit, past him when it missed), for whatever draws the flash and the tracer.
    Event<glm::vec3, glm::vec3> soldierFired;
    // A head shot that killed: head body part with its head-shot sound, not an explosion,
    // attacker closer than 15 units. Raised once per body part.
    Event<Soldier&> headShot;
    // An explosion reached an enemy collider; the name is the explosive's name, or its tag
    // when the name is empty ("Grenade(Clone)", "Barrel", ...). Once per collider per blast.
    Event<const std::string&, Collider&> explosionHitEnemy;
    // A health pickup was taken. `healed` is false when the player was already at full
    // health: the game then stores a health box in the wallet.
    Event<bool> healthPickupTaken;
    // The player used a weapon pickup (mission weapons count this as a task).
    Event<WeaponPickup&> weaponPickupUsed;
    // Something went off (grenade, rocket, barrel, mine, bomb): its centre and blast radius,
    // for whatever draws the fire and smoke.
    Event<glm::vec3, float> exploded;
    // A mine went off under the player.
    Event<> mineExploded;
    // The death fade: after the screen darkened (1.2 s) the kit raises requestInterstitial,
    // waits 2 s and raises deathFadeFinished, the level-failed entry.
    Event<> requestInterstitial;
    Event<> deathFadeFinished;
    // A grenade was thrown (the game spends one of the wallet's grenades) or a rocket
    // launched (the launcher already took its grenade through its ammunition supply).
    Event<> grenadeThrown;
    Event<> rocketLaunched;
    // The remote detonator planted its bomb (the planted object), before it is detonated.
    Event<GameObject&> remoteBombPlanted;
    // A gun hit a collider on layer 24 (an aircraft); the game applies its own damage.
    Event<GameObject&> aircraftHit;
    // The player's weapons: a weapon became the current one (the game refreshes its grenade
    // and ammunition labels), and the current weapon's rounds changed (magazine, reserve).
    Event<Weapon&> weaponSelected;
    Event<int, int> ammoChanged;

    // Null when the scene holds none.
    static KitEvents* Find(Engine& engine) { return engine.FindObjectOfType<KitEvents>(true); }

    std::string TypeName() const override { return "KitEvents"; }
};

}  // namespace kit
}  // namespace fo
