#include "missions/NextSoldierSwitch.h"

#include "platform/engine/GameObject.h"

void NextSoldierSwitch::NextSoldierActive() {
    if (fo::GameObject* next = NextSoldier.Get()) {
        next->SetActive(true);
    }
}
