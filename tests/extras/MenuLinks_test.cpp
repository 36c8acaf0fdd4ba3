/*
 * Checks the menu's outgoing links, the share button and the standalone link button, all without
 * leaving the process. A menu control first asks whether the network is there; if not, it shows
 * the no-network panel, otherwise the address is vetted and passed to the application services,
 * whose launcher records it in launched. Sharing takes the same network check but ends in the
 * share sheet's history. Link buttons have no network hooks and take their services through
 * SetAppServices.
 */
#include "extras/MenuLinks.h"

#include "ExtrasFixture.h"
#include "extras/AddressOpener.h"
#include "extras/LinkButton.h"
#include "platform/sdk/share/ShareSheet.h"

namespace extras::test {
namespace {

// One distinct address per control, so opening the wrong page shows up. shareStoreSite is just the
// site's root; the details path and identifier are added when sharing.
StoreSettings Addresses() {
    StoreSettings s;
    s.storePage = "https://play.google.com/store/apps/details?id=com.test.game";
    s.developerPage = "market://dev?id=42";
    s.privacyPolicy = "https://example.com/privacy";
    s.shareStoreSite = "https://play.google.com/";
    return s;
}

class MenuLinksTest : public ExtrasTest {
protected:
    // The hooks capture the fixture, so a test can change online after building the links and the
    // next click sees it. The first hook answers whether there is a network, the second stands for
    // showing the panel.
    MenuLinks Links() {
        return MenuLinks(&app, &sheet, Addresses(),
                         {[this] { return online; }, [this] { ++noNetworkPanels; }});
    }

    fo::share::ShareSheet sheet;
    bool online = true;
    int noNetworkPanels = 0;
};

struct LinkCase {
    const char* name;
    // A pointer to member lets the same two test bodies press every control.
    void (MenuLinks::*control)();
    const char* address;
};

class MenuLink : public MenuLinksTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(MenuLink, OpensItsPageOnline) {
    MenuLinks links = Links();
    (links.*GetParam().control)();
    EXPECT_EQ(launched, std::vector<std::string>{GetParam().address});
    EXPECT_EQ(noNetworkPanels, 0);
}

TEST_P(MenuLink, OfflineShowsTheNoNetworkPanelAndOpensNothing) {
    online = false;
    MenuLinks links = Links();
    (links.*GetParam().control)();
    EXPECT_TRUE(launched.empty());
    // Two records are checked: launched holds what reached the opener, OpenedUrls what the
    // services were asked to open. Both must stay empty.
    EXPECT_TRUE(app.OpenedUrls().empty());
    EXPECT_EQ(noNetworkPanels, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, MenuLink,
    ::testing::Values(LinkCase{"MoreGames", &MenuLinks::MoreGames, "market://dev?id=42"},
                      LinkCase{"RateUs", &MenuLinks::RateUs,
                               "https://play.google.com/store/apps/details?id=com.test.game"},
                      LinkCase{"PrivacyButton", &MenuLinks::PrivacyButton,
                               "https://example.com/privacy"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuLinksTest, ShareHandsTheTitleAndTheStoreDetailsPageToTheSheet) {
    // The shared address is built from this identity and shareStoreSite, not taken from storePage.
    app.SetIdentity("Field Ops", "com.test.game");
    Links().ShareButtonClick();
    ASSERT_EQ(sheet.History().size(), 1u);
    EXPECT_EQ(sheet.History()[0].title, "Field Ops");
    EXPECT_EQ(sheet.History()[0].text,
              "https://play.google.com/store/apps/details?id=com.test.game");
    EXPECT_TRUE(launched.empty()) << "sharing opens nothing itself";
}

TEST_F(MenuLinksTest, TheIdentifierIsEncodedAsAQueryValue) {
    // Reserved characters must be escaped or they would change the address: a bare & would begin
    // another parameter and a bare # would cut off the rest. The space becomes %20, & %26, = %3D,
    // # %23 and / %2F; é becomes its two UTF-8 bytes, %C3%A9, while dots stay.
    app.SetIdentity("Field Ops", "com.test game&x=1#frag/é");
    Links().ShareButtonClick();
    ASSERT_EQ(sheet.History().size(), 1u);
    EXPECT_EQ(
        sheet.History()[0].text,
        "https://play.google.com/store/apps/details?id=com.test%20game%26x%3D1%23frag%2F%C3%A9");
}

TEST_F(MenuLinksTest, ShareOfflineShowsTheNoNetworkPanelAndSharesNothing) {
    online = false;
    Links().ShareButtonClick();
    EXPECT_TRUE(sheet.History().empty());
    EXPECT_EQ(noNetworkPanels, 1);
}

TEST_F(MenuLinksTest, WithoutAnIdentifierNothingIsShared) {
    // With an empty identifier the address would end at "id=" and name no game, so sharing stops
    // with an error.
    app.SetIdentity("Field Ops", "");
    Links().ShareButtonClick();
    EXPECT_TRUE(sheet.History().empty());
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no identifier"));
}

TEST_F(MenuLinksTest, WithoutHooksTheDevicesReachabilityDecides) {
    // Empty hooks fall back separately: reachability comes from the services, while the panel has
    // no substitute, so its absence is logged and the click still opens nothing.
    MenuLinks links(&app, &sheet, Addresses(), {});
    app.SetInternetReachable(false);
    links.RateUs();
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no no-network panel"));
    app.SetInternetReachable(true);
    links.RateUs();
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(MenuLinksTest, ASettingThatIsNotAWebOrStoreAddressIsRefused) {
    StoreSettings bad = Addresses();
    bad.privacyPolicy = "javascript:alert(1)";
    // The hook reports a network, so the empty lists below can come only from the address being
    // refused.
    MenuLinks links(&app, &sheet, bad, {[] { return true; }, [] {}});
    links.PrivacyButton();
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(app.OpenedUrls().empty()) << "refused before the device is asked";
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "PrivacyButton: refused to open"));
}

struct AddressCase {
    const char* address;
    bool opens;
};

class LinkButtonAddress : public ExtrasTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(LinkButtonAddress, OpensOnlyWebAndStoreAddresses) {
    auto* link = engine.CreateObject("Link")->AddComponent<LinkButton>();
    link->SetAppServices(&app);
    // The return value must agree with what was launched: true goes with one opened address, false
    // with none and a logged error.
    EXPECT_EQ(link->OpenLink(GetParam().address), GetParam().opens);
    EXPECT_EQ(launched.size(), GetParam().opens ? 1u : 0u);
    if (!GetParam().opens) {
        EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "LinkButton: refused to open"));
        EXPECT_TRUE(app.OpenedUrls().empty());
    }
}

// The accepted cases cover the web and store schemes. The refused ones fail in different ways: a
// scheme not on the list, no scheme at all, a space after a valid scheme, and an empty string.
INSTANTIATE_TEST_SUITE_P(Addresses, LinkButtonAddress,
                         ::testing::Values(AddressCase{"https://example.com/a?b=c", true},
                                           AddressCase{"http://example.com", true},
                                           AddressCase{"market://details?id=com.x", true},
                                           AddressCase{"itms-apps://apps.apple.com/app/1", true},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"--help", false},
                                           AddressCase{"https://a b", false},
                                           AddressCase{"", false}));

TEST_F(ExtrasTest, LinkButtonOpensItsOwnAddressAndNeedsTheDevice) {
    auto* link = engine.CreateObject("Link")->AddComponent<LinkButton>();
    link->address = "https://example.com/news";
    // Tried before the services are set: the call returns false and logs instead of failing hard,
    // and the same button works once they are given.
    EXPECT_FALSE(link->OpenAddressOfThisLink());
    EXPECT_TRUE(log.Contains(fo::LogLevel::Error, "no application services"));
    link->SetAppServices(&app);
    EXPECT_TRUE(link->OpenAddressOfThisLink());
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/news"});
}

}  // namespace
}  // namespace extras::test
