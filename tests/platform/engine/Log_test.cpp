// The debug logger: levels, capture sinks and the on/off switch.

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace fo {
namespace {

// Restores the switch whatever a test does with it: the logger is process-wide.
class LogSwitchGuard {
public:
    // Declare the guard before the switch is changed, as it remembers the value found here.
    LogSwitchGuard() : was_(Log::Enabled()) {}
    ~LogSwitchGuard() { Log::SetEnabled(was_); }

private:
    bool was_;
};

TEST(LogTest, CaptureRecordsEveryLineWithItsLevel) {
    LogCapture capture;
    Log::Info("ADMOB AdManager: initialised");
    // Each {} is replaced by the next argument, so "{} left" with 3 is recorded as "3 left".
    Log::Warningf("{} left", 3);
    Log::Errorf("Failed to gather consent with error: {}", "timeout");

    const auto records = capture.Records();
    // ASSERT ends the test here on a wrong count, so the indexing below cannot run past the end.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].level, LogLevel::Info);
    EXPECT_EQ(records[0].text, "ADMOB AdManager: initialised");
    EXPECT_EQ(records[1].level, LogLevel::Warning);
    EXPECT_EQ(records[1].text, "3 left");
    EXPECT_EQ(records[2].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("consent"));
    // With a level given, both level and text must match: "timeout" is found as an error but not
    // as info.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "timeout"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "timeout"));
    EXPECT_EQ(capture.Count("ADMOB"), 1);
    capture.Clear();
    EXPECT_TRUE(capture.Records().empty());
}

TEST(LogTest, DisableLogsSilencesEverySink) {
    LogSwitchGuard guard;
    LogCapture capture;
    Log::SetEnabled(false);
    EXPECT_FALSE(Log::Enabled());
    Log::Info("hidden");
    Log::Error("hidden too");
    EXPECT_TRUE(capture.Records().empty());
    Log::SetEnabled(true);
    Log::Info("shown");
    // Lines logged while the switch was off are dropped, not kept back and delivered once it is on
    // again.
    EXPECT_EQ(capture.Count("hidden"), 0);
    EXPECT_EQ(capture.Count("shown"), 1);
}

TEST(LogTest, CapturesOnlySeeLinesWhileTheyLive) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("both");
        EXPECT_EQ(inner.Count("both"), 1);
    }
    Log::Info("outer only");  // the inner sink is gone: no write into a dead capture
    EXPECT_EQ(outer.Count("both"), 1);
    EXPECT_EQ(outer.Count("outer only"), 1);
}

TEST(LogTest, ExtraSinksReceiveAndCanBeRemoved) {
    LogCapture silence;
    std::vector<std::string> got;
    // The sink refers to a local vector, so it has to be removed by its id before that vector goes
    // out of scope.
    const int id = Log::AddSink([&](const LogRecord& r) { got.push_back(r.text); });
    Log::Warning("one");
    Log::RemoveSink(id);
    Log::Warning("two");
    EXPECT_EQ(got, std::vector<std::string>{"one"});
}

TEST(LogTest, LinesFromManyThreadsAreAllRecorded) {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                Log::Info("worker line");
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    // 4 threads with 200 lines each make 800. Joining them first ensures that no line is still on
    // its way when counting.
    EXPECT_EQ(capture.Count("worker line"), 800);
}

TEST(LogTest, SinkThatLogsIsRefusedInsteadOfDeadlocking) {
    LogSwitchGuard keepSwitch;
    LogCapture capture;
    int calls = 0;
    const int id = Log::AddSink([&](const LogRecord& record) {
        ++calls;
        Log::Warningf("echo of {}", record.text);  // would wait forever on the logger's lock
        // 0 is the id of a refused registration. Reading the switch on the next line does work
        // inside a sink.
        EXPECT_EQ(Log::AddSink([](const LogRecord&) {}), 0);
        EXPECT_TRUE(Log::Enabled());
        Log::SetEnabled(false);  // refused too: it would wait on the same lock
    });
    Log::Info("contact lost");
    // The second line still arrives, which shows that the first call's attempt to switch logging
    // off had no effect.
    Log::Info("contact regained");
    Log::RemoveSink(id);
    EXPECT_TRUE(Log::Enabled());
    // Two calls for two lines: a refused line is not fed back into the sink either.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(capture.Count("contact"), 2);
    EXPECT_FALSE(capture.Contains("echo of")) << "the refused line reaches no sink";

    // The logger is whole again once the sink is gone.
    Log::Info("after");
    EXPECT_TRUE(capture.Contains("after"));
}

TEST(LogTest, LevelNames) {
    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare addresses.
    EXPECT_STREQ(ToString(LogLevel::Info), "info");
    EXPECT_STREQ(ToString(LogLevel::Warning), "warning");
    EXPECT_STREQ(ToString(LogLevel::Error), "error");
}

}  // namespace
}  // namespace fo
