// Fuzzes a screen layout file of content/ui: any bytes as that file.

#include "core/ScreenLayouts.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "menu.json", [](const nlohmann::json& document) {
        ScreenLayouts out;
        return ParseScreenLayouts(document, "menu.json", out);
    });
    return 0;
}
