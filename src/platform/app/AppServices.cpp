/*
 * Holds the run's device settings and guards changes to some of them: a refused URL, quality level
 * or empty name list is logged and alters nothing. An address passes the URL check, then is
 * recorded, then goes to the launcher. Quality is one index into two separately set lists, names
 * and profiles.
 */
#include "platform/app/AppServices.h"

#include "platform/app/UrlCheck.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace fo {

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::Other:
            return "Other";
    }
    // Reached only by a value outside the enumerators; without it the function could end without
    // returning.
    return "Other";
}

AppServices::AppServices()
    : launcher_(RecordOnlyUrlLauncher()), qualityNames_{"Very Low", "Low",       "Medium",
                                                        "High",     "Very High", "Ultra"} {}

AppServices::UrlLauncher AppServices::RecordOnlyUrlLauncher() {
    return [](const std::string& url) {
        Log::Infof("OpenURL \"{}\": recorded; this run starts no programs", url);
        return true;
    };
}

bool AppServices::IsAllowedUrl(std::string_view url) {
    return !UrlRefusal(url).has_value();
}

bool AppServices::OpenURL(std::string_view url) {
    if (auto refusal = UrlRefusal(url)) {
        Log::Errorf("OpenURL refused \"{}\": {}", PrintableUrl(url), *refusal);
        return false;
    }
    std::string accepted(url);
    // Recorded before the launcher runs, so the list also holds addresses whose launch failed or
    // that had no launcher.
    openedUrls_.push_back(accepted);
    if (!launcher_) {
        Log::Errorf("OpenURL \"{}\": no launcher is set", accepted);
        return false;
    }
    return launcher_(accepted);
}

void AppServices::Quit() {
    quitRequested_ = true;
    Log::Info("Application.Quit");
}

void AppServices::SetIdentity(std::string productName, std::string applicationId) {
    productName_ = std::move(productName);
    applicationId_ = std::move(applicationId);
}

void AppServices::SetQualityNames(std::vector<std::string> names) {
    if (names.empty()) {
        Log::Error("SetQualityNames: an empty list; keeping the current quality levels");
        return;
    }
    qualityNames_ = std::move(names);
    // Keeps the index inside the names: at level 5, three new names give min(5, 2) = 2. The empty
    // list was turned away above, so this cannot reach -1.
    qualityLevel_ = std::min(qualityLevel_, static_cast<int>(qualityNames_.size()) - 1);
}

void AppServices::SetQualityLevel(int level) {
    if (level < 0 || level >= static_cast<int>(qualityNames_.size())) {
        Log::Errorf("SetQualityLevel({}) is outside 0..{}; keeping level {}", level,
                    static_cast<int>(qualityNames_.size()) - 1, qualityLevel_);
        return;
    }
    qualityLevel_ = level;
}

void AppServices::SetQualityProfiles(std::vector<GraphicsQuality> profiles) {
    qualityProfiles_ = std::move(profiles);
}

const GraphicsQuality& AppServices::CurrentQuality() const {
    // The level is checked against the names only, so profiles may be fewer: with two of them,
    // level 2 gets the defaults.
    if (qualityLevel_ >= 0 && qualityLevel_ < static_cast<int>(qualityProfiles_.size())) {
        return qualityProfiles_[static_cast<std::size_t>(qualityLevel_)];
    }
    return defaultQuality_;
}

}  // namespace fo
