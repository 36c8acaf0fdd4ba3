/*
 * Activates the linked soldier object; an empty reference does nothing.
 */
#include "missions/NextSoldierSwitch.h"

#include "platform/engine/GameObject.h"

void NextSoldierSwitch::ActivateNextSoldier() {
    if (fo::GameObject* next = nextSoldier.Get()) {
        next->SetActive(true);
    }
}
