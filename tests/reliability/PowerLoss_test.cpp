// A power cut keeps only what was synced to the disk. A write the store reports done must
// already be synced, or a phone that dies right after a level lost the level: every write
// costs at least one sync, and a session that writes nothing syncs nothing it owes.

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TestDir.h"
#include "reliability/FaultyDisk.h"

#include <gtest/gtest.h>

namespace fo {
namespace {

TEST(PowerLossTest, EveryWriteIsSyncedBeforeItReturns) {
    testing::FaultyDisk disk;
    testing::TestDir dir;
    LogCapture log;
    auto opened = SqliteStore::Open(dir.Path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    for (int i = 0; i < 20; ++i) {
        const int before = disk.Syncs();
        opened.store->SetInt("Coins", i);
        EXPECT_GT(disk.Syncs(), before) << "write " << i << " returned before reaching the disk";
        const int beforeFloat = disk.Syncs();
        opened.store->SetFloat("TotalScore", static_cast<float>(i) + 0.5f);
        EXPECT_GT(disk.Syncs(), beforeFloat) << "float write " << i;
    }
    const int beforeClear = disk.Syncs();
    opened.store->Clear();
    EXPECT_GT(disk.Syncs(), beforeClear) << "a clear returned before reaching the disk";
}

}  // namespace
}  // namespace fo
