/*
 * Runs one alert as a routine: it sets the registry's hunt flag, starts the alarm, then shows the
 * banner, waits and hides it. A missing registry or alarm does not stop the later steps, but a
 * missing banner ends the routine before the wait.
 */
#include "missions/EnemyAlert.h"

#include "missions/LevelRun.h"
#include "missions/MissionBanner.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"
#include "platform/ui/Text.h"

fo::Routine RunEnemyAlert(fo::Engine& engine, std::shared_ptr<LevelRun> run,
                          fo::Ref<fo::AudioSource> alarm, fo::AudioClipPtr alarmClip,
                          bool loopAlarm) {
    if (fo::kit::EnemyRegistry* registry = fo::kit::EnemyRegistry::Find(engine)) {
        registry->SetHuntPlayer(true);
    } else {
        fo::Log::Error("enemy alert: the scene has no enemy registry; nobody is alerted");
    }
    if (fo::AudioSource* source = alarm.Get()) {
        if (loopAlarm) {
            source->SetLoop(true);
        }
        source->SetClip(alarmClip);
        if (!source->isPlaying()) {
            source->Play();
        }
    }
    MissionBanner* banner = run ? run->banner.Get() : nullptr;
    if (!banner) {
        fo::Log::Error("enemy alert: the level run has no mission banner");
        co_return;
    }
    banner->Show();
    if (fo::Text* label = banner->messageText.Get()) {
        label->SetText(kEnemiesAlertMessage);
    }
    co_await fo::WaitForSeconds(kEnemiesAlertSeconds);
    // Looked up again because the banner may be destroyed during the wait; the routine's own
    // shared pointer keeps the level run alive until here.
    if (MissionBanner* still = run->banner.Get()) {
        still->Hide();
    }
}
