#pragma once
// Status and error values of the in-app review flow, numbered as the native review API does.

#include <optional>
#include <string_view>

namespace fo::review {

enum class ReviewStatus {
    kUnknown = 0,
    kRequestFlowPending = 1,
    kRequestFlowCompleted = 2,
    kLaunchFlowPending = 3,
    kLaunchFlowCompleted = 4,
};

enum class ReviewErrorCode {
    kNoError = 0,
    kPlayStoreNotFound = -1,
    kInvalidRequest = -2,
    kInternalError = -3,
    kNetworkError = -4,
    kInitializationNeeded = -5,
};

const char* ToString(ReviewStatus status);
// "none", "play_store_not_found", "invalid_request", "internal_error", "network_error",
// "initialization_needed" (the names content/sandbox.json uses).
const char* ToString(ReviewErrorCode code);
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name);

}  // namespace fo::review
