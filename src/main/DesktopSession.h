#pragma once
// A run of the game in a window: interactive play on the real clock, a script drawn frame by
// frame on the deterministic clock, or the render benchmark.

#include "main/CommandLine.h"
#include "main/Runtime.h"

#include <optional>

namespace fo {

// The exit code, or nullopt when no window could be opened (no display): the caller then
// runs headless. The runtime is made here, on the clock the run needs.
std::optional<int> RunDesktop(const CommandLine& cl, RuntimeOptions options);

}  // namespace fo
