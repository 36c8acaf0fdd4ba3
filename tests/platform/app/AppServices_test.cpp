/*
 * Drives an AppServices object through opening addresses, quitting, platform defaults and quality
 * levels, checking return values, kept state and log lines together. The fixture installs a
 * launcher that only notes each address and answers with a flag, so a test can tell what the
 * service accepted from what it handed on. Addresses pass through a check first, then are
 * recorded, then reach the launcher. The log capture is declared before the service, so it is
 * already listening when the service is built.
 */
#include "platform/app/AppServices.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace fo {
namespace {

class AppServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures the fixture, not the flag's value, so a test that flips
        // launcherSucceeds_ after SetUp changes what the next OpenURL gets back.
        app_.SetUrlLauncher([this](const std::string& url) {
            launched_.push_back(url);
            return launcherSucceeds_;
        });
    }

    LogCapture log_;
    AppServices app_;
    std::vector<std::string> launched_;
    bool launcherSucceeds_ = true;
};

TEST_F(AppServicesTest, AllowedAddressIsRecordedAndHandedToTheLauncher) {
    EXPECT_TRUE(app_.OpenURL("market://details?id=com.fieldops.game"));
    EXPECT_TRUE(app_.OpenURL("https://example.com/privacy"));
    const std::vector<std::string> expected = {"market://details?id=com.fieldops.game",
                                               "https://example.com/privacy"};
    // The two lists come from different ends: one is what the service recorded, the other what
    // reached the launcher. Both must keep the call order.
    EXPECT_EQ(app_.OpenedUrls(), expected);
    EXPECT_EQ(launched_, expected);
}

TEST_F(AppServicesTest, RefusedAddressIsLoggedAndNeverLaunched) {
    EXPECT_FALSE(app_.OpenURL("file:///etc/passwd"));
    // Written raw, the newline would split the log entry in two, so the loop below looks for it in
    // every captured record.
    EXPECT_FALSE(app_.OpenURL("https://example.com\n--evil"));
    EXPECT_TRUE(app_.OpenedUrls().empty());
    EXPECT_TRUE(launched_.empty());
    EXPECT_EQ(log_.Count("OpenURL refused"), 2);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "file:///etc/passwd"));
    for (const LogRecord& record : log_.Records()) {
        EXPECT_EQ(record.text.find('\n'), std::string::npos) << "raw control byte in the log";
    }
}

TEST_F(AppServicesTest, LauncherFailureIsReported) {
    launcherSucceeds_ = false;
    EXPECT_FALSE(app_.OpenURL("https://example.com"));
    // The address passed the check, so it stays recorded although the launcher then failed and the
    // call returned false.
    EXPECT_EQ(app_.OpenedUrls().size(), 1u);
}

TEST_F(AppServicesTest, MissingLauncherIsAnErrorNotACrash) {
    // Clearing the launcher differs from not setting one: here the call fails, while the default
    // object in the next test records the address and returns true.
    app_.SetUrlLauncher(nullptr);
    EXPECT_FALSE(app_.OpenURL("https://example.com"));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "no launcher"));
}

TEST(AppServicesDefaultTest, RecordsAndLogsAddressesWithoutStartingAProgram) {
    LogCapture log;
    AppServices app;
    EXPECT_TRUE(app.OpenURL("https://example.com/privacy"));
    EXPECT_EQ(app.OpenedUrls(), (std::vector<std::string>{"https://example.com/privacy"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "\"https://example.com/privacy\": recorded"));
}

TEST_F(AppServicesTest, QuitSetsTheFlagAndLogs) {
    EXPECT_FALSE(app_.QuitRequested());
    app_.Quit();
    EXPECT_TRUE(app_.QuitRequested());
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "Application.Quit"));
}

TEST_F(AppServicesTest, DefaultsSuitTheAndroidBuild) {
    EXPECT_EQ(app_.Platform(), RuntimePlatform::Android);
    EXPECT_TRUE(app_.IsInternetReachable());
    EXPECT_EQ(app_.QualityNames(), (std::vector<std::string>{"Very Low", "Low", "Medium", "High",
                                                             "Very High", "Ultra"}));
    EXPECT_EQ(app_.QualityLevel(), 2);
}

TEST_F(AppServicesTest, QualityLevelAcceptsOnlyExistingLevels) {
    // Level 3 comes last on purpose: it is the level the refused values below must leave in place.
    for (int level : {0, 5, 3}) {
        app_.SetQualityLevel(level);
        EXPECT_EQ(app_.QualityLevel(), level);
    }
    // With six names the valid levels are 0 to 5, so -1 and 6 are the nearest values outside on
    // either side.
    for (int level : {-1, 6, 100}) {
        // Without the clear, the error from -1 would also satisfy the check for 6 and 100.
        log_.Clear();
        app_.SetQualityLevel(level);
        EXPECT_EQ(app_.QualityLevel(), 3) << level;
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "SetQualityLevel")) << level;
    }
}

TEST_F(AppServicesTest, TheCurrentQualityIsTheLevelsProfileOrTheDefaultsWithoutOne) {
    GraphicsQuality lowest;
    lowest.shadows = false;
    lowest.resolutionScale = 0.5f;
    GraphicsQuality low;
    low.drawDistance = 90.0f;
    // Only levels 0 and 1 get a profile here, although levels up to 5 can be chosen.
    app_.SetQualityProfiles({lowest, low});
    app_.SetQualityLevel(0);
    EXPECT_FALSE(app_.CurrentQuality().shadows);
    EXPECT_FLOAT_EQ(app_.CurrentQuality().resolutionScale, 0.5f);
    app_.SetQualityLevel(1);
    EXPECT_FLOAT_EQ(app_.CurrentQuality().drawDistance, 90.0f);
    // A level the content gave no settings for draws with the defaults.
    app_.SetQualityLevel(4);
    // Level 0 had shadows off, so this also shows that nothing of an earlier profile carries over.
    EXPECT_TRUE(app_.CurrentQuality().shadows);
    EXPECT_FLOAT_EQ(app_.CurrentQuality().resolutionScale, GraphicsQuality{}.resolutionScale);
}

TEST(RuntimePlatformTest, NamesMatchTheEngines) {
    EXPECT_STREQ(ToString(RuntimePlatform::Android), "Android");
    EXPECT_STREQ(ToString(RuntimePlatform::IPhonePlayer), "IPhonePlayer");
    EXPECT_STREQ(ToString(RuntimePlatform::Other), "Other");
}

}  // namespace
}  // namespace fo
