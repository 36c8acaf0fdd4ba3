// Fuzzes menu.json: any bytes as that file.

#include "core/MenuContent.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "menu.json", [](const nlohmann::json& document) {
        MenuContent out;
        return ParseMenuContent(document, "menu.json", out);
    });
    return 0;
}
