/*
 * Starts a helper program with posix_spawnp and, for addresses, hands the child to a detached
 * thread that waits for its exit. The launcher's result therefore tells only whether the program
 * started, not how it ended.
 */
#include "platform/app/ProcessLauncher.h"

#include "platform/app/UrlCheck.h"
#include "platform/engine/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace fo {
namespace {

void ReapInBackground(pid_t pid, std::string program) {
    // An exited child stays a zombie until it is waited for. The thread owns its copies of the pid
    // and name, as the caller returns at once.
    std::thread([pid, program = std::move(program)] {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            Log::Warningf("{} exited with status {}", program, WEXITSTATUS(status));
        }
    }).detach();
}

}  // namespace

SpawnResult SpawnProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // The argument array must end in a null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not read.
    if (rc != 0) {
        return {-1, fmt::format("cannot start {}: {}", program, strerror(rc))};
    }
    return {pid, {}};
}

AppServices::UrlLauncher MakeProcessUrlLauncher(std::string program) {
    return [program = std::move(program)](const std::string& url) {
        SpawnResult spawned = SpawnProgram(program, {url});
        if (!spawned.error.empty()) {
            Log::Errorf("OpenURL {}: {}", PrintableUrl(url), spawned.error);
            return false;
        }
        ReapInBackground(spawned.pid, program);
        return true;
    };
}

}  // namespace fo
