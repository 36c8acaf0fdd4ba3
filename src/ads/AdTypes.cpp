/*
 * Turns the ad layer's enum values into their content names and back. Each enum has one constant
 * table, and both directions scan it, so a name that parses prints back unchanged. A new
 * enumerator needs a row in its table before it can be read or printed.
 */
#include "ads/AdTypes.h"

#include <array>
#include <utility>

namespace {

// The comparison is exact and case-sensitive: "TopLeft" is found, while "topleft" or an empty name
// runs off the end and gives nullopt.
template <typename E, std::size_t N>
std::optional<E> ByName(const std::array<std::pair<const char*, E>, N>& table,
                        std::string_view name) {
    for (const auto& [text, value] : table) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

// A number cast in from bad content, such as 9 for a network, matches no row and gives "?" instead
// of null, so the result can go straight into a log line.
template <typename E, std::size_t N>
const char* NameOf(const std::array<std::pair<const char*, E>, N>& table, E value) {
    for (const auto& [text, v] : table) {
        if (v == value) {
            return text;
        }
    }
    return "?";
}

// The size must equal the number of rows: too small does not compile, too large leaves null names
// that ByName would compare with.
constexpr std::array<std::pair<const char*, AdNetwork>, 2> kNetworks{{
    {"UNITY", AdNetwork::UNITY},
    {"ADMOB", AdNetwork::ADMOB},
}};

constexpr std::array<std::pair<const char*, BannersPosition>, 6> kPositions{{
    {"Bottom", BannersPosition::Bottom},
    {"Top", BannersPosition::Top},
    {"BottomLeft", BannersPosition::BottomLeft},
    {"BottomRight", BannersPosition::BottomRight},
    {"TopLeft", BannersPosition::TopLeft},
    {"TopRight", BannersPosition::TopRight},
}};

constexpr std::array<std::pair<const char*, VideoRewardType>, 6> kRewards{{
    {"NONE", VideoRewardType::NONE},
    {"EXTRA_TIME", VideoRewardType::EXTRA_TIME},
    {"COINS", VideoRewardType::COINS},
    {"XCOINS", VideoRewardType::XCOINS},
    {"ONETIME_WEAPON", VideoRewardType::ONETIME_WEAPON},
    {"XADS_FOR_WEAPON_UNLOCK", VideoRewardType::XADS_FOR_WEAPON_UNLOCK},
}};

}  // namespace

std::optional<AdNetwork> ParseAdNetwork(std::string_view name) {
    return ByName(kNetworks, name);
}

std::optional<BannersPosition> ParseBannersPosition(std::string_view name) {
    return ByName(kPositions, name);
}

std::optional<VideoRewardType> ParseVideoRewardType(std::string_view name) {
    return ByName(kRewards, name);
}

const char* ToString(AdNetwork network) {
    return NameOf(kNetworks, network);
}
const char* ToString(BannersPosition position) {
    return NameOf(kPositions, position);
}
const char* ToString(VideoRewardType type) {
    return NameOf(kRewards, type);
}
