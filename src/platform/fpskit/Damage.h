#pragma once
// The kit's damage model: anything that can be hurt takes a DamageInfo. Body parts pass it
// on to their soldier with their own multiplier; the player, barrels and mines take it
// themselves. Components implement Damageable next to fo::Component, so
// GetComponent<Damageable>() finds them on a hit collider's object.

#include <glm/glm.hpp>

#include <any>
#include <optional>
#include <string>
#include <string_view>

namespace fo {

class GameObject;

namespace kit {

enum class DamageKind { Bullet, Explosion, Melee, Fall };

struct DamageInfo {
    float amount = 0.0f;
    DamageKind kind = DamageKind::Bullet;
    glm::vec3 point{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    GameObject* attacker = nullptr;  // valid during the call only
    std::string sourceName;          // weapon or explosive name ("Grenade(Clone)", "Barrel")
    bool fromPlayer = false;
    // Where the hit came from (a soldier's muzzle, where an aircraft's round was fired, a
    // blast's centre), for whatever shows the player the way to the shooter. Unset when
    // unknown (a scripted hazard).
    std::optional<glm::vec3> origin;
};

class Damageable {
public:
    virtual ~Damageable() = default;
    virtual void ApplyDamage(const DamageInfo& damage) = 0;
    // Down for good: attackers stop aiming at it.
    virtual bool IsDead() const { return false; }
};

// The named message "Damage" (SendMessageUpwards, as aircraft rounds send it) read as a hit:
// its value is an amount (float, double or int) or a whole DamageInfo. Nothing for another
// message or a value of another type.
std::optional<DamageInfo> DamageFromMessage(std::string_view name, const std::any& value);
// Applies a "Damage" message to `target`; false when the message is not one.
bool ReceiveDamageMessage(Damageable& target, std::string_view name, const std::any& value);

// Factions: 1 is the player's side; enemies use any other number.
constexpr int kPlayerFaction = 1;

}  // namespace kit
}  // namespace fo
