#pragma once
// The shared vocabulary of the ad layer: which network, where a banner sits, which banner
// kind, what a rewarded video pays for, and the ordered list of networks a sequence tries.
// Values are stored as 32-bit integers in content and must keep their numbers.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class AdNetwork : std::int32_t { UNITY = 0, ADMOB = 1 };

enum class BannersPosition : std::int32_t {
    Bottom = 0,
    Top = 1,
    BottomLeft = 2,
    BottomRight = 3,
    TopLeft = 4,
    TopRight = 5,
};

enum class BannerType : std::int32_t { SimpleBanner = 0, BannerRect = 1 };

enum class VideoRewardType : std::int32_t {
    NONE = 0,
    EXTRA_TIME = 1,
    COINS = 2,
    XCOINS = 3,
    ONETIME_WEAPON = 4,
    XADS_FOR_WEAPON_UNLOCK = 5,
};

// The networks to try, in order, when one ad is to be shown. Entries that are neither
// `UNITY` nor `ADMOB` (bad content cast in) are skipped by the sequence routines.
struct AdNetworkSequence {
    std::vector<AdNetwork> adNetworks;
};

// Names as written in content: the enumerator's own spelling ("ADMOB", "TopLeft", ...).
std::optional<AdNetwork> ParseAdNetwork(std::string_view name);
std::optional<BannersPosition> ParseBannersPosition(std::string_view name);
std::optional<VideoRewardType> ParseVideoRewardType(std::string_view name);
const char* ToString(AdNetwork network);
const char* ToString(BannersPosition position);
const char* ToString(VideoRewardType type);
