#pragma once
// A magazine-fed gun: rounds in the magazine and in reserve, a fire rate, damage and range,
// spread and pellets (a shotgun fires several rays per round), and a timed reload.
//
// Each round is one or more ray casts from the player's eye along its aim, turned by a random
// spread. What a ray hits decides the effect:
//   layer 24 (aircraft)        KitEvents::aircraftHit (the game applies its own damage)
//   a Damageable (or parent)   ApplyDamage: body parts, explosive objects, the player...
//   a rigid body               pushed along the ray
//   anything else              the world: nothing more
// Every round taken from the magazine raises KitEvents::bulletFired once, whatever the number
// of pellets. An empty magazine reloads by itself when reserve rounds are left.
//
// Weapon objects hang below the player's camera; the WeaponInventory activates the current one
// and hands it the input every frame. Derived weapons (grenade, rocket launcher, remote
// detonator) replace what a round does.

#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"

#include <glm/glm.hpp>

#include <string>

namespace fo::kit {

class Player;
class PlayerInput;

class Weapon : public Component {
public:
    std::string weaponName = "Weapon";
    // Held fire keeps firing; off, every round needs a press.
    bool automatic = true;
    float fireRate = 8.0f;  // rounds per second
    int magazineSize = 30;
    int ammoInMagazine = 30;
    int reserveAmmo = 90;
    int maxReserveAmmo = 270;
    float reloadTime = 1.5f;  // seconds of game time
    float damage = 20.0f;     // per pellet
    float range = 200.0f;
    // Automatic fire opens up only on targets this close (the game's aim check reads it).
    float effectiveRange = 40.0f;
    float spread = 0.5f;  // half-angle of the cone, degrees
    int pellets = 1;
    float hitForce = 3.0f;  // impulse on rigid bodies, per pellet
    LayerMask hitMask = kAllLayers & ~MaskOf(Layer::kPlayer) & ~MaskOf(Layer::kIgnoreRaycast);
    std::string fireClip = "Gunshot";
    std::string reloadClip = "Reload";
    // Owned weapons are selectable and counted among the carried weapons.
    bool owned = false;

    // Fires one round when the rate, the magazine and the reload allow; true when it fired.
    bool TryFire();
    // Starts the reload when the magazine is not full and reserve rounds are left.
    bool StartReload();
    bool reloading() const { return reloading_; }
    // Adds reserve rounds up to maxReserveAmmo; false (nothing added) when already full.
    virtual bool AddAmmo(int rounds);
    virtual bool IsAmmoFull() const;
    // Rounds the weapon can still fire without new ammunition.
    virtual int TotalAmmo() const { return ammoInMagazine + reserveAmmo; }
    // What the ammunition label shows: rounds ready to fire and rounds in reserve.
    virtual int RoundsInHand() const { return ammoInMagazine; }
    virtual int RoundsInReserve() const { return reserveAmmo; }

    // Called by the inventory every frame while this is the current weapon.
    virtual void HandleInput(const PlayerInput& input);
    // Called by the inventory when the weapon becomes current or stops being current.
    virtual void OnSelected();
    virtual void OnDeselected();

    // The player carrying this weapon (the nearest Player above it), or null.
    Player* owner() const;
    // Where rounds start and point: the player's eye and aim, or this object's own pose.
    glm::vec3 AimOrigin() const;
    glm::vec3 AimDirection() const;

    // Raises KitEvents::ammoChanged with this weapon's magazine and reserve, when it is the
    // weapon in hand (its object active).
    void ReportAmmo() const;

    std::string TypeName() const override { return "Weapon"; }

protected:
    void OnDisable() override;

    // Whether a round may go now (beyond rate and reload): guns need a loaded magazine.
    virtual bool HasRound() const { return ammoInMagazine > 0; }
    // Takes the round that is about to fire.
    virtual void SpendRound() { --ammoInMagazine; }
    // What one round does. Guns cast their pellets and raise bulletFired.
    virtual void Discharge();
    // Called when a round was wanted but none was there.
    virtual void OnEmpty();
    virtual bool CanReload() const;

    void PlayClip(const std::string& clipName) const;

private:
    void CastPellet(const glm::vec3& origin, const glm::vec3& direction);
    glm::vec3 Spread(const glm::vec3& direction);
    Routine Reload();

    double nextFireTime_ = 0.0;
    bool reloading_ = false;
};

}  // namespace fo::kit
