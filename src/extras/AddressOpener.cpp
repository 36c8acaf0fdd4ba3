/*
 * OpenAddress puts an address through the refusal check, then the service check, then the device,
 * and stops with one logged error at the first that fails. The two text helpers build store
 * addresses, which callers still have to pass through the check.
 */
#include "extras/AddressOpener.h"

#include "platform/app/AppServices.h"
#include "platform/app/UrlCheck.h"
#include "platform/engine/Log.h"

#include <fmt/format.h>

std::string AddressRefusal(std::string_view address) {
    if (auto refusal = fo::UrlRefusal(address)) {
        return *refusal;
    }
    return {};
}

bool OpenAddress(fo::AppServices* app, std::string_view address, std::string_view who) {
    if (std::string refusal = AddressRefusal(address); !refusal.empty()) {
        // A refused address may hold unprintable characters, so it is made printable for the log;
        // the later messages can show it as it is.
        fo::Log::Errorf("{}: refused to open \"{}\": {}", who, fo::PrintableUrl(address), refusal);
        return false;
    }
    if (!app) {
        fo::Log::Errorf("{}: cannot open \"{}\": no application services were handed in", who,
                        address);
        return false;
    }
    if (!app->OpenURL(address)) {
        fo::Log::Errorf("{}: the device did not open \"{}\"", who, address);
        return false;
    }
    return true;
}

std::string PercentEncodeQueryValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // char may be signed; as unsigned bytes, the UTF-8 pair C3 A9 becomes %C3%A9. A space
        // becomes %20, not a plus sign.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += fmt::format("%{:02X}", byte);
        }
    }
    return out;
}

std::string StoreDetailsAddress(std::string_view storeSite, std::string_view applicationId) {
    // Every trailing slash goes, so "site//" and "site" give the same address.
    while (!storeSite.empty() && storeSite.back() == '/') {
        storeSite.remove_suffix(1);
    }
    return fmt::format("{}/store/apps/details?id={}", storeSite,
                       PercentEncodeQueryValue(applicationId));
}
