// Fuzzes rewards.json: any bytes as that file.

#include "fuzz/FuzzContent.h"
#include "missions/GameContent.h"

// Bytes that are not JSON stop before ParseRewardsContent and must instead give an error that
// holds a line number.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "rewards.json", [](const nlohmann::json& document) {
        RewardCatalog out;
        return ParseRewardsContent(document, "rewards.json", out);
    });
    return 0;
}
