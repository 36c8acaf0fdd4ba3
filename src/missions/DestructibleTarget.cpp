/*
 * Turns a hit into one lasting destruction. ApplyDamage lets through only explosions that carry
 * the rocket launcher's name; BlowApart, which Explosion also calls directly, does the work and
 * reports it to the shared level run.
 */
#include "missions/DestructibleTarget.h"

#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "missions/RadarMarker.h"
#include "platform/audio/PlayClipAtPoint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/packages/MeshExploder.h"

bool DestructibleTarget::BlowApart() {
    if (blownApart_) {
        return false;
    }
    // Set before the effects, so any call from now on returns false and cannot count the task
    // again.
    blownApart_ = true;
    if (brokenSound) {
        fo::PlayClipAtPoint(engine(), brokenSound, transform().Position());
    }
    if (auto* exploder = GetComponent<fo::packages::MeshExploder>()) {
        exploder->Explode();
    }
    // A missing run and an empty counter both land in the error branch.
    if (KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr) {
        counter->OnTaskDone();
        ++run_->counters.tanksDestroyed;
    } else {
        fo::Log::Error("demolition target: the level run has no kill counter; task not counted");
    }
    HideRadarMarker(gameObject());
    return true;
}

void DestructibleTarget::ApplyDamage(const fo::kit::DamageInfo& damage) {
    // Bullets and grenades only scratch it; the mission asks for the rocket launcher.
    if (damage.kind == fo::kit::DamageKind::Explosion && damage.sourceName == kRocketLauncherName) {
        BlowApart();
    }
}
