/*
 * Converts the network's error codes to and from short text names through one shared table, and
 * formats an error record as a single line.
 */
#include "platform/sdk/gma/AdError.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace fo::gma {
namespace {

// The size is fixed at 10, so a new code needs its own row and a larger size. A code without a row
// comes out of ToString as "unknown".
constexpr std::array<std::pair<AdErrorCode, const char*>, 10> kNames{{
    {kAdErrorCodeNone, "none"},
    {kAdErrorCodeInvalidRequest, "invalid_request"},
    {kAdErrorCodeNoFill, "no_fill"},
    {kAdErrorCodeNetworkError, "network_error"},
    {kAdErrorCodeTimeout, "timeout"},
    {kAdErrorCodeInternalError, "internal_error"},
    {kAdErrorCodeAdAlreadyUsed, "ad_already_used"},
    {kAdErrorCodeNotReady, "not_ready"},
    {kAdErrorCodeLoadInProgress, "load_in_progress"},
    {kAdErrorCodeUninitialized, "uninitialized"},
}};

}  // namespace

const char* ToString(AdErrorCode code) {
    for (const auto& [value, name] : kNames) {
        if (value == code) {
            return name;
        }
    }
    return "unknown";
}

// The match is exact: "no_fill" gives kAdErrorCodeNoFill, while "No_Fill" and the fallback
// "unknown" give nullopt.
std::optional<AdErrorCode> ParseAdErrorCode(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

std::string AdError::ToString() const {
    return fmt::format("Code: {}, Domain: {}, Message: {}", static_cast<int>(code), domain,
                       message);
}

}  // namespace fo::gma
