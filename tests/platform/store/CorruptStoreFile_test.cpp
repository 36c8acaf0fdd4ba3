/*
 * Checks how a damaged store file is renamed out of the way without overwriting an earlier one or
 * losing its journal files. Each test writes small text files into its own TestDir, calls
 * MoveCorruptFileAside with a fixed time, then looks at the names and contents left behind. The
 * fixture changes TZ for the whole process while a test runs.
 */
#include "platform/store/CorruptStoreFile.h"

#include "platform/store/TestDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace fo {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TestDir;
using testing::WriteFile;

// 2024-02-29 23:59:58 UTC: a leap day one second before midnight catches swapped fields.
constexpr std::time_t kLeapNight = 1709251198;

// Pins local time to UTC so the expected names are fixed, and restores the zone afterwards.
class CorruptStoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            // Copied at once, because the setenv below may invalidate the pointer from getenv.
            savedTz_ = tz;
        }
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again; setenv alone may leave the former zone in use.
        tzset();
    }
    void TearDown() override {
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            // A variable that was not set is removed again, not left with a value.
            unsetenv("TZ");
        }
        tzset();
    }

    fs::path File() const { return dir_ / "prefs.db"; }

    TestDir dir_;
    std::optional<std::string> savedTz_;
};

TEST_F(CorruptStoreFileTest, MovesTheFileToATimestampedName) {
    WriteFile(File(), "damaged");
    MoveAsideResult result = MoveCorruptFileAside(File(), kLeapNight);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.aside, dir_ / "prefs.db.corrupt-20240229-235958");
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ReadFile(result.aside), "damaged");
}

TEST_F(CorruptStoreFileTest, TakenNamesGetACounter) {
    std::vector<fs::path> asides;
    for (int i = 0; i < 3; ++i) {
        WriteFile(File(), "damaged " + std::to_string(i));
        MoveAsideResult result = MoveCorruptFileAside(File(), kLeapNight);
        ASSERT_TRUE(result.error.empty()) << result.error;
        asides.push_back(result.aside);
    }
    const std::string base = (dir_ / "prefs.db.corrupt-20240229-235958").string();
    // The first file has no number and the counter starts at 2, so three moves within one second
    // end in nothing, -2 and -3.
    EXPECT_EQ(asides, (std::vector<fs::path>{base, base + "-2", base + "-3"}));
    EXPECT_EQ(ReadFile(asides[0]), "damaged 0");
    EXPECT_EQ(ReadFile(asides[2]), "damaged 2");
}

TEST_F(CorruptStoreFileTest, JournalFilesMoveAlongAndStayPaired) {
    WriteFile(File(), "db");
    WriteFile(dir_ / "prefs.db-wal", "wal");
    WriteFile(dir_ / "prefs.db-shm", "shm");
    MoveAsideResult result = MoveCorruptFileAside(File(), kLeapNight);
    ASSERT_TRUE(result.error.empty()) << result.error;
    // SQLite finds a journal by adding -wal to the database name, so the suffix must follow the
    // new name.
    EXPECT_EQ(ReadFile(result.aside.string() + "-wal"), "wal");
    EXPECT_EQ(ReadFile(result.aside.string() + "-shm"), "shm");
    EXPECT_FALSE(fs::exists(dir_ / "prefs.db-wal"));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.db-shm"));
}

// A leftover journal under the plain name would be paired with the wrong database.
TEST_F(CorruptStoreFileTest, NameWhoseJournalIsTakenIsSkipped) {
    WriteFile(dir_ / "prefs.db.corrupt-20240229-235958-wal", "old wal");
    WriteFile(File(), "db");
    MoveAsideResult result = MoveCorruptFileAside(File(), kLeapNight);
    // The database name itself is free; its taken -wal name is enough to move on to -2.
    EXPECT_EQ(result.aside, dir_ / "prefs.db.corrupt-20240229-235958-2");
}

TEST_F(CorruptStoreFileTest, MissingFileIsAnError) {
    MoveAsideResult result = MoveCorruptFileAside(File(), kLeapNight);
    EXPECT_TRUE(result.aside.empty());
    EXPECT_NE(result.error.find(File().string()), std::string::npos) << result.error;
}

}  // namespace
}  // namespace fo
