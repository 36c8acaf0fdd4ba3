/*
 * Runs a table of addresses through UrlRefusal, which gives no value for an allowed address and a
 * reason for a refused one. Each UrlCase pairs an address with the expected verdict, so a new rule
 * needs only new rows. PrintableUrl is tested separately and also keeps the failure messages of
 * the table readable.
 */
#include "platform/app/UrlCheck.h"

#include <gtest/gtest.h>

namespace fo {
namespace {

struct UrlCase {
    // A std::string rather than a C string, because one case carries a zero byte in its middle.
    std::string url;
    bool allowed;
};

class UrlCheckTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlCheckTest, OnlyWebAndStoreAddressesPass) {
    const UrlCase& c = GetParam();
    std::optional<std::string> refusal = UrlRefusal(c.url);
    EXPECT_EQ(!refusal.has_value(), c.allowed)
        << "\"" << PrintableUrl(c.url) << "\": " << refusal.value_or("allowed");
    // A refusal without a reason would leave the caller nothing to log.
    if (refusal) {
        EXPECT_FALSE(refusal->empty());
    }
}

// The rows come in near pairs that mark the edges of the rule. "%0A" passes because it is plain
// text, while a raw newline is refused; "https" passes in capitals, while "httpsx" fails. The
// length 25 counts 19 characters of address, the zero byte and 5 more, since without it the string
// would end at the zero and look allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlCheckTest,
    ::testing::Values(
        // The addresses the game opens.
        UrlCase{"https://play.google.com/store/apps/details?id=com.fieldops.game", true},
        UrlCase{"http://example.com/privacy", true},
        UrlCase{"market://details?id=com.fieldops.game", true},
        UrlCase{"itms-apps://itunes.apple.com/app/id123456", true},
        UrlCase{"itms-appss://apps.apple.com/app/id123456", true},
        UrlCase{"HTTPS://EXAMPLE.COM", true}, UrlCase{"Market://details?id=x", true},
        UrlCase{"https://example.com/a%20b?q=%0A", true},
        // Empty, or not a web / store scheme.
        UrlCase{"", false}, UrlCase{"file:///etc/passwd", false},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"ftp://example.com", false},
        UrlCase{"mailto:dev@example.com", false}, UrlCase{"httpsx://example.com", false},
        UrlCase{"itms://apps.apple.com", false}, UrlCase{"example.com", false},
        UrlCase{"//example.com", false},
        // Looks like an option to the launcher.
        UrlCase{"--help", false}, UrlCase{"-https://example.com", false},
        // No address after the scheme.
        UrlCase{"https:", false}, UrlCase{"https://", false}, UrlCase{"https:example.com", false},
        // Whitespace, control characters, raw non-ASCII.
        UrlCase{" https://example.com", false}, UrlCase{"https://exa mple.com", false},
        UrlCase{"https://example.com\n", false}, UrlCase{"https://example.com\t", false},
        UrlCase{"\x01https://example.com", false}, UrlCase{"https://example.com\x7f", false},
        UrlCase{std::string("https://example.com\0.evil", 25), false},
        UrlCase{"https://\xe4\xbe\x8b.jp", false}));

TEST(PrintableUrlTest, ShowsUnprintableBytesAsHex) {
    EXPECT_EQ(PrintableUrl("https://x\ny\x01"), "https://x\\x0ay\\x01");
    // A space is printable and stays as it is, although UrlRefusal turns down an address that
    // contains one.
    EXPECT_EQ(PrintableUrl("https://a b"), "https://a b");
}

}  // namespace
}  // namespace fo
