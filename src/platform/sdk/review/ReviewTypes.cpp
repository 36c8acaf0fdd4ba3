/*
 * Converts review statuses and error codes to text names, and error names back to codes. Both
 * error directions read one table, so a name that is printed for a listed code parses back to it.
 */
#include "platform/sdk/review/ReviewTypes.h"

#include <array>
#include <utility>

namespace fo::review {
namespace {

// The size is explicit: a new code needs it raised, while a size larger than the list would leave
// null names for the lookups to read.
constexpr std::array<std::pair<ReviewErrorCode, const char*>, 6> kErrorNames{{
    {ReviewErrorCode::kNoError, "none"},
    {ReviewErrorCode::kPlayStoreNotFound, "play_store_not_found"},
    {ReviewErrorCode::kInvalidRequest, "invalid_request"},
    {ReviewErrorCode::kInternalError, "internal_error"},
    {ReviewErrorCode::kNetworkError, "network_error"},
    {ReviewErrorCode::kInitializationNeeded, "initialization_needed"},
}};

}  // namespace

const char* ToString(ReviewStatus status) {
    switch (status) {
        case ReviewStatus::kUnknown:
            return "unknown";
        case ReviewStatus::kRequestFlowPending:
            return "request_flow_pending";
        case ReviewStatus::kRequestFlowCompleted:
            return "request_flow_completed";
        case ReviewStatus::kLaunchFlowPending:
            return "launch_flow_pending";
        case ReviewStatus::kLaunchFlowCompleted:
            return "launch_flow_completed";
    }
    // Reached only by a value outside the listed statuses.
    return "unknown";
}

const char* ToString(ReviewErrorCode code) {
    for (const auto& [value, name] : kErrorNames) {
        if (value == code) {
            return name;
        }
    }
    return "unknown";
}

// The match is exact and case-sensitive. "none" gives kNoError, which is a found code and differs
// from the empty result for an unknown name.
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name) {
    for (const auto& [value, text] : kErrorNames) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace fo::review
