#include "platform/sdk/unityads/UnityAdsTypes.h"

#include <array>
#include <utility>

namespace fo::unityads {
namespace {

constexpr std::array<std::pair<UnityAdsLoadError, const char*>, 5> kLoadErrorNames{{
    {UnityAdsLoadError::kInitializeFailed, "initialize_failed"},
    {UnityAdsLoadError::kInternalError, "internal_error"},
    {UnityAdsLoadError::kInvalidArgument, "invalid_argument"},
    {UnityAdsLoadError::kNoFill, "no_fill"},
    {UnityAdsLoadError::kTimeout, "timeout"},
}};

}  // namespace

const char* ToString(UnityAdsLoadError error) {
    for (const auto& [value, name] : kLoadErrorNames) {
        if (value == error) {
            return name;
        }
    }
    return "unknown";
}

std::optional<UnityAdsLoadError> ParseUnityAdsLoadError(std::string_view name) {
    for (const auto& [value, text] : kLoadErrorNames) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

const char* ToString(UnityAdsInitializationError error) {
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
