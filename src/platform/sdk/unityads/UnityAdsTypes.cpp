/*
 * Turns the ad SDK's enumerations into upper-case names and reads a load error back from its
 * lower-case configuration name. Load errors use one table for both directions, so the two
 * spellings of a value sit side by side. The other enumerations go through switches, each followed
 * by a fallback return for a number that matches no enumerator. Nothing here keeps state, and the
 * names are string literals, so callers may hold the pointers for the whole run.
 */
#include "platform/sdk/unityads/UnityAdsTypes.h"

#include <array>
#include <utility>

namespace fo::unityads {
namespace {

struct LoadErrorName {
    UnityAdsLoadError value;
    const char* configName;
    const char* sdkName;
};

// A new load error needs a row here and a larger array size. Without its row it prints as
// INTERNAL_ERROR and its configuration name does not parse.
constexpr std::array<LoadErrorName, 5> kLoadErrorNames{{
    {UnityAdsLoadError::kInitializeFailed, "initialize_failed", "INITIALIZE_FAILED"},
    {UnityAdsLoadError::kInternalError, "internal_error", "INTERNAL_ERROR"},
    {UnityAdsLoadError::kInvalidArgument, "invalid_argument", "INVALID_ARGUMENT"},
    {UnityAdsLoadError::kNoFill, "no_fill", "NO_FILL"},
    {UnityAdsLoadError::kTimeout, "timeout", "TIMEOUT"},
}};

}  // namespace

const char* ToString(UnityAdsLoadError error) {
    for (const auto& name : kLoadErrorNames) {
        if (name.value == error) {
            return name.sdkName;
        }
    }
    return "INTERNAL_ERROR";
}

// The match is exact and case-sensitive: "no_fill" gives kNoFill, while "NO_FILL" or an empty name
// gives nullopt.
std::optional<UnityAdsLoadError> ParseUnityAdsLoadError(std::string_view name) {
    for (const auto& entry : kLoadErrorNames) {
        if (name == entry.configName) {
            return entry.value;
        }
    }
    return std::nullopt;
}

const char* ToString(UnityAdsInitializationError error) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when one is added.
    switch (error) {
        case UnityAdsInitializationError::kUnknown:
            return "UNKNOWN";
        case UnityAdsInitializationError::kInternalError:
            return "INTERNAL_ERROR";
        case UnityAdsInitializationError::kInvalidArgument:
            return "INVALID_ARGUMENT";
        case UnityAdsInitializationError::kAdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

const char* ToString(UnityAdsShowError error) {
    switch (error) {
        case UnityAdsShowError::kNotInitialized:
            return "NOT_INITIALIZED";
        case UnityAdsShowError::kNotReady:
            return "NOT_READY";
        case UnityAdsShowError::kVideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case UnityAdsShowError::kInvalidArgument:
            return "INVALID_ARGUMENT";
        case UnityAdsShowError::kNoConnection:
            return "NO_CONNECTION";
        case UnityAdsShowError::kAlreadyShowing:
            return "ALREADY_SHOWING";
        case UnityAdsShowError::kInternalError:
            return "INTERNAL_ERROR";
    }
    return "INTERNAL_ERROR";
}

const char* ToString(UnityAdsShowCompletionState state) {
    switch (state) {
        case UnityAdsShowCompletionState::kSkipped:
            return "SKIPPED";
        case UnityAdsShowCompletionState::kCompleted:
            return "COMPLETED";
        case UnityAdsShowCompletionState::kUnknown:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

}  // namespace fo::unityads
