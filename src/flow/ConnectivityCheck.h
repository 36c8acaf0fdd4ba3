#pragma once
// Whether the internet can be reached, and the no-network panel the link and watch-video
// controls show when it cannot. The panel stops game time while it is up; closing it starts
// time again and tells whoever listens (the short-of-funds panel closes with it).

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <string>

class ConnectivityCheck : public fo::Component {
public:
    fo::Ref<fo::GameObject> noNetworkPanel;
    fo::Event<> onPanelClosed;

    // Reachable by carrier data or local network, as the device reports it.
    bool InternetConnectionAvailable() const;
    void ShowNoNetworkPanel();
    void CloseNoNetworkPanel();

    std::string TypeName() const override { return "ConnectivityCheck"; }
};
