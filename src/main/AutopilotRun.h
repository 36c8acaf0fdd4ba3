#pragma once
// `fieldops --autopilot`: the bot plays the chosen levels from where the game starts and
// prints one report line (or JSON object) per level run.

namespace fo {

class Runtime;
struct CommandLine;

// Exit code: 0 when every planned level was completed, 1 when the bot stopped short, 2 for
// a setup problem (an unreadable bot.json, an unknown profile).
int RunAutopilot(Runtime& runtime, const CommandLine& cl);

}  // namespace fo
