/*
 * Passes the address to the shared opener, which checks and logs.
 */
#include "extras/LinkButton.h"

#include "extras/AddressOpener.h"

bool LinkButton::OpenLink(const std::string& url) {
    return OpenAddress(app_, url, "LinkButton");
}
