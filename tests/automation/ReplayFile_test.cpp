/*
 * Checks that a replay written as text reads back the same, and that a damaged file is refused
 * with an error that says what is wrong. Sample builds one replay, Written turns it into text and
 * Read parses that text; the round-trip, cutting and damage tests all start from these helpers.
 * The writer is called in file order: header, steps, end. Two further groups compare stores and
 * content folders, where an empty string means that nothing differs.
 */
#include "automation/ReplayFile.h"
#include "automation/ContentIdentity.h"
#include "automation/ReplayPlayer.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace fo::automation {
namespace {

using Kind = ReplayStep::Kind;
using InputKind = touch::RigInput::Kind;

// Filled with values that are easily lost in text: the largest 32-bit seed, a clock value too big
// for 32 bits, floats with no exact decimal form, quotes and backslashes inside names, and NaN.
// The round-trip test reads steps by index, so new ones belong at the end, ahead of the last
// frame.
Replay Sample() {
    Replay r;
    r.header.build = "0.1.0";
    r.header.seed = 4294967295u;
    r.header.frameStep = 1.0 / 60.0;
    r.header.localClockMs = 1767600000123;
    r.header.contentHash = "00112233aabbccdd";
    r.header.contentFiles = {{"levels.json", "0123456789abcdef"}, {"ui/menu \"main\".json", "ff"}};
    r.header.store = {{"Coins", std::int32_t{250}}, {"Volume", 0.1f}};
    using touch::RigInput;
    r.steps.push_back(ReplayStep::Frame(1.0 / 60.0));
    r.steps.push_back(ReplayStep::Input(RigInput::Touch(InputKind::TouchBegan, 3, 249.5f, 511)));
    r.steps.push_back(ReplayStep::Input(
        RigInput::Named(InputKind::Axis, 2, "Joystick Move Y", -0.333333343f, false)));
    r.steps.push_back(ReplayStep::Input(RigInput::Named(InputKind::Button, 0, "Fire", 0, true)));
    r.steps.push_back(ReplayStep::Input(RigInput::KeyState(5, 27, true)));
    r.steps.push_back(ReplayStep::Input(RigInput::Release(5)));
    r.steps.push_back(ReplayStep::App(Kind::AppPause, true));
    r.steps.push_back(
        ReplayStep::Line(Kind::Command, 12, false, {"press", "Menu/Play \"now\"", "a\\b"}));
    r.steps.push_back(ReplayStep::Line(Kind::Check, 0, true, {"expect", "store", "Coins", "250"}));
    // In doubles this sum is 0.30000000000000004 and not 0.3, so a writer that rounds to fewer
    // than 17 significant digits would not give the same value back.
    r.steps.push_back(ReplayStep::Frame(0.1 + 0.2));
    r.end.frames = 2;
    r.end.exitCode = 1;
    r.end.scene = "Game Play";
    // The NaN entry is why the final stores are compared with FirstStoreDifference: plain equality
    // would call this entry different from itself.
    r.end.store = {{"Coins", std::int32_t{-7}}, {"Odd", std::numeric_limits<float>::quiet_NaN()}};
    return r;
}

std::string Written(const Replay& r) {
    std::ostringstream out;
    ReplayWriter writer(out);
    writer.Header(r.header);
    for (const auto& s : r.steps) {
        writer.Step(s);
    }
    writer.End(r.end);
    return out.str();
}

ReplayRead Read(const std::string& text) {
    std::istringstream in(text);
    return ReadReplay(in);
}

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
    const Replay r = Sample();
    ReplayRead read = Read(Written(r));
    // Everything below reads through this pointer, so the test must stop here if the text was
    // refused.
    ASSERT_TRUE(read.replay) << read.error;
    const Replay& back = *read.replay;
    EXPECT_EQ(back.header.seed, r.header.seed);
    EXPECT_EQ(back.header.frameStep, r.header.frameStep);
    EXPECT_EQ(back.header.localClockMs, r.header.localClockMs);
    EXPECT_EQ(back.header.contentFiles, r.header.contentFiles);
    ASSERT_EQ(back.header.store.size(), 2u);
    EXPECT_EQ(std::get<float>(back.header.store[1].value), 0.1f);
    ASSERT_EQ(back.steps.size(), r.steps.size());
    EXPECT_EQ(back.steps.back().now, 0.1 + 0.2);  // frame times bit for bit
    EXPECT_EQ(back.steps[1].input.x, 249.5f);
    EXPECT_EQ(back.steps[2].input.name, "Joystick Move Y");
    EXPECT_EQ(back.steps[2].input.x, -0.333333343f);
    EXPECT_TRUE(back.steps[3].input.held);
    EXPECT_EQ(back.steps[4].input.code, 27);
    EXPECT_EQ(back.steps[5].input.kind, InputKind::Release);
    EXPECT_TRUE(back.steps[6].on);
    EXPECT_EQ(back.steps[7].words, r.steps[7].words);
    EXPECT_EQ(back.steps[7].frames, 12);
    EXPECT_FALSE(back.steps[7].ok);
    EXPECT_EQ(back.steps[8].kind, Kind::Check);
    EXPECT_EQ(back.end.scene, "Game Play");
    EXPECT_EQ(back.end.exitCode, 1);
    EXPECT_EQ(FirstStoreDifference(back.end.store, r.end.store), "");
}

// Every cut of the file short of its checksum is refused as cut short, never half played.
TEST(ReplayFile, AFileCutAnywhereIsRefused) {
    const std::string text = Written(Sample());
    // A step of 7 makes the cuts fall at varying places within the lines while keeping the number
    // of reads small. The bound means that at least the last two characters are gone in each cut.
    for (std::size_t end = 0; end + 1 < text.size(); end += 7) {
        ReplayRead read = Read(text.substr(0, end));
        EXPECT_FALSE(read.replay) << "cut at " << end;
    }
    EXPECT_THAT(Read(text.substr(0, text.find("end "))).error, ::testing::HasSubstr("cut short"));
}

struct DamageCase {
    // Also becomes part of the test's name through the lambda below, so it must be unique in its
    // list and made of letters and digits.
    const char* name;
    std::string from;
    std::string to;
    const char* error;
};

class ReplayDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ReplayDamage, IsRefusedWithTheLineThatIsWrong) {
    std::string text = Written(Sample());
    const DamageCase& c = GetParam();
    const auto at = text.find(c.from);
    // Stops the test if the writer no longer produces the text to be replaced; otherwise an
    // undamaged file would be read.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    ReplayRead read = Read(text);
    EXPECT_FALSE(read.replay);
    EXPECT_THAT(read.error, ::testing::HasSubstr(c.error));
}

// ChangedValue and the added "final" line stay well formed, so the checksum alone gives them away.
// The other changes break the checksum as well, yet must be reported by their own message, so the
// reader has to name a version, syntax or range fault ahead of a checksum mismatch.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayDamage,
    ::testing::Values(
        DamageCase{"ChangedValue", "store int \"Coins\" 250", "store int \"Coins\" 251",
                   "checksum does not match"},
        DamageCase{"OtherVersion", "fieldops-replay 1", "fieldops-replay 9", "replay format 9"},
        DamageCase{"NotAReplay", "fieldops-replay 1", "PK\x03\x04", "not a Field Ops replay"},
        DamageCase{"BadNumber", "touch-began 3 249.5", "touch-began 3 nan", "line 13: malformed"},
        DamageCase{"UnknownStep", "app-pause 1", "teleport 1", "unknown step \"teleport\""},
        DamageCase{"NoSeed", "seed 4294967295\n", "", "no \"seed\" line"},
        DamageCase{"SeedOutOfRange", "seed 4294967295", "seed 4294967296", "malformed \"seed\""},
        DamageCase{"OpenQuote", "\"Fire\"", "\"Fire", "unterminated quote"},
        DamageCase{"AfterTheChecksum", "\ndigest", "\nfinal int \"X\" 1\ndigest",
                   "checksum does not match"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoreCase {
    const char* name;
    std::vector<StoreEntry> recorded;
    std::vector<StoreEntry> replayed;
    const char* difference;
};

class StoreDifference : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreDifference, NamesTheFirstKeyThatDiffers) {
    const StoreCase& c = GetParam();
    EXPECT_EQ(FirstStoreDifference(c.recorded, c.replayed), c.difference);
}

// Entries are matched by key and not by position, as Same shows. In Value both Coins and Z differ,
// and the first in key order is reported. An int 1 and a float 1 count as different, while NaN
// matches NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreDifference,
    ::testing::Values(
        StoreCase{"Same",
                  {{"A", std::int32_t{1}}, {"B", 0.5f}},
                  {{"B", 0.5f}, {"A", std::int32_t{1}}},
                  ""},
        StoreCase{"Value",
                  {{"A", std::int32_t{1}}, {"Coins", std::int32_t{300}}, {"Z", std::int32_t{1}}},
                  {{"A", std::int32_t{1}}, {"Coins", std::int32_t{200}}, {"Z", std::int32_t{2}}},
                  "\"Coins\": recorded int 300, the replay has int 200"},
        StoreCase{"Type",
                  {{"V", std::int32_t{1}}},
                  {{"V", 1.0f}},
                  "\"V\": recorded int 1, the replay has float 1"},
        StoreCase{"Missing",
                  {{"A", std::int32_t{1}}, {"B", std::int32_t{1}}},
                  {{"B", std::int32_t{1}}},
                  "\"A\": recorded int 1, missing in the replay"},
        StoreCase{"Extra",
                  {{"B", std::int32_t{1}}},
                  {{"A", std::int32_t{1}}, {"B", std::int32_t{1}}},
                  "\"A\": not in the recording, the replay has int 1"},
        StoreCase{"NaNMatchesItself",
                  {{"N", std::numeric_limits<float>::quiet_NaN()}},
                  {{"N", std::numeric_limits<float>::quiet_NaN()}},
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentIdentity, NamesTheFileThatChanged) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("fieldops-content-id-" +
                      std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The folder name can repeat from one run to the next, so files left by an interrupted run are
    // cleared before the folder is identified.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "ui");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the folder is identified.
    std::ofstream(dir / "levels.json") << "{\"a\": 1}";
    std::ofstream(dir / "ui" / "menu.json") << "{}";
    const ContentIdentity before = IdentifyContent(dir);
    EXPECT_EQ(FirstContentDifference(before, IdentifyContent(dir)), "");
    std::ofstream(dir / "ui" / "menu.json") << "{\"b\": 2}";
    EXPECT_EQ(FirstContentDifference(before, IdentifyContent(dir)), "ui/menu.json differs");
    std::filesystem::remove(dir / "levels.json");
    // Both files differ from the first identity by now, and the one reported is levels.json, which
    // comes first in order.
    EXPECT_EQ(FirstContentDifference(before, IdentifyContent(dir)), "levels.json is missing");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fo::automation
