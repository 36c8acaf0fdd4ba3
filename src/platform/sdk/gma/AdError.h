#pragma once
// Error codes and the error record of the primary network, as its C++ SDK reports them.

#include <optional>
#include <string>
#include <string_view>

namespace fo::gma {

enum AdErrorCode : int {
    kAdErrorCodeNone = 0,
    kAdErrorCodeInvalidRequest,
    kAdErrorCodeNoFill,
    kAdErrorCodeNetworkError,
    kAdErrorCodeTimeout,
    kAdErrorCodeInternalError,
    kAdErrorCodeAdAlreadyUsed,
    kAdErrorCodeNotReady,
    kAdErrorCodeLoadInProgress,
    kAdErrorCodeUninitialized,
};

// "none", "invalid_request", "no_fill", "network_error", "timeout", "internal_error",
// "ad_already_used", "not_ready", "load_in_progress", "uninitialized".
const char* ToString(AdErrorCode code);
std::optional<AdErrorCode> ParseAdErrorCode(std::string_view name);

inline constexpr const char* kErrorDomain = "com.google.android.gms.ads";

struct AdError {
    AdErrorCode code = kAdErrorCodeNone;
    std::string domain = kErrorDomain;
    std::string message;

    // "Code: 2, Domain: com.google.android.gms.ads, Message: No fill." as the SDK prints it.
    std::string ToString() const;
};

}  // namespace fo::gma
