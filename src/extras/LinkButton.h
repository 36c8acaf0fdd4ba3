#pragma once
// A control that opens an address given to it: wire its button to OpenLink with the address
// (or set `address` and wire OpenAddressOfThisLink). No connectivity test: the device's
// browser or store app tells the player when it cannot reach the page.

#include "platform/engine/Component.h"

#include <string>

namespace fo {
class AppServices;
}

class LinkButton : public fo::Component {
public:
    std::string address;  // the address OpenAddressOfThisLink opens

    void SetAppServices(fo::AppServices* app) { app_ = app; }

    // False, with an error logged, when the address is refused or could not be opened.
    bool OpenLink(const std::string& url);
    bool OpenAddressOfThisLink() { return OpenLink(address); }

    std::string TypeName() const override { return "LinkButton"; }

private:
    fo::AppServices* app_ = nullptr;
};
