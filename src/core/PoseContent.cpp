/*
 * Reads the soldiers' stances, the raise time and the key poses of the death fall from JSON.
 * ParsePoseContent works down the document in nested steps, each entered only when the one before
 * it succeeded, and asks the reader at the end whether anything failed. ReadStance and ReadKey
 * both read their values through Number, which applies one range to all of them. The result is
 * built in a local set and moved to the caller only when the reader is still clear of faults.
 */
#include "core/PoseContent.h"

#include "core/ContentReader.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace {

using nlohmann::json;

// Angles beyond a turn and a half, or offsets beyond a metre, are typing slips.
bool Number(ContentReader& reader, const json& object, std::string_view path, const char* key,
            float& out) {
    // A missing field yields null and ends the read before the dereference in the return.
    const json* value = reader.Field(object, path, key);
    const std::string at = ContentReader::Member(path, key);
    return value && reader.Float(*value, at, out, ContentRange{-10, 10});
}

// The && chain stops at the first fault, so the members after it keep the values they had. The
// stance is looked up before its own fields, as they are read from the object found here.
bool ReadStance(ContentReader& reader, const json& stances, const char* state,
                fo::kit::SoldierStance& out) {
    const std::string at = ContentReader::Member("stances", state);
    const json* stance = reader.Field(stances, "stances", state);
    return stance && reader.Object(*stance, at, {"armRaise", "rifleAim", "torsoPitch"}) &&
           Number(reader, *stance, at, "armRaise", out.armRaise) &&
           Number(reader, *stance, at, "rifleAim", out.rifleAim) &&
           Number(reader, *stance, at, "torsoPitch", out.torsoPitch);
}

// `at` the parameter is the key's path for error messages, while the "at" field is its place in
// time, kept beside the pose rather than in it.
bool ReadKey(ContentReader& reader, const json& item, const std::string& at,
             fo::kit::SoldierPoseKey& key) {
    fo::kit::SoldierPose& p = key.pose;
    return reader.Object(item, at,
                         {"at", "armRaise", "armSpread", "kneeBend", "legSpread", "torsoPitch",
                          "headPitch", "bob", "rifleDrop"}) &&
           Number(reader, item, at, "at", key.at) &&
           Number(reader, item, at, "armRaise", p.armRaise) &&
           Number(reader, item, at, "armSpread", p.armSpread) &&
           Number(reader, item, at, "kneeBend", p.kneeBend) &&
           Number(reader, item, at, "legSpread", p.legSpread) &&
           Number(reader, item, at, "torsoPitch", p.torsoPitch) &&
           Number(reader, item, at, "headPitch", p.headPitch) &&
           Number(reader, item, at, "bob", p.bob) &&
           Number(reader, item, at, "rifleDrop", p.rifleDrop);
}

}  // namespace

std::optional<std::string> ParsePoseContent(const json& document, std::string_view source,
                                            fo::kit::SoldierPoseSet& out) {
    ContentReader reader(source);
    fo::kit::SoldierPoseSet read;
    // Drops any death keys a default set comes with. The list below appends, and its order check
    // looks at the last key, so both must start from an empty list.
    read.death.clear();
    if (reader.Object(document, "", {"stances", "raiseSeconds", "death"})) {
        const json* stances = reader.Field(document, "", "stances");
        if (stances && reader.Object(*stances, "stances", {"idle", "patrol", "hunt", "attack"}) &&
            ReadStance(reader, *stances, "idle", read.idle) &&
            ReadStance(reader, *stances, "patrol", read.patrol) &&
            ReadStance(reader, *stances, "hunt", read.hunt) &&
            ReadStance(reader, *stances, "attack", read.attack) &&
            Number(reader, document, "", "raiseSeconds", read.raiseSeconds)) {
            // Number's shared range reaches down to -10, so the sign needs its own check. 0 is
            // accepted. After this fault the death list is still read, but the final check refuses
            // the document.
            if (read.raiseSeconds < 0.0f) {
                reader.Fail("raiseSeconds", "expected 0 or more seconds");
            }
            if (const json* death = reader.Field(document, "", "death")) {
                reader.List(*death, "death", ContentRange{1, 32},
                            [&](const json& item, const std::string& at) {
                                fo::kit::SoldierPoseKey key;
                                if (!ReadKey(reader, item, at, key)) {
                                    return false;
                                }
                                // Each key is compared with the last one kept. Times 0, 0.4, 0.4
                                // pass, since equal times are allowed; 0, 0.4, 0.3 fails at the
                                // third key. The first key has nothing to be compared with, hence
                                // the test for empty.
                                if (!read.death.empty() && key.at < read.death.back().at) {
                                    return reader.Fail(ContentReader::Member(at, "at"),
                                                       "keys must come in time order");
                                }
                                read.death.push_back(key);
                                return true;
                            });
            }
        }
    }
    // Only asked when nothing has failed so far, so that an earlier fault, which also leaves the
    // list empty, is not followed by this one.
    if (reader.ok() && read.death.empty()) {
        reader.Fail("death", "expected at least one key pose");
    }
    if (!reader.ok()) {
        return reader.error();
    }
    out = std::move(read);
    return std::nullopt;
}

PoseContentLoad LoadPoseContent(const std::filesystem::path& contentDir) {
    PoseContentLoad load;
    const std::filesystem::path file = contentDir / kPosesFile;
    json document;
    if ((load.error = ContentReader::ReadFile(file, document))) {
        return load;
    }
    // On a fault `poses` keeps its default set, as the parser writes to it only on success.
    load.error = ParsePoseContent(document, file.string(), load.poses);
    return load;
}
