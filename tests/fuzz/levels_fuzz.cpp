// Fuzzes levels.json: any bytes as that file.

#include "fuzz/FuzzContent.h"
#include "missions/GameContent.h"

// Hands the bytes to FuzzDocument, which runs ParseLevelsContent only on text that parses as JSON
// and aborts on an error without a place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "levels.json", [](const nlohmann::json& document) {
        GameContent out;
        return ParseLevelsContent(document, "levels.json", out);
    });
    return 0;
}
