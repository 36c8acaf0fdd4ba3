/*
 * Reduces a folder to a sorted list of paths with content hashes plus one hash over that list, and
 * names the first difference between two such results. The comparison trusts the overall hash
 * first and looks at the lists only when it differs.
 */
#include "automation/ContentIdentity.h"

#include "automation/ReplayFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace fo::automation {

ContentIdentity IdentifyContent(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    ContentIdentity id;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        // Binary mode keeps line endings as stored, so the hash covers the exact bytes.
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // generic_string writes forward slashes on every platform, so the same file gets the same
        // path everywhere.
        id.files.emplace_back(fs::relative(it->path(), folder, ec).generic_string(),
                              Hex64(Fnv1a(bytes)));
    }
    // Directory iteration has no specified order; without the sort, equal folders could give
    // different overall hashes.
    std::sort(id.files.begin(), id.files.end());
    std::uint64_t whole = Fnv1a({});
    for (const auto& [path, hash] : id.files) {
        // Each step continues from the previous hash and includes the path, so renaming a file
        // changes the result even when its bytes stay the same.
        whole = Fnv1a(path + " " + hash + "\n", whole);
    }
    id.hash = Hex64(whole);
    return id;
}

std::string FirstContentDifference(const ContentIdentity& recorded, const ContentIdentity& here) {
    if (recorded.hash == here.hash) {
        return {};
    }
    std::map<std::string, std::string> now(here.files.begin(), here.files.end());
    std::map<std::string, std::string> then(recorded.files.begin(), recorded.files.end());
    // Recorded files are checked first, in path order, and new ones only after that. If b.json was
    // replaced by a.json, the answer is "b.json is missing", not "a.json is new".
    for (const auto& [path, hash] : then) {
        auto it = now.find(path);
        if (it == now.end()) {
            return path + " is missing";
        }
        if (it->second != hash) {
            return path + " differs";
        }
    }
    for (const auto& [path, hash] : now) {
        if (!then.contains(path)) {
            return path + " is new";
        }
    }
    // Reached when both lists agree although the overall hashes do not.
    return "the content's checksum differs";
}

}  // namespace fo::automation
