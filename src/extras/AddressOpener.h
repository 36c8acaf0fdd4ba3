#pragma once
// The one road from the store-facing extras to the device's address opener. Addresses come
// from content and scene fields; anything that is not a web page or an app-store address is
// refused here, with an error naming the caller, before the device is asked.

#include <string>
#include <string_view>

namespace fo {
class AppServices;
}

// Why `address` may not be opened, or "" when it may (http, https, market, itms-apps or
// itms-appss, printable ASCII, something after "://").
std::string AddressRefusal(std::string_view address);

// Opens `address` through `app`. False, with an error logged under `who`, when the address is
// refused, no application services were handed in, or the device could not open it.
bool OpenAddress(fo::AppServices* app, std::string_view address, std::string_view who);

// `text` encoded for use as a query value: unreserved characters stay, every other byte
// becomes %XX.
std::string PercentEncodeQueryValue(std::string_view text);

// The store's app-details page of `applicationId` on `storeSite`:
// "<site>/store/apps/details?id=<encoded id>". A trailing '/' of the site is dropped.
std::string StoreDetailsAddress(std::string_view storeSite, std::string_view applicationId);
