// Fuzzes progression.json: any bytes as that file.

#include "fuzz/FuzzContent.h"
#include "missions/ProgressionContent.h"

// The parser's third argument stays fixed at 10 for every input, so the document is the one thing
// that varies between runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "progression.json", [](const nlohmann::json& document) {
        ProgressionContent out;
        return ParseProgressionContent(document, "progression.json", 10, out);
    });
    return 0;
}
