#pragma once
// --replay FILE: plays a recording back headless, in a data dir of its own, and compares.

#include <filesystem>

namespace fo {

struct CommandLine;

// 0 when the replay came out as recorded; 1 when it did not (the first difference is
// logged: a step, the scene, a saved key) or the content is not the recording's; 2 when the
// file is unreadable, damaged, cut short or the game cannot start.
int RunReplay(const CommandLine& cl, const std::filesystem::path& dataDir);

}  // namespace fo
