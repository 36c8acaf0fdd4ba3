/*
 * Builds a sandbox for each test in a temporary directory of its own, on top of the clock,
 * dispatcher, app services and store held by the fixture. Tests move time with Frame or Pass, so a
 * callback arrives at a known step. MakeSandbox swaps in another configuration but keeps the same
 * clock, store and directory, so state held there carries over.
 */
#pragma once
// A sandbox on a deterministic clock, with the engine's dispatcher run by hand: a frame
// advances time, runs due operations, drains the worker, then runs main-thread callbacks.

#include "platform/engine/Log.h"
#include "platform/sdk/SdkSandbox.h"
#include "platform/sdk/gma/TestAdUnits.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

namespace fo::testing {

class SandboxFixture : public ::testing::Test {
protected:
    SandboxFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterised tests contain '/', which would turn the directory name into
        // nested directories.
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        dataDir = std::filesystem::temp_directory_path() /
                  ("fo-sdk-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        MakeSandbox(sandbox::SandboxConfig{});
    }
    ~SandboxFixture() override {
        sdk.reset();
        std::filesystem::remove_all(dataDir);
    }

    void MakeSandbox(sandbox::SandboxConfig config) {
        // The old sandbox goes first; assignment alone would build the new one while both shared
        // the directory.
        sdk.reset();
        sdk =
            std::make_unique<SdkSandbox>(clock, dispatcher, app, store, dataDir, std::move(config));
    }

    void Frame(double seconds = 1.0 / 60.0) {
        clock.Advance(seconds);
        sdk->Update();
        sdk->WaitIdle();
        dispatcher.RunPending();
    }
    // Frames of 0.1 s until `seconds` have passed, then one more to settle callbacks.
    void Pass(double seconds) {
        // Rounding can add a frame: ten additions of 0.1 give slightly less than 1, so Pass(1.0)
        // runs eleven frames.
        for (double t = 0; t < seconds; t += 0.1) {
            Frame(0.1);
        }
        Frame(0.0);
    }
    void Set(const char* network, const char* format, const char* key, const char* value) {
        // ASSERT returns from this helper only, so the calling test still runs on.
        auto error = sdk->ConfigureAds(network, format, key, value);
        ASSERT_FALSE(error.has_value()) << *error;
    }
    void InitGma() {
        auto future = sdk->Gma().Initialize();
        Pass(1.0);
        ASSERT_EQ(future.Status(), gma::kFutureStatusComplete);
        ASSERT_TRUE(sdk->Gma().IsInitialized());
    }

    LogCapture logs;
    DeterministicClock clock;
    MainThreadDispatcher dispatcher;
    AppServices app;
    MemoryStore store;
    std::filesystem::path dataDir;
    // Last, so the objects passed to it are built before it.
    std::unique_ptr<SdkSandbox> sdk;
};

}  // namespace fo::testing
