#pragma once
// The ad manager over both handlers and the primary network's components, as the start-up
// scene arranges them, on the sandbox of AdmobFixture.h. Consent gathering is held back (its
// answer never comes) and consent is stored only after the first frame, so neither network
// nor the start-up timeline starts by itself: each case drives the handler or the manager.

#include "AdmobFixture.h"
#include "ads/AdManager.h"
#include "ads/ConsentController.h"
#include "ads/UnityAdsHandler.h"
#include "platform/sdk/consent/ConsentInfo.h"

namespace admob_test {

class AdManagerTreeTest : public AdmobTest {
protected:
    AdManager* manager = nullptr;
    UnityAdsHandler* unity = nullptr;

    void BuildTree(bool testAds) override {
        root = engine.CreateObject("AdManager");
        root->SetActive(false);  // everything is wired before anything wakes
        manager = root->AddComponent<AdManager>();
        handler = Child<AdmobHandler>(root, "AdmobHandler");
        unity = Child<UnityAdsHandler>(root, "UnityAdsHandler");
        auto* consent = Child<ConsentController>(root, "Consent");
        BuildComponents();
        manager->isTestAds = testAds;
        manager->settings = settings;
        manager->consentController = consent;
        manager->MenuSceneName = "Menu";
        manager->Day = 1;
        manager->Month = 1;
        manager->Year = 2000;  // long past on the fixture's local clock
        manager->interstitialAdSequences = {{{AdNetwork::ADMOB, AdNetwork::UNITY}}};
        manager->rewardedAdSequences = {{{AdNetwork::ADMOB, AdNetwork::UNITY}}};
        root->SetActive(true);
        Frames(1);  // first frame: the manager sets the SDK options
        // Consent arrives after the first frame, so nothing starts by itself, but every
        // call a case makes may reach the networks.
        store.SetInt(fo::ump::kConsentStatusKey,
                     static_cast<int>(fo::ump::ConsentStatus::Obtained));
    }
};

}  // namespace admob_test
