#pragma once
// The levels' mission objects, built from each level's task objects into its content root:
// mission weapons, the secret documents, the hostage, the escape helicopter with its landing
// point, and the demolition targets, and the level's enemy aircraft (EnemyAircraft). Each
// mission object carries a radar marker. The kill counter's
// task object of each level is set here: the object that appears on its task, or else the
// radar marker of the level's single task object (shown once the task is open). Also
// registers the remote bomb and its explosion, and binds the remote control's place look to
// the kit's bomb-planted news.

#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

namespace fo {
class Engine;
class GameObject;
}  // namespace fo

class KillCounter;
struct GameContent;
struct LevelRun;

void BuildMissionObjects(fo::Engine& engine, const GameContent& content,
                         const std::vector<fo::Ref<fo::GameObject>>& levelRoots,
                         KillCounter& counter, const std::shared_ptr<LevelRun>& run);
