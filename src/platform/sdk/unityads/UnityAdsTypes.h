#pragma once
// Enumerations and listener roles of the second ad network's SDK. Listener calls always
// come on the main thread (through the engine's dispatcher, during a later frame).

#include <optional>
#include <string>
#include <string_view>

namespace fo::unityads {

enum class UnityAdsInitializationError {
    kUnknown,
    kInternalError,
    kInvalidArgument,
    kAdBlockerDetected
};

enum class UnityAdsLoadError {
    kInitializeFailed,
    kInternalError,
    kInvalidArgument,
    kNoFill,
    kTimeout
};

enum class UnityAdsShowError {
    kNotInitialized,
    kNotReady,
    kVideoPlayerError,
    kInvalidArgument,
    kNoConnection,
    kAlreadyShowing,
    kInternalError,
};

enum class UnityAdsShowCompletionState { kSkipped, kCompleted, kUnknown };

// Values as the SDK numbers them.
enum class BannerPosition {
    kTopLeft = 0,
    kTopCenter = 1,
    kTopRight = 2,
    kBottomLeft = 3,
    kBottomCenter = 4,
    kBottomRight = 5,
    kCenter = 6,
};

// "NO_FILL" style, as the SDK prints them.
const char* ToString(UnityAdsLoadError error);
const char* ToString(UnityAdsInitializationError error);
const char* ToString(UnityAdsShowError error);
const char* ToString(UnityAdsShowCompletionState state);
// The names content/sandbox.json uses: "initialize_failed", "internal_error",
// "invalid_argument", "no_fill", "timeout".
std::optional<UnityAdsLoadError> ParseUnityAdsLoadError(std::string_view name);

class IUnityAdsInitializationListener {
public:
    virtual ~IUnityAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(UnityAdsInitializationError error,
                                        const std::string& message) = 0;
};

class IUnityAdsLoadListener {
public:
    virtual ~IUnityAdsLoadListener() = default;
    virtual void OnUnityAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnUnityAdsFailedToLoad(const std::string& placementId, UnityAdsLoadError error,
                                        const std::string& message) = 0;
};

class IUnityAdsShowListener {
public:
    virtual ~IUnityAdsShowListener() = default;
    virtual void OnUnityAdsShowFailure(const std::string& placementId, UnityAdsShowError error,
                                       const std::string& message) = 0;
    virtual void OnUnityAdsShowStart(const std::string& placementId) = 0;
    virtual void OnUnityAdsShowClick(const std::string& placementId) = 0;
    virtual void OnUnityAdsShowComplete(const std::string& placementId,
                                        UnityAdsShowCompletionState state) = 0;
};

}  // namespace fo::unityads
