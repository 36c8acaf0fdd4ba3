#pragma once
// The player of the shooter kit: hit points, damage and healing, the crosshair, death with its
// screen fade, and the aim ray that the game's automatic fire listens to.
//
// Lives on the player root object (tagged "Player", layer 8) next to its CharacterController,
// FirstPersonMovement and the game's input component (a PlayerInput). The camera is a child;
// the weapons hang below the camera.
//
// Death: when the hit points reach 0 the player stops taking damage and healing, `restarting`
// is set (the input reader then stops firing), and the fade runs in game time: the fade image
// darkens over kFadeSeconds, KitEvents::requestInterstitial is raised, and after
// kFailDelaySeconds more KitEvents::deathFadeFinished (the level-failed entry).

#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Ref.h"
#include "platform/fpskit/Damage.h"
#include "platform/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace fo {

class Camera;
class Image;

namespace kit {

class PlayerInput;
class WeaponInventory;

class Player : public Component, public Damageable {
public:
    static constexpr float kFadeSeconds = 1.2f;
    static constexpr float kFailDelaySeconds = 2.0f;

    float hitPoints = 100.0f;
    float maxHitPoints = 100.0f;
    // Added to the aim ray's length: the current crouch or stance offset of the eye.
    float heightOffset = 0.0f;
    // How far the aim ray reaches.
    float reachDistance = 100.0f;
    // Layers the aim ray tests.
    LayerMask aimMask = MaskOf(Layer::kDefault) | MaskOf(Layer::kEnemy) | MaskOf(Layer::kAircraft);
    // Set on death; the game's input reader stops firing while it is set.
    bool restarting = false;
    // Radius within which the use action finds objects tagged "Usable".
    float useRadius = 2.0f;

    // The eye. Null falls back to the player's own transform.
    Ref<Camera> camera;
    // Switched on and off with SetCrosshair; optional.
    Ref<GameObject> crosshair;
    // Darkened by the death fade (alpha 0 to 1); optional.
    Ref<Image> fadeImage;

    // Damageable: bullets, blasts and enemy shots. Ignored once dead.
    void ApplyDamage(const DamageInfo& damage) override;
    // A plain amount (automation, scripted hazards).
    void ApplyDamage(float amount);
    // Adds up to maxHitPoints; ignored once dead or for amounts <= 0.
    void Heal(float amount);
    bool dead() const { return dead_; }
    bool IsDead() const override { return dead_; }
    // The "Damage" message (an aircraft's round) hurts the player like any hit.
    void OnMessage(std::string_view name, const std::any& value) override {
        ReceiveDamageMessage(*this, name, value);
    }
    bool IsFullHealth() const { return hitPoints >= maxHitPoints; }

    void SetCrosshair(bool on);
    bool crosshairOn() const { return crosshairOn_; }
    // 0 clear .. 1 dark: how far the death fade has come.
    float fadeAmount() const { return fade_; }

    // Where shots and the aim ray start and point: the camera's position and forward.
    glm::vec3 AimOrigin() const;
    glm::vec3 AimDirection() const;
    // Puts the player at a world position at once (automation, spawn points).
    void Teleport(const glm::vec3& position);
    // Turns body and camera so the aim points at a world point.
    void AimAt(const glm::vec3& point);

    // The last aim ray's result (every physics step).
    const std::optional<RaycastHit>& lastAimHit() const { return aimHit_; }

    PlayerInput* input() const;
    WeaponInventory* inventory() const;

    // Uses the nearest object tagged "Usable" within useRadius that carries a Pickup.
    // True when something was used.
    bool UseNearest();

    std::string TypeName() const override { return "Player"; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Die();
    Routine DeathFade();
    void SetFade(float amount);

    bool dead_ = false;
    bool crosshairOn_ = false;
    bool useWasHeld_ = false;
    float fade_ = 0.0f;
    std::optional<RaycastHit> aimHit_;
};

}  // namespace kit
}  // namespace fo
