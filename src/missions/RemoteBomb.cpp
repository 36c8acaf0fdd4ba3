/*
 * Arms a planted bomb and sets it off after a delay. Awake shapes the warning trigger, explode
 * starts the countdown at most once, and the GoOff routine then spawns the blast and removes the
 * bomb.
 */
#include "missions/RemoteBomb.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/SphereCollider.h"

void RemoteBomb::Awake() {
    auto* warning = GetComponent<fo::SphereCollider>();
    if (!warning) {
        fo::Log::Errorf("remote bomb {}: no sphere collider for its warning trigger",
                        gameObject().Path());
        return;
    }
    warning->SetRadius(warningRadius);
    warning->SetTrigger(true);
}

void RemoteBomb::OnTriggerEnter(fo::Collider& other) {
    fo::Log::Infof("other name =={}", other.gameObject().name());
}

void RemoteBomb::explode(float waittime) {
    if (detonating_) {
        return;
    }
    // Set before the routine starts and not cleared afterwards, so a later call with a shorter
    // wait cannot hasten the blast.
    detonating_ = true;
    StartRoutine(GoOff(waittime));
}

fo::Routine RemoteBomb::GoOff(float waittime) {
    co_await fo::WaitForSeconds(waittime);
    if (engine().templates().Find(explosionTemplate)) {
        engine().Instantiate(explosionTemplate, transform().Position(), transform().Rotation());
    } else {
        fo::Log::Errorf("remote bomb: no explosion template \"{}\"; it goes without a blast",
                        explosionTemplate);
    }
    // Comes last because the spawn reads this object's transform; it runs with or without a
    // template.
    engine().Destroy(&gameObject());
}
