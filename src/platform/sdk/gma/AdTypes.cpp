#include "platform/sdk/gma/AdTypes.h"

#include <fmt/format.h>

#include <algorithm>

namespace fo::gma {

const AdSize AdSize::kBanner(320, 50);
const AdSize AdSize::kMediumRectangle(300, 250);

AdSize AdSize::GetAnchoredAdaptiveBannerAdSize(int width, Orientation orientation) {
    // The SDK picks a height of about 15% of the width in portrait and less in landscape,
    // within the 50-90 dp band (32 dp minimum on short landscape screens).
    const int portrait = std::clamp(width * 15 / 100, 50, 90);
    const int landscape = std::clamp(width * 8 / 100, 32, 90);
    AdSize size(width, orientation == Orientation::kPortrait ? portrait : landscape);
    size.type_ = kTypeAnchoredAdaptive;
    size.orientation_ = orientation;
    return size;
}

std::string ResponseInfo::ToString() const {
    if (responseId.empty()) {
        return {};
    }
    return fmt::format("Response ID: {}, Mediation Adapter: {}", responseId,
                       mediationAdapterClassName);
}

std::string AdapterInitializationStatus::ToString() const {
    std::string out;
    for (const auto& [name, status] : adapters) {
        out += out.empty() ? "" : "; ";
        out += fmt::format("{}: {} ({}, latency {} ms)", name,
                           status.isInitialized ? "ready" : "not ready", status.description,
                           status.latencyMs);
    }
    return out;
}

}  // namespace fo::gma
