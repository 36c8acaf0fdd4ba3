/*
 * Turns the progression JSON into a ProgressionContent, checking names, ranges and list lengths on
 * the way, and converts level rewards to and from their content names. One parser object serves
 * one call: its section methods fill a local table while faults gather in the shared reader. Once
 * the fields are read, Parse checks the reader, then the links between difficulties, and only then
 * hands the table to the caller. A failed parse returns the error text and leaves the caller's
 * content as it was.
 */
#include "missions/ProgressionContent.h"

#include "core/ContentReader.h"

#include <fmt/format.h>

#include <array>
#include <utility>

using json = nlohmann::json;

namespace {

// Looks the limits up by bare field name while parsing; a name absent from kProgressionRanges gets
// {0, 0}.
ContentRange Range(std::string_view field) {
    const ContentRange* range = FindRange(kProgressionRanges, field);
    return range ? *range : ContentRange{0, 0};
}
// Evaluated at compile time, so the field name has to be a constant, unlike the keys passed to
// Range.
consteval ContentRange Entries(std::string_view field) {
    return EntriesOf(kProgressionRanges, field);
}

// Serves both directions of the name conversion. A reward without an entry here prints as "?" and
// cannot be read from content, so a new one needs its line and a larger array size.
constexpr std::array<std::pair<LevelReward, std::string_view>, 6> kRewardNames = {{
    {LevelReward::None, "None"},
    {LevelReward::Grenades, "Grenades"},
    {LevelReward::HealthBoxes, "HealthBoxes"},
    {LevelReward::NextWeapon, "NextWeapon"},
    {LevelReward::Congratulations, "Congratulations"},
    {LevelReward::RatingQuestion, "RatingQuestion"},
}};

class ProgressionParser {
public:
    explicit ProgressionParser(std::string_view source) : in_(source) {}

    std::optional<std::string> Parse(const json& document, int levelCount,
                                     ProgressionContent& out) {
        if (!in_.Object(document, "",
                        {"rewardAfterLevel", "rewardOnceRated", "grenadeReward", "healthBoxReward",
                         "difficulties", "lastWeapon", "killBounty", "levelEnd", "timings"})) {
            return in_.error();
        }
        // Filled in place of `out`, so a fault halfway through cannot leave the caller with a mix
        // of old and new values.
        ProgressionContent table;
        if (const json* v = in_.Field(document, "", "rewardAfterLevel")) {
            // Each entry is appended first and then filled through the returned reference. That
            // reference is used before the next append, so the vector's growth does not disturb
            // it.
            in_.List(*v, "rewardAfterLevel", Entries("rewardAfterLevel"),
                     [&](const json& r, std::string_view at) {
                         return Reward(r, at, table.rewardAfterLevel.emplace_back());
                     });
            // The length is compared only when nothing has failed so far, so an earlier fault is
            // not followed by a misleading count. With levelCount 10 and nine rewards the message
            // says one reward per level (10) was expected and 9 were found.
            if (in_.ok() && table.rewardAfterLevel.size() != static_cast<std::size_t>(levelCount)) {
                in_.Fail("rewardAfterLevel",
                         fmt::format("expected one reward per level ({}), found {}", levelCount,
                                     table.rewardAfterLevel.size()));
            }
        }
        if (const json* v = in_.Field(document, "", "rewardOnceRated")) {
            Reward(*v, "rewardOnceRated", table.rewardOnceRated);
        }
        for (const auto& [key, amount] :
             {std::pair<std::string_view, int*>{"grenadeReward", &table.grenadeReward},
              {"healthBoxReward", &table.healthBoxReward}}) {
            if (const json* v = in_.Field(document, "", key)) {
                in_.Int(*v, key, *amount, Range(key));
            }
        }
        if (const json* v = in_.Field(document, "", "difficulties")) {
            in_.List(*v, "difficulties", Entries("difficulties"),
                     [&](const json& d, std::string_view at) {
                         return Difficulty(d, at, table.difficulties.emplace_back());
                     });
        }
        if (const json* v = in_.Field(document, "", "lastWeapon")) {
            in_.Int(*v, "lastWeapon", table.lastWeapon, Range("lastWeapon"));
        }
        if (const json* v = in_.Field(document, "", "killBounty")) {
            in_.Float(*v, "killBounty", table.killBounty, Range("killBounty"));
        }
        if (const json* v = in_.Field(document, "", "levelEnd")) {
            Waits(*v, "levelEnd", table.levelEnd);
        }
        if (const json* v = in_.Field(document, "", "timings")) {
            Timings(*v, "timings", table.timings);
        }
        // The section methods that return nothing leave their faults in the reader, and this is
        // where they are caught. It has to come before the loop below, which needs the complete
        // list of difficulties.
        if (!in_.ok()) {
            return in_.error();
        }
        // Links can be judged only now, since a step may name one listed after it. With three
        // difficulties, 0 to 2 pass and 3 is refused.
        for (std::size_t i = 0; i < table.difficulties.size(); ++i) {
            const int next = table.difficulties[i].nextDifficulty;
            // The size is cast to int so that the comparison stays signed; as an unsigned value,
            // -1 would turn into a huge number and be refused.
            if (next >= static_cast<int>(table.difficulties.size())) {
                in_.Fail(ContentReader::Member(ContentReader::Element("difficulties", i),
                                               "nextDifficulty"),
                         "expected a listed difficulty or -1");
                return in_.error();
            }
        }
        out = std::move(table);
        return std::nullopt;
    }

private:
    // Writes `out` only for a known name; otherwise the entry keeps its default and the fault
    // names the entry's path.
    bool Reward(const json& value, std::string_view at, LevelReward& out) {
        std::string name;
        if (!in_.Text(value, at, name)) {
            return false;
        }
        if (const auto reward = ParseLevelReward(name)) {
            out = *reward;
            return true;
        }
        return in_.Fail(at, fmt::format("{} is not a level reward", ContentReader::Quote(name)));
    }

    bool Difficulty(const json& value, std::string_view at, DifficultyStep& out) {
        if (!in_.Object(value, at, {"unlockKey", "promotionLimit", "nextDifficulty"})) {
            return false;
        }
        const std::string path(at);
        // The tests run left to right: a missing field or a failed read skips the body, so the
        // empty-key message is given only for a text that was actually read.
        if (const json* v = in_.Field(value, at, "unlockKey");
            v && in_.Text(*v, ContentReader::Member(path, "unlockKey"), out.unlockKey) &&
            out.unlockKey.empty()) {
            return in_.Fail(ContentReader::Member(path, "unlockKey"), "expected a stored key");
        }
        if (const json* v = in_.Field(value, at, "promotionLimit")) {
            in_.Int(*v, ContentReader::Member(path, "promotionLimit"), out.promotionLimit,
                    Range("promotionLimit"));
        }
        if (const json* v = in_.Field(value, at, "nextDifficulty")) {
            in_.Int(*v, ContentReader::Member(path, "nextDifficulty"), out.nextDifficulty,
                    Range("nextDifficulty"));
        }
        // The reader is shared by the whole parse, so this also answers false for a fault found
        // before this step.
        return in_.ok();
    }

    void Waits(const json& value, std::string_view at, LevelEndWaits& out) {
        // Pairs each key with the member it fills, so one loop reads them all. A new wait belongs
        // both here and in the key list given to Object.
        const std::pair<std::string_view, double*> fields[] = {
            {"beforePanel", &out.beforePanel},
            {"resultsShown", &out.resultsShown},
            {"beforeClaim", &out.beforeClaim},
            {"countUp", &out.countUp},
            {"beforeNextButtons", &out.beforeNextButtons},
        };
        if (!in_.Object(
                value, at,
                {"beforePanel", "resultsShown", "beforeClaim", "countUp", "beforeNextButtons"})) {
            return;
        }
        for (const auto& [key, target] : fields) {
            Wait(value, at, key, *target);
        }
    }

    // A wait in seconds at `key` of `value`, within the key's range.
    template <typename Number>
    void Wait(const json& value, std::string_view at, std::string_view key, Number& out) {
        // The path is only for messages, while the range is found by the bare key, so equal keys
        // in two sections would share one range.
        const std::string path = ContentReader::Member(at, key);
        float seconds = 0.0f;
        if (const json* v = in_.Field(value, at, key);
            v && in_.Float(*v, path, seconds, Range(key))) {
            // The value passes through a float even for a double target, so 0.1 arrives as about
            // 0.1000000015. On a failed read the target keeps its default.
            out = static_cast<Number>(seconds);
        }
    }

    void Timings(const json& value, std::string_view at, RunTimings& out) {
        if (!in_.Object(value, at,
                        {"taskCountdown", "briefingCharacter", "briefingLinePause",
                         "menuInterstitialDelay"})) {
            return;
        }
        Wait(value, at, "taskCountdown", out.taskCountdown);
        Wait(value, at, "briefingCharacter", out.briefingCharacter);
        Wait(value, at, "briefingLinePause", out.briefingLinePause);
        const std::string delay = ContentReader::Member(at, "menuInterstitialDelay");
        // Read as an integer instead of through Wait, whose cast would cut 2.5 to 2 without a
        // word.
        if (const json* v = in_.Field(value, at, "menuInterstitialDelay")) {
            in_.Int(*v, delay, out.menuInterstitialDelay, Range("menuInterstitialDelay"));
        }
    }

    ContentReader in_;
};

}  // namespace

std::string_view ToString(LevelReward reward) {
    for (const auto& [value, name] : kRewardNames) {
        if (value == reward) {
            return name;
        }
    }
    return "?";
}

// The match is exact, including case: "Grenades" is found, "grenades" is not.
std::optional<LevelReward> ParseLevelReward(std::string_view name) {
    for (const auto& [value, text] : kRewardNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ParseProgressionContent(const json& document, std::string_view source,
                                                   int levelCount, ProgressionContent& out) {
    // A fresh parser for each call, so no fault from an earlier document carries over.
    return ProgressionParser(source).Parse(document, levelCount, out);
}
