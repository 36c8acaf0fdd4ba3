/*
 * Converts a loosely typed message value into a DamageInfo and hands it to a target, so senders
 * need not know the kit's damage types.
 */
#include "platform/fpskit/Damage.h"

#include "platform/engine/Log.h"

namespace fo::kit {

std::optional<DamageInfo> DamageFromMessage(std::string_view name, const std::any& value) {
    if (name != "Damage") {
        return std::nullopt;
    }
    DamageInfo damage;
    // The pointer form of any_cast gives null unless the stored type matches exactly, so each
    // accepted type needs its own test.
    if (const auto* info = std::any_cast<DamageInfo>(&value)) {
        damage = *info;
    } else if (const auto* f = std::any_cast<float>(&value)) {
        // A bare amount keeps the other defaults: a Bullet hit with no attacker, not from the
        // player.
        damage.amount = *f;
    } else if (const auto* d = std::any_cast<double>(&value)) {
        damage.amount = static_cast<float>(*d);
    } else if (const auto* i = std::any_cast<int>(&value)) {
        damage.amount = static_cast<float>(*i);
    } else {
        Log::Warningf("\"Damage\" message with a value of type {} ignored: it needs an amount",
                      value.has_value() ? value.type().name() : "none");
        return std::nullopt;
    }
    return damage;
}

bool ReceiveDamageMessage(Damageable& target, std::string_view name, const std::any& value) {
    const auto damage = DamageFromMessage(name, value);
    if (!damage) {
        return false;
    }
    target.ApplyDamage(*damage);
    return true;
}

}  // namespace fo::kit
