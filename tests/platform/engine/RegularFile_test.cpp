// Files the game reads must be regular files of a bounded size: a directory, a FIFO, a link
// to a device or a huge sparse file at the path is refused with an error naming it, at once
// (a FIFO is never waited on), and a file written atomically never goes through a link.

#include "platform/engine/RegularFile.h"
#include "platform/store/TestDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TestDir;
using testing::WriteFile;

constexpr std::uint64_t kLimit = 1024;

struct Hostile {
    const char* name;
    std::function<void(const fs::path&)> plant;
    const char* followed;  // the error with links followed
    const char* refused;   // with links refused
};

const Hostile kHostile[] = {
    {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); },
     "is a directory", "is a directory"},
    {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "is a FIFO",
     "is a FIFO"},
    {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "is a device", "is a symbolic link"},
    {"a 3 GB sparse file",
     [](const fs::path& p) {
         WriteFile(p, "");
         fs::resize_file(p, 3ull << 30);
     },
     "is too large", "is too large"},
    {"a file just past the limit",
     [](const fs::path& p) { WriteFile(p, std::string(kLimit + 1, 'x')); }, "is too large",
     "is too large"},
    {"a dangling link", [](const fs::path& p) { fs::create_symlink("/nonexistent/target", p); },
     "cannot open (missing file?)", "is a symbolic link"},
};

TEST(RegularFileTest, ReadsAPlainFileWholeAndNamesAMissingOne) {
    TestDir dir;
    WriteFile(dir / "levels.json", std::string(kLimit, 'x'));
    for (LinkPolicy links : {LinkPolicy::Follow, LinkPolicy::Refuse}) {
        RegularFileRead read = ReadRegularFile(dir / "levels.json", kLimit, links);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.bytes, std::string(kLimit, 'x'));
        RegularFileRead missing = ReadRegularFile(dir / "absent.json", kLimit, links);
        EXPECT_TRUE(missing.missing);
        EXPECT_NE(missing.error.find("absent.json"), std::string::npos);
    }
    EXPECT_EQ(RegularFileProblem(dir / "levels.json", kLimit), "");
    EXPECT_EQ(RegularFileProblem(dir / "absent.json", kLimit), "");
}

TEST(RegularFileTest, AnythingButABoundedRegularFileIsRefusedNamingThePath) {
    for (const Hostile& h : kHostile) {
        TestDir dir;
        const fs::path path = dir / "levels.json";
        h.plant(path);
        RegularFileRead followed = ReadRegularFile(path, kLimit, LinkPolicy::Follow);
        EXPECT_TRUE(followed.bytes.empty()) << h.name;
        EXPECT_NE(followed.error.find(path.string()), std::string::npos) << h.name;
        EXPECT_NE(followed.error.find(h.followed), std::string::npos)
            << h.name << ": " << followed.error;
        RegularFileRead refused = ReadRegularFile(path, kLimit, LinkPolicy::Refuse);
        EXPECT_NE(refused.error.find(h.refused), std::string::npos)
            << h.name << ": " << refused.error;
        EXPECT_NE(RegularFileProblem(path, kLimit), "") << h.name;
    }
}

TEST(RegularFileTest, AtomicWritesArePrivateAndNeverGoThroughALink) {
    TestDir dir;
    const fs::path victim = dir / "victim.txt";
    WriteFile(victim, "keep me");
    const fs::path file = dir / "navmesh.bin";
    fs::create_symlink(victim, dir / "navmesh.bin.partial");
    EXPECT_EQ(ReplaceFileAtomically(file, "mesh"), "");
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_EQ(ReadFile(file), "mesh");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "navmesh.bin.partial")));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // A link at the file itself is replaced, not written through.
    fs::remove(file);
    fs::create_symlink(victim, file);
    EXPECT_EQ(ReplaceFileAtomically(file, "mesh 2"), "");
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(file));
    // A directory in the way is a problem named, not a crash.
    fs::remove(file);
    fs::create_directories(file / "inside");
    EXPECT_NE(ReplaceFileAtomically(file, "mesh 3"), "");
}

}  // namespace
}  // namespace fo
