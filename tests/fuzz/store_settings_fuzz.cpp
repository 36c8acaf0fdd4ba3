// Fuzzes store.json: any bytes as that file.

#include "extras/StoreSettings.h"
#include "fuzz/FuzzContent.h"

// An accepted document is as good an outcome as a refused one; the filled StoreSettings is dropped
// and just the error's wording matters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fo::fuzz::FuzzDocument(data, size, "store.json", [](const nlohmann::json& document) {
        StoreSettings out;
        return ParseStoreSettings(document, "store.json", out);
    });
    return 0;
}
