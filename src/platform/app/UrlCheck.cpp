/*
 * Decides whether an address may be opened and makes addresses fit for the log. The checks run
 * from the bytes to the scheme to what follows it, and the first failure gives the reason.
 */
#include "platform/app/UrlCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace fo {
namespace {

constexpr std::array<std::string_view, 5> kAllowedSchemes = {"http", "https", "market", "itms-apps",
                                                             "itms-appss"};

bool IsPrintableAscii(char c) {
    // Where char is signed, a byte such as 0xe9 would be negative; the cast makes it compare as
    // 233. Space (0x20) and DEL (0x7f) both fall outside.
    auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<std::string> UrlRefusal(std::string_view url) {
    if (url.empty()) {
        return "the address is empty";
    }
    auto bad = std::find_if_not(url.begin(), url.end(), IsPrintableAscii);
    if (bad != url.end()) {
        return fmt::format("byte 0x{:02x} at {} is a control character, a space or not ASCII",
                           static_cast<unsigned char>(*bad), bad - url.begin());
    }
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) {
        return "the address has no scheme";
    }
    std::string_view scheme = url.substr(0, colon);
    // The whole scheme must match, so "HTTP" passes and "httpx" does not.
    bool allowed = std::any_of(kAllowedSchemes.begin(), kAllowedSchemes.end(),
                               [&](std::string_view s) { return EqualsIgnoreCase(s, scheme); });
    if (!allowed) {
        return fmt::format("scheme \"{}\" is not http, https or an app store", scheme);
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.size() <= 2 || rest.substr(0, 2) != "//") {
        return fmt::format("expected an address after \"{}://\"", scheme);
    }
    return std::nullopt;
}

std::string PrintableUrl(std::string_view url) {
    std::string out;
    out.reserve(url.size());
    for (char c : url) {
        if (IsPrintableAscii(c) || c == ' ') {
            out += c;
        } else {
            // A newline comes out as \x0a, so the address cannot break the log line.
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        }
    }
    return out;
}

}  // namespace fo
