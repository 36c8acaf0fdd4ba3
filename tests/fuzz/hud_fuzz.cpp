// Fuzzes hud.json: any bytes as that file.

#include "core/HudLayout.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "hud.json", [](const nlohmann::json& document) {
        HudLayout out;
        return ParseHudLayout(document, "hud.json", out);
    });
    return 0;
}
