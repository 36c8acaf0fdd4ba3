// Content bounds: every number, list and text of every content file has bounds, and the
// loader refuses a value outside them with "file: field: ... out of range [a, b]". The cases
// come from the loaders' own range tables (ContentFiles.h). The fuzzed case's count and seed
// come from FIELDOPS_CONTENT_CASES and FIELDOPS_CONTENT_SEED (scripts/soak runs it longer).

#include "content/ContentFiles.h"
#include "core/ContentReader.h"
#include "missions/Objective.h"
#include "missions/ObjectiveKind.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

namespace fo::test {
namespace {

using nlohmann::json;

// A variable that is set wins over the fallback, even when it holds 0, which makes the fuzzed test
// run no cases. Text without a leading number counts as 0 too.
int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// Reads the file anew on each call, so a caller may damage its copy freely. ReadFile returns an
// error or nothing, hence the EXPECT_FALSE. An ASSERT cannot be used here, as it needs a function
// that returns void.
json Shipped(const ContentFile& file) {
    json document;
    EXPECT_FALSE(ContentReader::ReadFile(kShippedContent / file.name, document)) << file.name;
    return document;
}

std::string RangeText(ContentRange range) {
    // Has to match the loader's message character for character, including how the bounds are
    // printed as numbers.
    return fmt::format("out of range [{}, {}]", range.minimum, range.maximum);
}

bool IsComment(const std::string& key) {
    return !key.empty() && key.front() == '_';
}

// The first value under `key` (outside comments) for which `wanted` holds, or null.
json* FindKey(json& value, std::string_view key, const std::function<bool(const json&)>& wanted) {
    if (value.is_object()) {
        for (auto& [k, item] : value.items()) {
            if (IsComment(k)) {
                continue;
            }
            // A key that matches but whose value is not wanted does not end the search: its
            // contents are searched next. The result points into the document, so it is good only
            // until the value holding it is replaced.
            if (k == key && wanted(item)) {
                return &item;
            }
            if (json* found = FindKey(item, key, wanted)) {
                return found;
            }
        }
    } else if (value.is_array()) {
        for (json& item : value) {
            if (json* found = FindKey(item, key, wanted)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The first number in `value`: itself, or the first element of a list (of lists).
json* FirstNumber(json& value) {
    if (value.is_number()) {
        return &value;
    }
    // Follows first elements only: [[3, 4], 5] gives 3, while a list that starts with a text gives
    // null even if a number comes later.
    if (value.is_array() && !value.empty()) {
        return FirstNumber(value[0]);
    }
    return nullptr;
}

// Takes the same path as FirstNumber. A value found with this test therefore has a first number,
// and callers use that pointer without asking again.
bool HasNumber(const json& value) {
    return value.is_number() || (value.is_array() && !value.empty() && HasNumber(value[0]));
}

// The cases each test ran and how many failed, for scripts/soak's table.
struct Tally {
    int cases = 0;
    int failures = 0;

    // Printing from the destructor means the line also appears when an ASSERT leaves the test
    // early.
    ~Tally() { std::printf("content bounds: cases %d failures %d\n", cases, failures); }
};

// Every error: file first, then where; short, whatever the value was.
void ExpectNamed(const ContentFile& file, const std::optional<std::string>& error,
                 std::string_view field, std::string_view what, const std::string& context,
                 Tally* tally = nullptr) {
    // An empty field or what is found in any text, so a caller can pass "" for a part it does not
    // want checked. The size limit catches an error that copies a huge value into its message.
    const bool ok = error && error->starts_with(file.name + ": ") &&
                    error->find(field) != std::string::npos &&
                    error->find(what) != std::string::npos && error->size() < 400;
    if (tally) {
        ++tally->cases;
        tally->failures += ok ? 0 : 1;
    }
    EXPECT_TRUE(ok) << context << ": " << (error ? *error : std::string("accepted"))
                    << " (expected the file, " << field << " and " << what << ", in short)";
}

TEST(ContentBoundsTest, ShippedContentLiesWithinEveryRange) {
    for (const ContentFile& file : ContentFiles()) {
        const json document = Shipped(file);
        EXPECT_EQ(file.parse(document, file.name), std::nullopt) << file.name;
    }
}

TEST(ContentBoundsTest, EveryObjectiveTargetHasARange) {
    // Walks the kinds by number, from 0 to EscapeOnHeli. This relies on the values having no gaps
    // and on that kind being the last; if another is placed after it, the bound must move.
    for (int kind = 0; kind <= static_cast<int>(ObjectiveKind::EscapeOnHeli); ++kind) {
        const ObjectiveRule* rule = RuleOf(static_cast<ObjectiveKind>(kind));
        ASSERT_NE(rule, nullptr) << kind;
        // An empty name means that this kind has no target number, so there is nothing to look up.
        if (!rule->targetField.empty()) {
            EXPECT_NE(FindRange(kLevelsRanges, rule->targetField), nullptr) << rule->targetField;
        }
    }
}

TEST(ContentBoundsTest, EveryNumberOutsideItsRangeIsRefusedNamingFileFieldAndRange) {
    Tally tally;
    for (const ContentFile& file : ContentFiles()) {
        for (const ContentField& field : file.ranges) {
            if (field.bound != ContentBound::Value) {
                continue;
            }
            const ContentRange r = field.range;
            // For a range [0, 10] this tries 11, -1, 1e39 and -1e39. The last two are beyond the
            // largest float, about 3.4e38, so a loader that narrowed first would compare an
            // infinity.
            std::vector<double> bad = {r.maximum + 1, r.minimum - 1, 1e39, -1e39};
            const bool whole =
                r.minimum == std::floor(r.minimum) && r.maximum == std::floor(r.maximum);
            for (const double value : bad) {
                // A new copy for each value, so exactly one number in it is wrong.
                json document = Shipped(file);
                json* at = FindKey(document, field.field, HasNumber);
                if (!at) {
                    break;  // not in the shipped file (an objective kind no level uses)
                }
                json* number = FirstNumber(*at);
                const bool integer = number->is_number_integer();
                // Whole values are stored as integers, so that an integer field reaches its range
                // check and is not turned away for its type. 1e39 has to stay a double, because
                // casting it to a 64-bit integer is undefined.
                if (integer && whole && std::abs(value) < 1e18) {
                    *number = static_cast<std::int64_t>(value);
                } else {
                    *number = value;
                }
                // A whole-number field refuses 1e39 as not whole, which names it as well.
                const auto error = file.parse(document, file.name);
                const bool notWhole =
                    !number->is_number_integer() && error &&
                    error->find("expected a whole number, found") != std::string::npos;
                ExpectNamed(file, error, field.field,
                            notWhole ? "expected a whole number" : RangeText(r),
                            fmt::format("{} {} = {}", file.name, field.field, value), &tally);
            }
            // Wrapped past 32 bits it would read as a small number.
            json document = Shipped(file);
            // 4294967298 is 2^32 + 2, so its low 32 bits are 2. It must be refused for its full
            // value, which means the range check has to come before any narrowing.
            if (json* at = FindKey(document, field.field, HasNumber);
                at && FirstNumber(*at)->is_number_integer()) {
                *FirstNumber(*at) = 4294967298ull;
                ExpectNamed(file, file.parse(document, file.name), field.field, RangeText(r),
                            fmt::format("{} {} = 4294967298", file.name, field.field), &tally);
            }
        }
    }
    // Fields that the shipped files do not use are skipped silently above. This floor makes the
    // test fail if a renamed key or an emptied table leaves it with hardly anything to check.
    EXPECT_GT(tally.cases, 200);
}

TEST(ContentBoundsTest, EveryListBeyondItsCountIsRefused) {
    Tally tally;
    for (const ContentFile& file : ContentFiles()) {
        bool huge = true;  // one list per file is also tried with 100,000 entries
        for (const ContentField& field : file.ranges) {
            if (field.bound != ContentBound::Entries) {
                continue;
            }
            const auto nonEmptyList = [](const json& v) { return v.is_array() && !v.empty(); };
            std::vector<std::size_t> sizes = {static_cast<std::size_t>(field.range.maximum) + 1};
            // exchange returns the old value, so the condition is true for the first list field of
            // each file and false for the later ones.
            if (std::exchange(huge, false)) {
                sizes.push_back(100000);
            }
            // A minimum of 0 has no smaller count to try, and subtracting 1 from it as an unsigned
            // size would wrap to an enormous one.
            if (field.range.minimum > 0) {
                sizes.push_back(static_cast<std::size_t>(field.range.minimum) - 1);
            }
            for (const std::size_t size : sizes) {
                json document = Shipped(file);
                json* list = FindKey(document, field.field, nonEmptyList);
                if (!list) {
                    break;  // "sequence" has no key of its own: AdsContent_test covers it
                }
                // The count is refused before any entry is read, so the huge list holds
                // plain numbers: copying 100,000 level records would only slow the test.
                const json first = size > 1000 ? json(0) : (*list)[0];
                *list = json::array();
                for (std::size_t i = 0; i < size; ++i) {
                    list->push_back(first);
                }
                // For a maximum of 20 the wanted text is "21 entries out of range [...]", so the
                // error must give both the count found and the bounds.
                ExpectNamed(file, file.parse(document, file.name), field.field,
                            fmt::format("{} entries {}", size, RangeText(field.range)),
                            fmt::format("{} {} with {} entries", file.name, field.field, size),
                            &tally);
            }
        }
    }
}

TEST(ContentBoundsTest, DeepNestingIsRefusedBeforeItIsParsed) {
    Tally tally;
    for (const ContentFile& file : ContentFiles()) {
        // 33 is just over the limit, and the surrounding object adds one more level. 60000 is deep
        // enough to exhaust the stack of a parser that recurses once per level, so the depth has
        // to be checked before parsing.
        for (const std::size_t depth : {std::size_t{33}, std::size_t{1000}, std::size_t{60000}}) {
            // Where a number (or any value) is expected: the first field's value.
            const std::string deep = std::string(depth, '[') + "1" + std::string(depth, ']');
            const std::string text = "{\"x\": " + deep + "}";
            json document;
            const auto error = ContentReader::ParseText(text, file.name, document);
            ExpectNamed(file, error, "line 1", "nested deeper than 32 levels",
                        fmt::format("{} at depth {}", file.name, depth), &tally);
        }
    }
    json document;
    const std::string deepest =
        std::string(ContentReader::kMaxDepth, '[') + std::string(ContentReader::kMaxDepth, ']');
    // Exactly kMaxDepth levels still pass, which pins the limit from the accepted side.
    EXPECT_EQ(ContentReader::ParseText(deepest, "x.json", document), std::nullopt);
    EXPECT_EQ(ContentReader::ParseText(R"({"a": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})",
                                       "x.json", document),
              std::nullopt)
        << "brackets inside a text do not nest";
}

TEST(ContentBoundsTest, ADeepValueBuiltInMemoryIsQuotedBySizeOnly) {
    // A loader handed a document that did not come through ParseText still answers at once.
    json deep = 1;
    // Builds 60000 lists, one inside the other. Moving the value keeps each turn cheap; a copy
    // would walk through all the levels made so far.
    for (int i = 0; i < 60000; ++i) {
        json wrapper = json::array();
        wrapper.push_back(std::move(deep));
        deep = std::move(wrapper);
    }
    // Relies on the levels file being first in the list, as do the two tests below. Reordering
    // ContentFiles() would make them edit the wrong document.
    const ContentFile levels = ContentFiles()[0];
    json document = Shipped(levels);
    document["levels"][0]["TotalEnemies"] = std::move(deep);
    // The outer list has a single entry however deep it goes, so the message can be made without
    // descending into it.
    ExpectNamed(levels, levels.parse(document, levels.name), "levels[0].TotalEnemies",
                "expected a whole number, found a list of 1 entries", "deep TotalEnemies");
}

TEST(ContentBoundsTest, AnOverlongTextIsRefusedAndQuotedShort) {
    const ContentFile levels = ContentFiles()[0];
    json document = Shipped(levels);
    // 1 << 20 is 1048576, the count the message must give. The text itself must not be quoted in
    // full, or the error would break the 400-character limit in ExpectNamed.
    document["levels"][2]["LevelObjectiveTxts"][1] = std::string(1 << 20, 'x');
    ExpectNamed(levels, levels.parse(document, levels.name), "levels[2].LevelObjectiveTxts[1]",
                fmt::format("1048576 characters out of range [0, {}]", kLongestObjectiveLine),
                "long objective line");
    document = Shipped(levels);
    // A long text hidden in a list where a text is expected. The error describes the list by its
    // count, so the contents do not reach the message.
    document["levels"][0]["soldiers"][0]["weapon"] = json::array({std::string(1 << 20, 'y')});
    ExpectNamed(levels, levels.parse(document, levels.name), "weapon",
                "expected a text, found a list of 1 entries", "a list for a text");
    // The quoted form is the first kMaxQuoted characters, two more, and a tail that gives the full
    // length. Its size therefore grows only with the digits of that length.
    EXPECT_EQ(ContentReader::Quote(std::string(1 << 20, 'z')).size(),
              ContentReader::kMaxQuoted + 2 + std::string("... (1048576 characters)").size());
}

TEST(ContentBoundsTest, AnEscapeHelicopterFliesInFromAboveAndNearTheMap) {
    const ContentFile levels = ContentFiles()[0];
    // Several levels have a Tasks list, so this picks one whose last task has an approachFrom. The
    // emptiness test must come first, since v[0] and back() need an entry.
    const auto escape = [](const json& v) {
        return v.is_array() && !v.empty() && v[0].is_object() && v.back().contains("approachFrom");
    };
    for (const json& from :
         {json::array({-37, 40, -1000}), json::array({-37, 0, -90}), json::array({-37, -5, -90})}) {
        json document = Shipped(levels);
        json* tasks = FindKey(document, "Tasks", escape);
        ASSERT_NE(tasks, nullptr);
        tasks->back()["approachFrom"] = from;
        const auto error = levels.parse(document, levels.name);
        // The wanted text is left empty, so the error must name the file and the field but may
        // word the reason freely.
        ExpectNamed(levels, error, "approachFrom", "", from.dump());
    }
}

// ---- fuzzed ---------------------------------------------------------------------------------

// Every number and list of an accepted document within its range (comments aside).
std::optional<std::string> OutOfRange(const json& value, const ContentFile& file,
                                      std::string_view key, bool element = false) {
    // An object starts a new key for each member, while a list hands its own key down to its
    // entries. For "p": [[1, 2], [3, 4]] all four numbers are therefore held to the range of "p".
    if (value.is_object()) {
        for (const auto& [k, item] : value.items()) {
            if (IsComment(k)) {
                continue;
            }
            if (auto why = OutOfRange(item, file, k)) {
                return why;
            }
        }
        return std::nullopt;
    }
    if (value.is_array()) {
        // The count bounds the list under the key itself, not the lists inside it.
        const ContentRange* r = nullptr;
        for (const ContentField& f : file.ranges) {
            // element is true for anything reached through a list. In the example above the outer
            // count of 2 is checked, and the counts of the inner lists are not.
            if (!element && f.field == key && f.bound == ContentBound::Entries) {
                r = &f.range;
            }
        }
        if (r && (static_cast<double>(value.size()) < r->minimum ||
                  static_cast<double>(value.size()) > r->maximum)) {
            return fmt::format("{}: {} entries accepted", key, value.size());
        }
        for (const json& item : value) {
            if (auto why = OutOfRange(item, file, key, true)) {
                return why;
            }
        }
        return std::nullopt;
    }
    if (value.is_number()) {
        for (const ContentField& f : file.ranges) {
            // Asks whether the number is not inside, rather than whether it is below or above, so
            // a value for which both comparisons are false would be reported too.
            if (f.field == key && f.bound == ContentBound::Value &&
                !(value.get<double>() >= f.range.minimum &&
                  value.get<double>() <= f.range.maximum)) {
                return fmt::format("{}: {} accepted", key, value.dump());
            }
        }
    }
    return std::nullopt;
}

// Every leaf and list of `value`, for picking one to change.
void Collect(json& value, std::vector<json*>& out) {
    // The value itself goes in before its contents, so the list is never empty and whole objects,
    // even the document, can be picked. Changing one spot can leave pointers to anything inside it
    // dangling.
    out.push_back(&value);
    if (value.is_object()) {
        for (auto& [k, item] : value.items()) {
            if (!IsComment(k)) {
                Collect(item, out);
            }
        }
    } else if (value.is_array()) {
        for (json& item : value) {
            Collect(item, out);
        }
    }
}

void Mutate(json& document, const ContentFile& file, std::mt19937& rng) {
    // Collected anew on each call, because an earlier change may have removed or moved the values.
    // One spot is changed per collection.
    std::vector<json*> spots;
    Collect(document, spots);
    json& spot = *spots[std::uniform_int_distribution<std::size_t>(0, spots.size() - 1)(rng)];
    // The range comes from a random field, not from the one at the chosen spot, so values that are
    // valid for one key also land under others.
    const ContentField& field =
        file.ranges[std::uniform_int_distribution<std::size_t>(0, file.ranges.size() - 1)(rng)];
    // Both bounds themselves, one step outside each, numbers that would wrap in 32 bits or
    // overflow a float, a fraction, both zeros and a random value. Some are valid, so accepted
    // documents come up as well as refused ones.
    const double numbers[] = {field.range.minimum,
                              field.range.maximum,
                              field.range.minimum - 1,
                              field.range.maximum + 1,
                              4294967298.0,
                              -4294967298.0,
                              1e39,
                              -1e39,
                              0.5,
                              0,
                              -0.0,
                              1e9,
                              std::uniform_real_distribution<double>(-1e6, 1e6)(rng)};
    // Cases 0 and 1 share a branch, so two draws in six change a number and each other kind of
    // change gets one.
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
        case 0:
        case 1: {
            const double n =
                numbers[std::uniform_int_distribution<std::size_t>(0, std::size(numbers) - 1)(rng)];
            // Whole numbers are stored as integers so that integer fields do not refuse them for
            // their type. The limit of 9e18 stays below the largest 64-bit integer, about 9.22e18,
            // which keeps the cast defined.
            if (n == std::floor(n) && std::abs(n) < 9e18) {
                spot = static_cast<std::int64_t>(n);
            } else {
                spot = n;
            }
            break;
        }
        case 2:
            if (spot.is_array() && !spot.empty()) {
                // Must be copied before the list is replaced, since it is an entry of that list.
                const json first = spot[0];
                const auto size = std::uniform_int_distribution<std::size_t>(
                    0, static_cast<std::size_t>(field.range.maximum) * 2 + 2)(rng);
                spot = json::array();
                // A field with a maximum of 10 gets 0 to 22 entries, so counts on both sides of
                // the limit occur. The cap of 5000 keeps large maximums from slowing the run.
                for (std::size_t i = 0; i < std::min<std::size_t>(size, 5000); ++i) {
                    spot.push_back(first);
                }
            }
            break;
        case 3: {
            // 1 to 40 levels lie on both sides of the 32-level limit: some documents are stopped
            // by the depth check, others reach the loader with a list where it expects something
            // else.
            const auto depth = std::uniform_int_distribution<int>(1, 40)(rng);
            for (int i = 0; i < depth; ++i) {
                json wrapper = json::array();
                wrapper.push_back(std::move(spot));
                spot = std::move(wrapper);
            }
            break;
        }
        case 4:
            spot = std::string(std::uniform_int_distribution<std::size_t>(0, 20000)(rng), 'w');
            break;
        default:
            // Shortens a list by one, which can take it below its minimum count. Other values are
            // left alone, so a draw may change nothing.
            if (spot.is_array() && !spot.empty()) {
                spot.erase(spot.size() - 1);
            }
            break;
    }
}

TEST(ContentBoundsTest, FuzzedContentIsRefusedOrWithinEveryRange) {
    // With no variables set, each run uses 300 cases and seed 1 and so repeats the same documents.
    // The distributions differ between standard libraries, so a seed is not portable across them.
    const int cases = EnvInt("FIELDOPS_CONTENT_CASES", 300);
    const auto seed = static_cast<std::uint32_t>(EnvInt("FIELDOPS_CONTENT_SEED", 1));
    std::mt19937 rng(seed);
    const std::vector<ContentFile> files = ContentFiles();
    std::vector<json> shipped;
    for (const ContentFile& file : files) {
        // Each file is read once here and copied for each case, which keeps long runs from going
        // back to the disk.
        shipped.push_back(Shipped(file));
    }
    int failures = 0;
    for (int c = 0; c < cases; ++c) {
        const std::size_t pick =
            std::uniform_int_distribution<std::size_t>(0, files.size() - 1)(rng);
        const ContentFile& file = files[pick];
        json document = shipped[pick];
        const int changes = std::uniform_int_distribution<int>(1, 3)(rng);
        for (int i = 0; i < changes; ++i) {
            Mutate(document, file, rng);
        }
        // Through the text, as the game reads it: the depth gate comes first.
        json parsed;
        std::optional<std::string> error =
            ContentReader::ParseText(document.dump(), file.name, parsed);
        if (!error) {
            error = file.parse(parsed, file.name);
        }
        // Two outcomes are accepted: a refusal that is short and starts with the file name, or a
        // document whose numbers and list counts all lie within their ranges. The second is judged
        // by OutOfRange, independently of the loader.
        std::optional<std::string> broken;
        if (error && (!error->starts_with(file.name + ": ") || error->size() > 400)) {
            broken = "error not named or too long: " + error->substr(0, 400);
        } else if (!error) {
            broken = OutOfRange(parsed, file, "");
        }
        if (broken) {
            ++failures;
            // ADD_FAILURE does not stop the loop, so the count printed at the end covers all
            // cases. To see a failure again, use the printed seed and at least as many cases as
            // the number shown, plus one.
            ADD_FAILURE() << "case " << c << " (" << file.name << "): " << *broken;
        }
    }
    std::printf("content bounds: cases %d failures %d (fuzzed, seed %u)\n", cases, failures, seed);
}

}  // namespace
}  // namespace fo::test
