#pragma once
// How the sandbox SDKs behave: per network and format the fill rate, load latency, the
// error on no fill, show failures, how rewarded ads end, fault modes real SDKs are known
// for, and the seed; plus the consent and review simulations. Read from
// content/sandbox.json and changed at run time by automation (`ads-config`).
// Main thread only, like every sandbox SDK call.

#include "platform/sdk/review/ReviewTypes.h"
#include "platform/sdk/sandbox/AdFormat.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fo::sandbox {

// duplicate: the completion-type callback comes twice (a full-screen ad's reward and
// closed events, the second network's show-complete, a banner's or native ad's loaded
// event); never: the load callback never comes; neither: the load is answered with
// neither an ad nor an error.
enum class FaultMode { None, Duplicate, Never, Neither };

// How a rewarded (or second-network) ad ends when it closes without an explicit
// `ad-watch`. Unknown exists only on the second network, whose completion state has it.
enum class WatchOutcome { Complete, Skip, Unknown };

enum class ConsentRegion { Eea, Other };
enum class ConsentAnswer { Accept, Decline };

const char* ToString(FaultMode mode);
const char* ToString(WatchOutcome outcome);
const char* ToString(ConsentRegion region);
const char* ToString(ConsentAnswer answer);
std::optional<WatchOutcome> ParseWatchOutcome(std::string_view text);  // complete|skip|unknown

struct FormatConfig {
    double fillRate = 1.0;              // chance in [0, 1] that a load fills
    double latency = 0.5;               // seconds of real time from the load call to its answer
    double latencyJitter = 0.0;         // up to this much more, drawn per load (seeded)
    std::string errorCode = "no_fill";  // the network's error name used when a load fails
    std::string errorMessage = "No fill.";
    bool showFailure = false;  // full-screen: every show fails to open
    std::string showErrorMessage = "The ad failed to show.";
    WatchOutcome watch = WatchOutcome::Complete;
    FaultMode fault = FaultMode::None;
    double closeAfter = 5.0;  // full-screen, headless: closes itself after this; 0: stays up
    double rewardAmount = 10.0;
    std::string rewardType = "coins";
    // Set by `ads-config` at run time: the primary network's public test units, which
    // otherwise always fill, follow these settings too.
    bool fillRateSetAtRunTime = false;
    bool faultSetAtRunTime = false;
};

struct InitConfig {
    double latency = 0.2;
    bool fail = false;  // primary: adapters report not ready; second: initialisation fails
    std::string errorMessage = "Initialization failed.";
};

struct ConsentConfig {
    ConsentRegion region = ConsentRegion::Eea;
    ConsentAnswer answer = ConsentAnswer::Accept;  // the headless form's answer
    double latency = 0.3;                          // update, form load and headless answer
};

struct ReviewConfig {
    double latency = 0.5;    // each of request and launch
    bool showDialog = true;  // whether the sandbox store shows its dialog on launch
    review::ReviewErrorCode error = review::ReviewErrorCode::kNoError;  // forced request error
};

class SandboxConfig {
public:
    SandboxConfig();

    // Replaces every value the json names; `source` (the file name) heads every error,
    // followed by the field path: "content/sandbox.json: gma.interstitial.fill_rate: ...".
    std::optional<std::string> Apply(const nlohmann::json& document, std::string_view source);

    // `ads-config NETWORK FORMAT KEY VALUE`. FORMAT "init" addresses the network's
    // initialisation (latency, fail, error_message). Returns the error, naming the field.
    std::optional<std::string> Set(std::string_view network, std::string_view format,
                                   std::string_view key, std::string_view value);
    std::optional<std::string> SetConsentRegion(std::string_view region);  // eea|other
    std::optional<std::string> SetConsentAnswer(std::string_view answer);  // accept|decline

    // The format must be one the network serves (asserted).
    const FormatConfig& Format(Network network, AdFormat format) const;
    FormatConfig& Format(Network network, AdFormat format);
    const InitConfig& Init(Network network) const;
    InitConfig& Init(Network network);

    // The second network shows by placement id: the configured map first, then the name
    // ("...banner..." banner, "...reward..." rewarded, anything else interstitial).
    AdFormat PlacementFormat(const std::string& placementId) const;
    void SetPlacementFormat(std::string placementId, AdFormat format);

    std::uint32_t seed = 20240601u;
    // As on Android: a full-screen ad pauses the app while it covers the screen, and its
    // close resumes it (the game sees OnApplicationPause(true), then (false)).
    bool fullScreenPausesApp = false;
    ConsentConfig consent;
    ReviewConfig review;

private:
    std::map<std::pair<Network, AdFormat>, FormatConfig> formats_;
    std::map<Network, InitConfig> init_;
    std::map<std::string, AdFormat> placements_;
};

struct ConfigLoad {
    SandboxConfig config;
    std::optional<std::string> error;  // names the file and the field; config stays default
};

// Reads content/sandbox.json (or any given file) over the defaults.
ConfigLoad LoadSandboxConfig(const std::filesystem::path& file);

}  // namespace fo::sandbox
