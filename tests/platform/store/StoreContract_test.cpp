// The read and write rules every store backend shares, run against each of them.

#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TestDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace fo {
namespace {

// Runs one set of typed tests against MemoryStore and SqliteStore through the KeyValueStore
// interface, so a rule checked for one backend is checked for the other. SetUp gives each test a
// store of its own, and the log capture beside it lets a test count the warnings its reads and
// writes raised. The last test is for MemoryStore alone, because it looks at the commit count and
// the committed entries through that type.
template <typename Store>
class StoreContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Decided at compile time: SqliteStore comes from a factory that needs a directory and can
        // fail, the other backend from its default constructor. The branch not taken is not
        // instantiated, so it need not compile for that backend.
        if constexpr (std::is_same_v<Store, SqliteStore>) {
            auto opened = SqliteStore::Open(dir_.Path());
            // A fatal failure here leaves SetUp, and gtest then skips the test body, so no test
            // dereferences a null store_.
            ASSERT_NE(opened.store, nullptr) << opened.error;
            store_ = std::move(opened.store);
        } else {
            store_ = std::make_unique<Store>();
        }
    }

    int Warnings() const {
        int n = 0;
        for (const auto& record : log_.Records()) {
            // The comparison adds 1 for a warning and 0 for any other level, so errors do not
            // count here.
            n += record.level == LogLevel::Warning;
        }
        return n;
    }

    // Members are destroyed in reverse order: the store goes first, while the log capture and the
    // directory still exist. Keep store_ last.
    testing::TestDir dir_;
    LogCapture log_;
    std::unique_ptr<KeyValueStore> store_;
};

using Backends = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(StoreContractTest, Backends);

TYPED_TEST(StoreContractTest, AbsentKeyReadsTheCallersDefaultSilently) {
    // The fixture is a dependent base class in a typed test, so its members are found only through
    // this->.
    KeyValueStore& store = *this->store_;
    EXPECT_EQ(store.GetInt("LevelNumber"), 0);
    EXPECT_EQ(store.GetInt("LevelNumber", 7), 7);
    EXPECT_EQ(store.GetFloat("TotalScore"), 0.0f);
    EXPECT_EQ(store.GetFloat("TotalScore", 2.5f), 2.5f);
    EXPECT_FALSE(store.HasKey("LevelNumber"));
    EXPECT_FALSE(store.HasKey("TotalScore"));
    EXPECT_EQ(this->Warnings(), 0);
}

TYPED_TEST(StoreContractTest, ReadsBackWritesAtOnceAndOverwrites) {
    KeyValueStore& store = *this->store_;
    store.SetInt("LevelNumber", 3);
    store.SetFloat("TotalScore", 1250.5f);
    EXPECT_TRUE(store.HasKey("LevelNumber"));
    EXPECT_TRUE(store.HasKey("TotalScore"));
    EXPECT_EQ(store.GetInt("LevelNumber", 99), 3);
    // The float values in these tests have exact binary forms, so plain equality is enough.
    EXPECT_EQ(store.GetFloat("TotalScore", 99.0f), 1250.5f);

    store.SetInt("LevelNumber", 4);
    store.SetFloat("TotalScore", 0.0f);
    EXPECT_EQ(store.GetInt("LevelNumber"), 4);
    // A stored zero must not pass for an absent key: if it did, this read would give 99.
    EXPECT_EQ(store.GetFloat("TotalScore", 99.0f), 0.0f);
    EXPECT_EQ(store.Entries().size(), 2u);
    EXPECT_EQ(this->Warnings(), 0);
}

TYPED_TEST(StoreContractTest, KeysAreCaseSensitive) {
    KeyValueStore& store = *this->store_;
    store.SetInt("Coins", 1);
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", -1), -1);
}

TYPED_TEST(StoreContractTest, ReadWithTheOtherTypeReturnsDefaultWarnsAndKeepsValue) {
    KeyValueStore& store = *this->store_;
    store.SetInt("Sound", 1);
    store.SetFloat("HighScore", 2.25f);
    // Drops whatever the setup writes logged, so the count of two below belongs to the two
    // mismatched reads.
    this->log_.Clear();

    EXPECT_EQ(store.GetFloat("Sound", 0.5f), 0.5f);
    EXPECT_TRUE(this->log_.Contains(LogLevel::Warning, "\"Sound\""));
    EXPECT_EQ(store.GetInt("HighScore", 9), 9);
    EXPECT_TRUE(this->log_.Contains(LogLevel::Warning, "\"HighScore\""));
    EXPECT_EQ(this->Warnings(), 2);

    // The refused reads must leave both the value and its type as they were.
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_EQ(store.GetFloat("HighScore"), 2.25f);
    for (const StoreEntry& entry : store.Entries()) {
        EXPECT_EQ(entry.Type(), entry.key == "Sound" ? StoreValueType::Int : StoreValueType::Float);
    }
}

TYPED_TEST(StoreContractTest, WritingTheOtherTypeReplacesTheTypeWithAWarning) {
    KeyValueStore& store = *this->store_;
    store.SetInt("Quality", 3);
    store.SetFloat("Quality", 3.5f);
    EXPECT_TRUE(this->log_.Contains(LogLevel::Warning, "\"Quality\" changes type"));
    EXPECT_EQ(store.GetFloat("Quality"), 3.5f);
    EXPECT_EQ(store.GetInt("Quality", -1), -1);
}

TYPED_TEST(StoreContractTest, EntriesAreSortedByKeyWithTheirTypes) {
    KeyValueStore& store = *this->store_;
    store.SetInt("b", 2);
    store.SetFloat("a", 1.5f);
    store.SetInt("C", 3);
    store.SetInt("Weapon_10", 1);
    store.SetInt("Weapon_2", 1);

    std::vector<StoreEntry> entries = store.Entries();
    std::vector<std::string> keys;
    for (const auto& entry : entries) {
        keys.push_back(entry.key);
    }
    // Keys sort by character code, not by alphabet or number: capitals come before small letters,
    // and "Weapon_10" before "Weapon_2" because '1' is less than '2'.
    EXPECT_EQ(keys, (std::vector<std::string>{"C", "Weapon_10", "Weapon_2", "a", "b"}));
    EXPECT_EQ(entries[3].Type(), StoreValueType::Float);
    EXPECT_EQ(std::get<float>(entries[3].value), 1.5f);
    EXPECT_EQ(entries[4].Type(), StoreValueType::Int);
    EXPECT_EQ(std::get<std::int32_t>(entries[4].value), 2);
}

TYPED_TEST(StoreContractTest, ClearRemovesEveryKey) {
    KeyValueStore& store = *this->store_;
    store.SetInt("LevelNumber", 5);
    store.SetFloat("TotalScore", 10.0f);
    store.Clear();
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_FALSE(store.HasKey("LevelNumber"));
    EXPECT_EQ(store.GetFloat("TotalScore", 1.0f), 1.0f);

    // A cleared store must still take new writes.
    store.SetInt("LevelNumber", 6);
    EXPECT_EQ(store.GetInt("LevelNumber"), 6);
}

TYPED_TEST(StoreContractTest, ATransactionReadsItsOwnWritesAtOnceAndNests) {
    KeyValueStore& store = *this->store_;
    EXPECT_FALSE(store.InTransaction());
    store.Transaction([&] {
        EXPECT_TRUE(store.InTransaction());
        store.SetFloat("TotalScore", 600.0f);
        EXPECT_EQ(store.GetFloat("TotalScore"), 600.0f);
        {
            // The inner transaction lasts until the closing brace of this block.
            StoreTransaction inner(store);
            store.SetInt("Weapon_2", 1);
            EXPECT_EQ(store.GetInt("Weapon_2"), 1);
        }
        EXPECT_TRUE(store.InTransaction()) << "the inner scope joins the outer one";
        // The key is absent, so the read gives 0 and 1 is stored.
        store.SetInt("UnlockedWeaponIndex", store.GetInt("UnlockedWeaponIndex") + 1);
    });
    EXPECT_FALSE(store.InTransaction());
    EXPECT_EQ(store.GetFloat("TotalScore"), 600.0f);
    EXPECT_EQ(store.GetInt("Weapon_2"), 1);
    EXPECT_EQ(store.GetInt("UnlockedWeaponIndex"), 1);
}

// What a restart would find: the state as of the last commit, never part of a transaction.
TEST(MemoryStoreTest, CommitsOncePerTransactionAndNothingOfItBefore) {
    MemoryStore store;
    store.SetInt("TotalSpinTurns", 3);
    // A write outside any transaction is a commit of its own.
    EXPECT_EQ(store.Commits(), 1);
    {
        StoreTransaction outer(store);
        store.SetInt("TotalSpinTurns", 2);
        {
            StoreTransaction inner(store);
            store.SetInt("WheelPendingSector", 4);
        }
        EXPECT_EQ(store.Commits(), 1) << "the inner transaction does not commit by itself";
        ASSERT_EQ(store.CommittedEntries().size(), 1u);
        // The live value is already 2, but the committed one stays 3 until the outer scope ends.
        EXPECT_EQ(std::get<std::int32_t>(store.CommittedEntries()[0].value), 3);
    }
    // Both writes, the outer and the inner one, arrive in a single commit, taking the count from 1
    // to 2.
    EXPECT_EQ(store.Commits(), 2);
    EXPECT_EQ(store.CommittedEntries().size(), 2u);
    store.Transaction([] {});
    EXPECT_EQ(store.Commits(), 2) << "a transaction that wrote nothing commits nothing";
}

}  // namespace
}  // namespace fo
