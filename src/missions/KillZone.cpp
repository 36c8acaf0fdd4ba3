/*
 * Destroys the entering collider's whole game object, not just the collider.
 */
#include "missions/KillZone.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

void KillZone::OnTriggerEnter(fo::Collider& other) {
    engine().Destroy(&other.gameObject());
}
