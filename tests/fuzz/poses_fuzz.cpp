// Fuzzes poses.json: any bytes as that file.

#include "core/PoseContent.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "poses.json", [](const nlohmann::json& document) {
        // Made anew for each input, so nothing read from one run's bytes can carry over into the
        // next.
        fo::kit::SoldierPoseSet out;
        return ParsePoseContent(document, "poses.json", out);
    });
    return 0;
}
