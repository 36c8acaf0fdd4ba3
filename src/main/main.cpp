// fieldops: parses the command line, opens the saves and runs the game.

#include "main/CommandLine.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    fo::CommandLine cl = fo::ParseCommandLine(argc, argv);
    if (cl.exitCode >= 0) {
        return cl.exitCode;
    }
    fo::Log::Info("Field Ops starting");
    return 0;
}
