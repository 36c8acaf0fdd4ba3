#include "missions/DestructibleTarget.h"

#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "missions/MissionBanner.h"
#include "missions/RadarMarker.h"
#include "platform/audio/PlayClipAtPoint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/packages/MeshExploder.h"
#include "platform/ui/Text.h"

#include <string>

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
    // Bullets and grenades only scratch it; the truck's mission asks for the rocket launcher,
    // the tank's for the remote bomb (whose explosion calls BlowApart itself).
    if (rocketsBlowApart && damage.kind == fo::kit::DamageKind::Explosion &&
        damage.sourceName == kRocketLauncherName) {
        BlowApart();
        return;
    }
    // Only the player's own hits: soldiers' stray rounds tell him nothing.
    if (damage.fromPlayer && !blownApart_ && !explaining_) {
        StartRoutine(ExplainWhyItStands());
    }
}

const char* DestructibleTarget::ResistMessage() const {
    return rocketsBlowApart ? kTruckResistMessage : kTankResistMessage;
}

// The banner carries the task's own message during the countdown: it comes back afterwards.
fo::Routine DestructibleTarget::ExplainWhyItStands() {
    MissionBanner* banner = run_ ? run_->banner.Get() : nullptr;
    fo::Text* label = banner ? banner->messageText.Get() : nullptr;
    if (!label) {
        fo::Log::Errorf("demolition target: no mission banner to say \"{}\"", ResistMessage());
        co_return;
    }
    explaining_ = true;
    fo::GameObject* panel = banner->panel.Get();
    const bool wasShown = panel && panel->activeSelf();
    const std::string before = label->text();
    banner->Show();
    label->SetText(ResistMessage());
    co_await fo::WaitForSeconds(kResistMessageSeconds);
    explaining_ = false;
    MissionBanner* still = run_->banner.Get();
    fo::Text* text = still ? still->messageText.Get() : nullptr;
    if (!text || text->text() != ResistMessage()) {
        co_return;  // another message has taken the banner meanwhile
    }
    text->SetText(before);
    if (!wasShown) {
        still->Hide();
    }
}
