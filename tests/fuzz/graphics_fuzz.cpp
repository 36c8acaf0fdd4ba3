// Fuzzes graphics.json: any bytes as that file, for the settings panel's six quality levels.

#include "core/GraphicsContent.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "graphics.json", [](const nlohmann::json& document) {
        GraphicsContent out;
        return ParseGraphicsContent(document, "graphics.json", 6, out);
    });
    return 0;
}
