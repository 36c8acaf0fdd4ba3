// Fuzzes the automation script reader: any bytes as a script. A line either splits into words
// or is refused with a reason; a reason-less refusal would leave the tester guessing.

#include "automation/Script.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        std::string error;
        auto words = fo::automation::SplitWords(line, &error);
        if (!words && error.empty()) {
            std::fprintf(stderr, "line refused without a reason\n");
            std::abort();
        }
        if (words) {
            for (const std::string& word : *words) {
                if (word.empty() && line.find('"') == std::string_view::npos) {
                    std::fprintf(stderr, "empty word from an unquoted line\n");
                    std::abort();
                }
            }
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return 0;
}
