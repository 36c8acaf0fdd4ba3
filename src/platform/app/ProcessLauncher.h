#pragma once
// Starting desktop helpers (xdg-open) without a shell: the program gets its arguments as an
// argv array, so nothing in them is ever parsed as shell syntax.

#include "platform/app/AppServices.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace fo {

struct SpawnResult {
    pid_t pid = -1;     // the child, when started
    std::string error;  // why it could not start
};

// Starts `program` (looked up on PATH) with `args` after argv[0]. The caller reaps the child.
SpawnResult SpawnProgram(const std::string& program, const std::vector<std::string>& args);

// A launcher that runs `program URL` and does not wait for it: a browser may run for hours.
// A background thread reaps the child and logs a non-zero exit. Reports false, with an
// error logged, when the program cannot be started.
AppServices::UrlLauncher MakeProcessUrlLauncher(std::string program = "xdg-open");

}  // namespace fo
