// Fuzzes maps/base.json: any bytes as that file.

#include "core/MapContent.h"
#include "fuzz/FuzzContent.h"

// Each parsed document fills a MapContent made anew for that input, and of the result only the
// returned error is checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "maps/base.json", [](const nlohmann::json& document) {
        MapContent out;
        return ParseMapContent(document, "maps/base.json", out);
    });
    return 0;
}
