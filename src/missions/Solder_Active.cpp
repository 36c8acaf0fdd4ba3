/*
 * Activates the object NextSoldier refers to, or does nothing when the reference is empty.
 */
#include "missions/Solder_Active.h"

#include "platform/engine/GameObject.h"

void Solder_Active::NextSoldierActive() {
    if (fo::GameObject* next = NextSoldier.Get()) {
        next->SetActive(true);
    }
}
