/*
 * Turns an aim ray's hit into a fire verdict, first by layer, then by the components on the hit
 * object and its parents. The overload with a range runs the plain check and can only turn Fire
 * into StopFire.
 */
#include "controls/AimTarget.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/fpskit/Damage.h"
#include "platform/fpskit/enemies/BodyPart.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/world/ExplosiveObject.h"

namespace {

bool OnAimLayer(int layer) {
    return layer == fo::Layer::kDefault || layer == fo::Layer::kEnemy ||
           layer == fo::Layer::kAircraft;
}

// The soldier the object stands for: its own or a parent's, or the one its body part leads
// to. A body part placed without a soldier still marks an enemy's hit zone.
std::optional<AimVerdict> SoldierVerdict(const fo::GameObject& object) {
    const fo::kit::Soldier* soldier = object.GetComponentInParent<fo::kit::Soldier>();
    if (!soldier) {
        const auto* part = object.GetComponentInParent<fo::kit::BodyPart>();
        if (!part) {
            return std::nullopt;
        }
        // A body part need not sit below its soldier in the hierarchy, so the link it holds is
        // followed.
        soldier = part->soldier();
        if (!soldier) {
            return AimVerdict::Fire;
        }
    }
    const bool friendly = soldier->faction == fo::kit::kPlayerFaction && soldier->enabled();
    return friendly ? AimVerdict::Unchanged : AimVerdict::Fire;
}

}  // namespace

AimVerdict ClassifyAimHit(const std::optional<fo::RaycastHit>& hit) {
    if (!hit || !hit->gameObject) {
        return AimVerdict::Unchanged;
    }
    const fo::GameObject& object = *hit->gameObject;
    if (!OnAimLayer(object.layer())) {
        return AimVerdict::StopFire;
    }
    // An empty result means no soldier is involved and the search goes on; Unchanged is a real
    // answer and ends it.
    if (auto verdict = SoldierVerdict(object)) {
        return *verdict;
    }
    if (object.GetComponentInParent<AttackHelicopterTarget>()) {
        return AimVerdict::Fire;
    }
    if (object.GetComponentInParent<fo::kit::ExplosiveObject>()) {
        return AimVerdict::Fire;
    }
    return AimVerdict::StopFire;
}

AimVerdict ClassifyAimHit(const std::optional<fo::RaycastHit>& hit, float effectiveRange) {
    const AimVerdict verdict = ClassifyAimHit(hit);
    // Only a Fire verdict gets past the first test, and that implies a hit with an object, so the
    // later dereferences hold. With a range of 30, a soldier at 30 gives Fire and one at 31 gives
    // StopFire.
    if (verdict != AimVerdict::Fire || hit->distance <= effectiveRange ||
        hit->gameObject->GetComponentInParent<AttackHelicopterTarget>()) {
        return verdict;
    }
    return AimVerdict::StopFire;
}
