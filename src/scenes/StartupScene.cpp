#include "scenes/StartupScene.h"

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/AdmobAppOpen.h"
#include "ads/AdmobBanners.h"
#include "ads/AdmobFullScreen.h"
#include "ads/AdmobHandler.h"
#include "ads/ConsentController.h"
#include "ads/UnityAdsHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace {

using nlohmann::json;

// ---- content/ads.json -----------------------------------------------------------------

struct PositionField {
    std::string_view name;
    BannersPosition AdSettings::*field;
};

constexpr PositionField kPositionFields[] = {
    {"bannerSimplePosition", &AdSettings::bannerSimplePosition},
    {"bannerSimplePosition02", &AdSettings::bannerSimplePosition02},
    {"bannerRectPosition", &AdSettings::bannerRectPosition},
};

// A primary unit id lives in an AdmobAd record, a second-network id in a plain string.
struct IdField {
    std::string_view name;
    AdmobAd AdSettings::*record = nullptr;
    std::string AdSettings::*text = nullptr;

    std::string& In(AdSettings& settings) const {
        return record ? (settings.*record).highECPMFloorID : settings.*text;
    }
};

const IdField kIdFields[] = {
    {"bannerSimpleAndroid", &AdSettings::bannerSimpleAndroid},
    {"bannerSimpleIOS", &AdSettings::bannerSimpleIOS},
    {"bannerSimpleAndroid02", &AdSettings::bannerSimpleAndroid02},
    {"bannerSimpleIOS02", &AdSettings::bannerSimpleIOS02},
    {"bannerRectAndroid", &AdSettings::bannerRectAndroid},
    {"bannerRectIOS", &AdSettings::bannerRectIOS},
    {"appOpenAndroid", &AdSettings::appOpenAndroid},
    {"appOpenIOS", &AdSettings::appOpenIOS},
    {"interstitialAndroid", &AdSettings::interstitialAndroid},
    {"interstitialIOS", &AdSettings::interstitialIOS},
    {"rewardedInterstitialAndroid", &AdSettings::rewardedInterstitialAndroid},
    {"rewardedInterstitialIOS", &AdSettings::rewardedInterstitialIOS},
    {"rewardedAndroid", &AdSettings::rewardedAndroid},
    {"rewardedIOS", &AdSettings::rewardedIOS},
    {"NativeAdanceID", nullptr, &AdSettings::NativeAdanceID},
    {"unityAppIDAndroid", nullptr, &AdSettings::unityAppIDAndroid},
    {"unityBannerIDAndroid", nullptr, &AdSettings::unityBannerIDAndroid},
    {"unityInterstitialIDAndroid", nullptr, &AdSettings::unityInterstitialIDAndroid},
    {"unityRewardVideoIDAndroid", nullptr, &AdSettings::unityRewardVideoIDAndroid},
    {"unityAppIDIOS", nullptr, &AdSettings::unityAppIDIOS},
    {"unityBannerIDIOS", nullptr, &AdSettings::unityBannerIDIOS},
    {"unityInterstitialIDIOS", nullptr, &AdSettings::unityInterstitialIDIOS},
    {"unityRewardVideoIDIOS", nullptr, &AdSettings::unityRewardVideoIDIOS},
};

bool IsComment(std::string_view key) {
    return !key.empty() && key.front() == '_';
}

// Reading one document: the first error wins and names its field path.
class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    bool Fail(std::string_view path, std::string_view what) {
        if (!error) {
            error = fmt::format("{}: {}: {}", source_, path, what);
        }
        return false;
    }

    bool Int(const json& value, std::string_view path, int& out) {
        if (!value.is_number_integer()) {
            return Fail(path, "expected a whole number");
        }
        out = value.get<int>();
        return true;
    }
    bool Bool(const json& value, std::string_view path, bool& out) {
        if (!value.is_boolean()) {
            return Fail(path, "expected true or false");
        }
        out = value.get<bool>();
        return true;
    }
    bool Text(const json& value, std::string_view path, std::string& out) {
        if (!value.is_string()) {
            return Fail(path, "expected a text");
        }
        out = value.get<std::string>();
        return true;
    }
    bool Sequences(const json& value, std::string_view path, std::vector<AdNetworkSequence>& out);
    bool Settings(const json& value, AdsContent& out);

    std::optional<std::string> error;

private:
    std::string_view source_;
};

bool Reader::Sequences(const json& value, std::string_view path,
                       std::vector<AdNetworkSequence>& out) {
    if (!value.is_array() || value.empty()) {
        return Fail(path, "expected a list of at least one sequence (the game asks for index 0)");
    }
    std::vector<AdNetworkSequence> sequences;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = fmt::format("{}[{}]", path, i);
        if (!value[i].is_array()) {
            return Fail(at, "expected a list of networks (\"ADMOB\", \"UNITY\")");
        }
        AdNetworkSequence sequence;
        for (const json& entry : value[i]) {
            const auto network =
                entry.is_string() ? ParseADNetWork(entry.get<std::string>()) : std::nullopt;
            if (!network) {
                return Fail(at, fmt::format("{} is not a network; expected \"ADMOB\" or \"UNITY\"",
                                            entry.dump()));
            }
            sequence.adNetworks.push_back(*network);
        }
        sequences.push_back(std::move(sequence));
    }
    out = std::move(sequences);
    return true;
}

bool Reader::Settings(const json& value, AdsContent& out) {
    if (!value.is_object()) {
        return Fail("settings", "expected an object of AdSettings fields");
    }
    for (const auto& [key, item] : value.items()) {
        const std::string path = "settings." + key;
        if (IsComment(key)) {
            continue;
        }
        if (std::ranges::any_of(kPositionFields, [&](const auto& f) { return f.name == key; })) {
            const auto position =
                item.is_string() ? ParseBannersPosition(item.get<std::string>()) : std::nullopt;
            if (!position) {
                return Fail(path,
                            "expected Bottom, Top, BottomLeft, BottomRight, TopLeft or "
                            "TopRight");
            }
            out.positions[key] = *position;
        } else if (std::ranges::any_of(kIdFields, [&](const auto& f) { return f.name == key; })) {
            if (!Text(item, path, out.ids[key])) {
                return false;
            }
        } else {
            return Fail(path, "not an AdSettings field");
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> ParseAdsContent(const json& document, std::string_view source,
                                           AdsContent& out) {
    Reader reader(source);
    if (!document.is_object()) {
        reader.Fail("(document)", "expected an object");
        return reader.error;
    }
    AdsContent content;
    for (const auto& [key, value] : document.items()) {
        if (IsComment(key)) {
            continue;
        }
        bool ok = true;
        if (key == "Day") {
            ok = reader.Int(value, key, content.Day);
        } else if (key == "Month") {
            ok = reader.Int(value, key, content.Month);
        } else if (key == "Year") {
            ok = reader.Int(value, key, content.Year);
        } else if (key == "isTestAds") {
            ok = reader.Bool(value, key, content.isTestAds);
        } else if (key == "MenuSceneName") {
            ok = reader.Text(value, key, content.MenuSceneName);
        } else if (key == "interstitialAdSequences") {
            ok = reader.Sequences(value, key, content.interstitialAdSequences);
        } else if (key == "rewardedAdSequences") {
            ok = reader.Sequences(value, key, content.rewardedAdSequences);
        } else if (key == "settings") {
            ok = reader.Settings(value, content);
        } else {
            ok = reader.Fail(key, "unknown field");
        }
        if (!ok) {
            return reader.error;
        }
    }
    out = std::move(content);
    return std::nullopt;
}

AdsContentLoad LoadAdsContent(const std::filesystem::path& file) {
    AdsContentLoad load;
    std::ifstream in(file);
    if (!in) {
        load.error = fmt::format("{}: cannot open", file.string());
        return load;
    }
    const json document = json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        load.error = fmt::format("{}: not valid json", file.string());
        return load;
    }
    load.error = ParseAdsContent(document, file.string(), load.content);
    return load;
}

std::vector<std::string_view> AdSettingsFieldNames() {
    std::vector<std::string_view> names;
    for (const auto& f : kPositionFields) {
        names.push_back(f.name);
    }
    for (const auto& f : kIdFields) {
        names.push_back(f.name);
    }
    return names;
}

void ApplyAdsContent(const AdsContent& content, AdManager& manager, AdSettings& settings) {
    manager.Day = content.Day;
    manager.Month = content.Month;
    manager.Year = content.Year;
    manager.isTestAds = content.isTestAds;
    manager.MenuSceneName = content.MenuSceneName;
    manager.interstitialAdSequences = content.interstitialAdSequences;
    manager.rewardedAdSequences = content.rewardedAdSequences;
    for (const auto& f : kPositionFields) {
        if (auto it = content.positions.find(f.name); it != content.positions.end()) {
            settings.*f.field = it->second;
        }
    }
    for (const auto& f : kIdFields) {
        if (auto it = content.ids.find(f.name); it != content.ids.end()) {
            f.In(settings) = it->second;
        }
    }
}

// ---- the scene ------------------------------------------------------------------------

namespace {

template <typename T>
T* Child(fo::Engine& engine, fo::GameObject& parent, const char* name) {
    return engine.CreateObject(name, &parent)->AddComponent<T>();
}

// The primary network's handler with its seven ad components as children, wired.
void BuildAdmobHandler(fo::Engine& engine, fo::GameObject& manager) {
    fo::GameObject* object = engine.CreateObject("AdmobHandler", &manager);
    auto* handler = object->AddComponent<AdmobHandler>();
    handler->bannerHighECPM = Child<AdmobBanner>(engine, *object, "Banner_HighECPM");
    handler->bannerHighECPM02 = Child<AdmobBanner>(engine, *object, "Banner_HighECPM02");
    handler->bannerRectHighECPM = Child<AdmobBanner>(engine, *object, "BannerRect_HighECPM");
    handler->appOpenHighECPM = Child<AdmobAppOpenAd>(engine, *object, "AppOpen_HighECPM");
    handler->interstitialHighECPM =
        Child<AdmobInterstitial>(engine, *object, "Interstitial_HighECPM");
    handler->rewardedInterstitialHighECPM =
        Child<AdmobRewardedInterstitial>(engine, *object, "RewardedInterstitial_HighECPM");
    handler->rewardedHighECPM = Child<AdmobRewarded>(engine, *object, "Rewarded_HighECPM");
}

// Full-screen, above everything, while a rewarded ad is fetched; its close button (shown
// after 7 s) lets the player give up waiting.
void BuildLoadingOverlay(fo::Engine& engine, fo::GameObject& parent, AdManager& manager) {
    fo::GameObject* overlay = engine.CreateObject("AdLoadingCanvas", &parent);
    overlay->AddComponent<fo::Canvas>()->sortingOrder = 100;
    fo::UiRect::Stretch(*overlay);
    fo::GameObject* panel = engine.CreateObject("Panel", overlay);
    panel->AddComponent<fo::Panel>();
    fo::UiRect::Stretch(*panel);
    fo::GameObject* label = engine.CreateObject("Label", panel);
    auto* text = label->AddComponent<fo::Text>("Loading ad...");
    text->fontSize = 48;
    text->alignment = fo::TextAnchor::MiddleCenter;
    fo::UiRect::Anchored(*label, fo::Anchor::Center, {0, 0}, {800, 120});
    fo::GameObject* close = engine.CreateObject("CloseButton", panel);
    close->AddComponent<fo::Panel>();
    fo::UiRect::Anchored(*close, fo::Anchor::TopRight, {-40, -40}, {120, 120});
    fo::Ref<fo::GameObject> overlayRef(overlay);
    close->AddComponent<fo::Button>()->onClick.AddListener([overlayRef] {
        if (fo::GameObject* o = overlayRef.Get()) {
            o->SetActive(false);
        }
    });
    manager.adLoadingCanvas = overlay;
    manager.closeButton = close;
}

void BuildNativeAdCanvas(fo::Engine& engine, fo::GameObject& parent, AdManager& manager) {
    fo::GameObject* canvas = engine.CreateObject("NativeAdCanvas", &parent);
    canvas->AddComponent<fo::Canvas>()->sortingOrder = 50;
    fo::UiRect::Stretch(*canvas);
    struct NativePanel {
        const char* name;
        glm::vec2 size;
        AdManager::NativeSize slot;
    };
    const NativePanel panels[] = {
        {"NativeAdvance_Small", {600, 150}, AdManager::NativeSize::Small},
        {"NativeAdvance_Med", {600, 400}, AdManager::NativeSize::Med},
        {"NativeAdvance_Large", {900, 700}, AdManager::NativeSize::Large},
    };
    for (const auto& entry : panels) {
        fo::GameObject* panel = engine.CreateObject(entry.name, canvas);
        panel->AddComponent<fo::Panel>();
        fo::UiRect::Anchored(*panel, fo::Anchor::Center, {0, 0}, entry.size);
        manager.NativeAd(entry.slot).panel = panel;
    }
    manager.NativeAdCanvas = canvas;
}

}  // namespace

void BuildStartupScene(fo::Engine& engine, const AdsContent& content) {
    // Everything the ads need hangs under the manager, which survives every scene load.
    fo::GameObject* root = engine.CreateObject("AdManager");
    auto* manager = root->AddComponent<AdManager>();
    BuildAdmobHandler(engine, *root);
    Child<UnityAdsHandler>(engine, *root, "UnityAdsHandler");
    auto* settings = Child<AdSettings>(engine, *root, "AdSettings");
    auto* consent = Child<ConsentController>(engine, *root, "ConsentController");
    BuildLoadingOverlay(engine, *root, *manager);
    BuildNativeAdCanvas(engine, *root, *manager);
    manager->settings = settings;
    manager->_consentController = consent;
    ApplyAdsContent(content, *manager, *settings);
}

void RegisterStartupScene(fo::Engine& engine) {
    engine.scenes().Add(kStartupSceneIndex, kStartupSceneName, [](fo::Engine& e) {
        const AdsContent* content = e.services().Get<AdsContent>();
        if (!content) {
            fo::Log::Warning(
                "no AdsContent provided: the start-up scene uses the built-in "
                "defaults of content/ads.json");
        }
        BuildStartupScene(e, content ? *content : AdsContent{});
    });
}
