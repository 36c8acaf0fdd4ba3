#pragma once
// `fieldops --bench-render SECONDS`: the window's frames timed as a player gets them. The
// menu first, then level 17 in play (past the briefing's OK and the fire-mode choice, the
// player walking and firing under the fight pilot), each for SECONDS of real time. The
// engine's frame runs between the timed parts; each timed part is one frame drawn and
// presented. Prints a line per screen for people and a JSON line per screen for scripts/bench.
// Fails (1) when the level is not in play.

namespace fo {

class Runtime;
namespace frontend {
class DesktopFrontEnd;
}  // namespace frontend

int BenchRender(Runtime& runtime, frontend::DesktopFrontEnd& frontEnd, double seconds);

}  // namespace fo
