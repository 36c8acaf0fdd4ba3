// fieldops: parses the command line, opens the saves and runs the game, a script or the
// headless demo.

#include "automation/Driver.h"
#include "main/CommandLine.h"
#include "main/HeadlessDemo.h"
#include "main/Runtime.h"
#include "platform/engine/Log.h"
#include "platform/store/DataDir.h"

#include <fstream>
#include <iostream>

namespace {

// Exit code for a setup problem the player must fix (saves unusable, bad content).
constexpr int kSetupError = 2;

int RunScript(fo::Runtime& runtime, const fo::CommandLine& cl) {
    fo::automation::Driver driver(runtime.engine(), std::cout, cl.json);
    // A script starts where the game starts, unless its first command loads another scene.
    if (runtime.engine().scenes().ByIndex(0)) {
        runtime.engine().LoadScene(0);
    }
    if (*cl.script == "-") {
        return driver.Run(std::cin);
    }
    std::ifstream file(*cl.script);
    if (!file) {
        fo::Log::Errorf("cannot read script {}", *cl.script);
        return kSetupError;
    }
    return driver.Run(file);
}

}  // namespace

int main(int argc, char** argv) {
    fo::CommandLine cl = fo::ParseCommandLine(argc, argv);
    if (cl.exitCode >= 0) {
        return cl.exitCode;
    }
    fo::DataDirChoice dir = fo::ResolveDataDir(cl.dataDir, fo::SystemEnv);
    if (!dir.error.empty()) {
        fo::Log::Error(dir.error);
        return kSetupError;
    }
    if (auto error = fo::PrepareDataDir(dir.path)) {
        fo::Log::Error(*error);
        return kSetupError;
    }
    fo::RuntimeOptions options;
    options.dataDir = dir.path;
    options.contentDir = cl.contentDir;
    options.seed = cl.seed;
    options.fresh = cl.fresh;
    options.deterministic = true;  // the windowed front end brings the real clock
    std::string error;
    auto runtime = fo::Runtime::Create(options, &error);
    if (!runtime) {
        fo::Log::Error(error);
        return kSetupError;
    }
    fo::Log::Infof("Field Ops {} with saves in {}", FIELDOPS_VERSION, dir.path.string());
    if (cl.script) {
        return RunScript(*runtime, cl);
    }
    if (!cl.headless) {
        fo::Log::Warning("this build has no window front end yet; running the headless demo");
    }
    return fo::RunHeadlessDemo(*runtime, cl.demoSeconds);
}
