#pragma once
// What a content folder holds, as a checksum per file and one for the whole: a replay runs
// only on the content it was recorded with.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fo::automation {

struct ContentIdentity {
    std::string hash;                                        // of every file below
    std::vector<std::pair<std::string, std::string>> files;  // path from the folder, hash
};

ContentIdentity IdentifyContent(const std::filesystem::path& folder);

// The first file that differs ("levels.json differs", "ui/menu.json is new"), or "" when the
// two are the same.
std::string FirstContentDifference(const ContentIdentity& recorded, const ContentIdentity& here);

}  // namespace fo::automation
