#pragma once
// Plain records of the primary network's SDK: request, paid value, response information,
// reward, initialisation status, banner size and position.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fo::gma {

// The default request is what the game sends; keywords are carried for completeness.
struct AdRequest {
    std::vector<std::string> keywords;
    std::string contentUrl;
};

struct AdValue {
    enum PrecisionType {
        kPrecisionUnknown = 0,
        kPrecisionEstimated,
        kPrecisionPublisherProvided,
        kPrecisionPrecise
    };
    std::int64_t valueMicros = 0;
    std::string currencyCode;
    PrecisionType precision = kPrecisionEstimated;
};

struct ResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
    // "Response ID: ..., Mediation Adapter: ..."; empty when there is no response.
    std::string ToString() const;
};

struct AdReward {
    double amount = 0;
    std::string type;
};

struct AdapterStatus {
    std::string description;
    bool isInitialized = false;
    int latencyMs = 0;
};

struct AdapterInitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
    // One "name: ready|not ready (description, latency N ms)" part per adapter.
    std::string ToString() const;
};

// Values as the SDK numbers them.
enum class AdPosition {
    kTop = 0,
    kBottom = 1,
    kTopLeft = 2,
    kTopRight = 3,
    kBottomLeft = 4,
    kBottomRight = 5,
};

enum class Orientation { kPortrait, kLandscape };

class AdSize {
public:
    enum Type { kTypeStandard, kTypeAnchoredAdaptive };

    static const AdSize kBanner;           // 320x50
    static const AdSize kMediumRectangle;  // 300x250
    // The anchored adaptive banner for `width` (dp) in the given orientation.
    static AdSize GetAnchoredAdaptiveBannerAdSize(int width, Orientation orientation);

    AdSize(int width, int height) : width_(width), height_(height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    Type GetType() const { return type_; }
    Orientation GetOrientation() const { return orientation_; }
    bool operator==(const AdSize&) const = default;

private:
    int width_;
    int height_;
    Type type_ = kTypeStandard;
    Orientation orientation_ = Orientation::kPortrait;
};

}  // namespace fo::gma
