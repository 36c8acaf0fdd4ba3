// Fuzzes sandbox.json: any bytes as that file.

#include "fuzz/FuzzContent.h"
#include "platform/sdk/sandbox/SandboxConfig.h"

// Here the loader is a member function: a default-built SandboxConfig applies the document and
// returns the error that FuzzDocument checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "sandbox.json", [](const nlohmann::json& document) {
        fo::sandbox::SandboxConfig config;
        return config.Apply(document, "sandbox.json");
    });
    return 0;
}
