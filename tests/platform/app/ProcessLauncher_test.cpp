/*
 * Starts real programs to check that SpawnProgram passes its arguments through unchanged and that
 * a failed start comes back as an error. The launcher built on top of it is checked only for its
 * yes or no answer and its log entry. The tests need "touch" and "true" to be found on the
 * machine.
 */
#include "platform/app/ProcessLauncher.h"

#include "platform/engine/Log.h"
#include "platform/store/TestDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace fo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNoSuchProgram = "fieldops-test-no-such-program";

// A shell would split this at the spaces and run the embedded commands; argv passes it whole.
TEST(SpawnProgramTest, PassesArgumentsVerbatimWithoutAShell) {
    testing::TestDir dir;
    const std::string name = "a b; touch pwned $(touch pwned2) `touch pwned3` & |";
    SpawnResult spawned = SpawnProgram("touch", {(dir / name).string()});
    ASSERT_TRUE(spawned.error.empty()) << spawned.error;
    int status = 0;
    // The child runs on its own, so the directory can be read only after touch has exited. Waiting
    // also reaps the process.
    ASSERT_EQ(waitpid(spawned.pid, &status, 0), spawned.pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<std::string> created;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        created.push_back(entry.path().filename().string());
    }
    // One entry with the whole name proves that nothing was split or run; a shell would have left
    // several files, "pwned" among them.
    EXPECT_EQ(created, std::vector<std::string>{name});
}

TEST(SpawnProgramTest, MissingProgramIsAnError) {
    SpawnResult spawned = SpawnProgram(kNoSuchProgram, {"https://example.com"});
    // The failure has to show in the result itself, with no child left to wait for.
    EXPECT_EQ(spawned.pid, -1);
    EXPECT_NE(spawned.error.find(kNoSuchProgram), std::string::npos) << spawned.error;
}

TEST(ProcessUrlLauncherTest, ReportsWhetherTheProgramStarted) {
    LogCapture log;
    EXPECT_TRUE(MakeProcessUrlLauncher("true")("https://example.com"));
    EXPECT_FALSE(MakeProcessUrlLauncher(kNoSuchProgram)("https://example.com"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, kNoSuchProgram));
}

}  // namespace
}  // namespace fo
