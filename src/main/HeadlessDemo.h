#pragma once

namespace fo {

class Runtime;

// Plays the game from launch on the deterministic clock for the given game seconds,
// reporting progress, and returns the process exit code.
int RunHeadlessDemo(Runtime& runtime, double seconds);

}  // namespace fo
