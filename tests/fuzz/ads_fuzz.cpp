// Fuzzes ads.json: any bytes as that file.

#include "ads/AdsContent.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "ads.json", [](const nlohmann::json& document) {
        AdsContent out;
        return ParseAdsContent(document, "ads.json", out);
    });
    return 0;
}
