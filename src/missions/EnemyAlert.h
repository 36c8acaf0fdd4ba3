#pragma once
// What a mission item does when the player reaches it while enemies still stand: every
// soldier comes after the player, the item's alarm sounds and the banner tells the player to
// finish the enemies first, for 2 s of game time. Alerts may overlap; each hides the banner
// when its own 2 s are up.
//
// The banner is shown with its text replaced, without picking the level's message: picking
// it would start the level's task countdown while the task cannot be done yet.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <memory>

namespace fo {
class AudioSource;
class Engine;
}  // namespace fo

struct LevelRun;

inline constexpr const char* kEnemiesAlertMessage = "KILL ENEMIES FIRST THEY ARE ALERT NOW!";
inline constexpr double kEnemiesAlertSeconds = 2.0;

// `loopAlarm`: the alarm keeps sounding until its source is stopped (the hostage's).
fo::Routine RunEnemyAlert(fo::Engine& engine, std::shared_ptr<LevelRun> run,
                          fo::Ref<fo::AudioSource> alarm, fo::AudioClipPtr alarmClip,
                          bool loopAlarm);
