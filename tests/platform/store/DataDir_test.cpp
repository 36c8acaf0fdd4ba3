/*
 * Checks how the data directory is chosen and then made ready for use. The choice is a table of
 * cases run through ResolveDataDir, which gets the flag and an environment lookup as arguments, so
 * a case can describe any environment without changing the real one. Preparation runs against real
 * directories under a TestDir, and reports failure as an optional error string, where nullopt
 * means success.
 */
#include "platform/store/DataDir.h"

#include "platform/store/TestDir.h"

#include <gtest/gtest.h>

#include <map>

namespace fo {
namespace {

namespace fs = std::filesystem;
using testing::TestDir;
using testing::WriteFile;

// `name` becomes part of the test's name, so it must be unique and made of letters and digits. A
// flag of nullopt was not given; an empty string was given without a value, which is an error and
// does not fall back to the environment.
struct ResolveCase {
    const char* name;
    std::optional<std::string> flag;
    std::map<std::string, std::string> env;
    std::string expected;  // empty: an error is expected
};

class ResolveDataDirTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveDataDirTest, PicksFlagThenXdgThenHome) {
    const ResolveCase& c = GetParam();
    // Keeps an unset variable (nullopt) apart from one set to an empty string.
    EnvLookup env = [&](const char* name) -> std::optional<std::string> {
        auto it = c.env.find(name);
        return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    DataDirChoice choice = ResolveDataDir(c.flag, env);
    // A choice carries either a path or an error, so both fields are checked in both branches.
    if (c.expected.empty()) {
        EXPECT_TRUE(choice.path.empty());
        EXPECT_FALSE(choice.error.empty());
    } else {
        EXPECT_EQ(choice.path, fs::path(c.expected));
        EXPECT_TRUE(choice.error.empty()) << choice.error;
    }
}

const std::map<std::string, std::string> kBothSet = {{"XDG_DATA_HOME", "/xdg"},
                                                     {"HOME", "/home/player"}};

// A flag is used exactly as given, even when relative, while the fallbacks add to their base:
// `/xdg` gives `/xdg/fieldops` and `/home/player` gives `/home/player/.local/share/fieldops`. An
// empty or relative XDG_DATA_HOME counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveDataDirTest,
    ::testing::Values(
        ResolveCase{"FlagWins", "/saves/here", kBothSet, "/saves/here"},
        ResolveCase{"RelativeFlagKept", "saves", kBothSet, "saves"},
        ResolveCase{"EmptyFlagIsAnError", "", kBothSet, ""},
        ResolveCase{"XdgDataHome", std::nullopt, kBothSet, "/xdg/fieldops"},
        ResolveCase{"EmptyXdgFallsBackToHome",
                    std::nullopt,
                    {{"XDG_DATA_HOME", ""}, {"HOME", "/home/player"}},
                    "/home/player/.local/share/fieldops"},
        ResolveCase{"RelativeXdgIsIgnored",
                    std::nullopt,
                    {{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/player"}},
                    "/home/player/.local/share/fieldops"},
        ResolveCase{"OnlyHome", std::nullopt, {{"HOME", "/root"}}, "/root/.local/share/fieldops"},
        ResolveCase{"NothingSet", std::nullopt, {}, ""},
        ResolveCase{"EmptyHomeOnly", std::nullopt, {{"HOME", ""}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrepareDataDirTest, CreatesNestedDirsAndLeavesNoProbeBehind) {
    TestDir dir;
    fs::path target = dir / "a" / "b" / "fieldops";
    EXPECT_EQ(PrepareDataDir(target), std::nullopt);
    ASSERT_TRUE(fs::is_directory(target));
    // A file left over from testing whether the directory is writable would show here.
    EXPECT_TRUE(fs::is_empty(target));
}

TEST(PrepareDataDirTest, TheDirIsMadePrivate) {
    TestDir root;
    const fs::path dir = root / "fieldops";
    fs::create_directories(dir);
    // Starts from access for everyone, so the owner-only result must come from PrepareDataDir even
    // though the directory already existed.
    fs::permissions(dir, fs::perms::all);
    EXPECT_EQ(PrepareDataDir(dir), std::nullopt);
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(PrepareDataDirTest, ExistingDirIsKeptAsIs) {
    TestDir dir;
    WriteFile(dir / "prefs.db", "saved");
    EXPECT_EQ(PrepareDataDir(dir.Path()), std::nullopt);
    EXPECT_EQ(testing::ReadFile(dir / "prefs.db"), "saved");
}

// Tests run as root, where permission bits do not stop writes; a regular file in the path
// fails for everyone.
TEST(PrepareDataDirTest, UnusablePathsGiveAnErrorNamingThem) {
    TestDir dir;
    WriteFile(dir / "plain-file", "x");
    // A regular file blocks the path in two ways: as a parent, where no directory can be created,
    // and as the target itself.
    for (const fs::path& bad : {dir / "plain-file" / "fieldops", dir / "plain-file"}) {
        std::optional<std::string> error = PrepareDataDir(bad);
        ASSERT_TRUE(error.has_value()) << bad;
        EXPECT_NE(error->find(bad.string()), std::string::npos) << *error;
    }
    // An empty path has no name to look for in the message, so just the failure is checked.
    EXPECT_TRUE(PrepareDataDir("").has_value());
}

}  // namespace
}  // namespace fo
