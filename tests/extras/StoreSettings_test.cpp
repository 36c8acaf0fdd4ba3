/*
 * Checks that a store settings document is either read completely or refused with an error that
 * names the field at fault. The tests start from one good document and spoil a single field, so
 * the error can only come from that change. Parsing reports through an optional error and fills an
 * output argument, while loading from disk returns the error and the settings together. The last
 * test covers the address built from the share site and the encoding of its identifier.
 */
#include "extras/StoreSettings.h"

#include "extras/AddressOpener.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

using nlohmann::json;

// The baseline is valid as it stands, including the _comment key, which is accepted although other
// unknown keys are not. It needs one promoted game, because the fault cases point at entry 0.
json GoodDocument() {
    return json::parse(R"({
        "_comment": "test",
        "storePage": "https://play.google.com/store/apps/details?id=a.b",
        "developerPage": "market://dev?id=1",
        "privacyPolicy": "https://example.com/privacy",
        "shareStoreSite": "https://play.google.com",
        "promotedGames": [{"picture": "P0", "address": "itms-apps://apps.apple.com/app/id1"}]
    })");
}

TEST(StoreSettings, TheShippedFileLoads) {
    // The path is worked out from this source file's location, two directories up and into
    // content, so the test needs the source tree at run time.
    StoreSettingsLoad load = LoadStoreSettings(std::filesystem::path(__FILE__).parent_path() /
                                               "../../content" / kStoreFile);
    ASSERT_FALSE(load.error) << *load.error;
    EXPECT_FALSE(load.settings.storePage.empty());
    EXPECT_FALSE(load.settings.promotedGames.empty());
    // An empty refusal means the address may be opened.
    EXPECT_EQ(AddressRefusal(StoreDetailsAddress(load.settings.shareStoreSite, "com.x")), "");
}

TEST(StoreSettings, AGoodDocumentIsReadFieldByField) {
    StoreSettings out;
    ASSERT_EQ(ParseStoreSettings(GoodDocument(), "store.json", out), std::nullopt);
    EXPECT_EQ(out.developerPage, "market://dev?id=1");
    ASSERT_EQ(out.promotedGames.size(), 1u);
    EXPECT_EQ(out.promotedGames[0].picture, "P0");
}

// The error is matched as a substring, so a case may leave out the leading file name.
struct Fault {
    const char* pointer;  // JSON pointer of the field to change
    json value;
    const char* error;
};

class StoreSettingsFault : public ::testing::TestWithParam<Fault> {};

TEST_P(StoreSettingsFault, NamesTheFieldAndKeepsNothing) {
    json document = GoodDocument();
    // Indexing with a JSON pointer overwrites an existing value but creates a missing one, which
    // is how /storPage adds an unknown field.
    document[json::json_pointer(GetParam().pointer)] = GetParam().value;
    StoreSettings out;
    // A sentinel: storePage is valid in all cases but its own, so a parser that wrote fields as it
    // went would replace this text before failing elsewhere.
    out.storePage = "untouched";
    auto error = ParseStoreSettings(document, "store.json", out);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(GetParam().error), std::string::npos) << *error;
    EXPECT_EQ(out.storePage, "untouched");
}

// The share site must be scheme and host alone, because the details path is appended to it. A
// market address is fine for developerPage but refused here.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoreSettingsFault,
    ::testing::Values(
        Fault{"/privacyPolicy", "file:///etc/passwd",
              "store.json: privacyPolicy: not an address the game may open"},
        Fault{"/storePage", "javascript:alert(1)", "store.json: storePage: not an address"},
        Fault{"/developerPage", 7, "store.json: developerPage: expected a text"},
        Fault{"/promotedGames/0/address", "--help",
              "store.json: promotedGames[0].address: not an address"},
        Fault{"/promotedGames/0/picture", "", "promotedGames[0].picture: expected a picture"},
        Fault{"/shareStoreSite", "https://play.google.com/store",
              "shareStoreSite: expected the store site only"},
        Fault{"/shareStoreSite", "market://play.google.com",
              "shareStoreSite: expected an http or https site"},
        Fault{"/shareStoreSite", "https://play.google.com?x=1",
              "shareStoreSite: expected the store site only"},
        Fault{"/storPage", "https://x.y", "store.json: storPage: unknown field"}));

TEST(StoreSettings, AMissingFieldOrFileIsNamed) {
    json document = GoodDocument();
    document.erase("privacyPolicy");
    StoreSettings out;
    auto error = ParseStoreSettings(document, "store.json", out);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("privacyPolicy: missing field"), std::string::npos);
    // A file that cannot be found comes back as an error in the result.
    EXPECT_TRUE(LoadStoreSettings("/no/such/store.json").error);
}

TEST(StoreDetailsAddress, AddsTheDetailsPathAndEncodesTheIdentifier) {
    // Trailing slashes of the site are dropped, and letters, dot, underscore, hyphen and tilde
    // stay unencoded.
    EXPECT_EQ(StoreDetailsAddress("https://play.google.com//", "com.a_b-c~d"),
              "https://play.google.com/store/apps/details?id=com.a_b-c~d");
    // A space becomes %20 and a real plus %2B, so the two cannot be confused.
    EXPECT_EQ(PercentEncodeQueryValue("a b+c&d=e?f#g%"), "a%20b%2Bc%26d%3De%3Ff%23g%25");
    // Byte values below 16 keep their leading zero.
    EXPECT_EQ(PercentEncodeQueryValue("\n"), "%0A");
}

}  // namespace
