#pragma once
// Which addresses the game may hand to the desktop: web pages and the app stores only.
// Anything else (file:, javascript:, option-looking text, hidden control characters)
// could make the launcher do something the player never asked for.

#include <optional>
#include <string>
#include <string_view>

namespace fo {

// Why the address is refused, or nullopt when it may be opened. Accepted: scheme (any case)
// http, https, market, itms-apps or itms-appss, then "://" and at least one more character;
// only printable ASCII without spaces (other characters must be percent-encoded).
std::optional<std::string> UrlRefusal(std::string_view url);

// The address with unprintable bytes shown as \xNN, safe to put in a log line.
std::string PrintableUrl(std::string_view url);

}  // namespace fo
