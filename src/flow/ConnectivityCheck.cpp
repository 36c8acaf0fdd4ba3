/*
 * Callers ask for reachability and open the panel themselves; the check does not show it. Showing
 * and closing are a pair that sets the engine's time scale to 0 and back to 1, whatever the scale
 * was before.
 */
#include "flow/ConnectivityCheck.h"

#include "platform/app/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

bool ConnectivityCheck::InternetConnectionAvailable() const {
    const auto* app = engine().services().Get<fo::AppServices>();
    if (!app) {
        fo::Log::Error("ConnectivityCheck: no app services; the internet counts as unreachable");
        return false;
    }
    return app->IsInternetReachable();
}

void ConnectivityCheck::ShowNoNetworkPanel() {
    engine().SetTimeScale(0.0);
    if (fo::GameObject* panel = noNetworkPanel.Get()) {
        panel->SetActive(true);
    } else {
        fo::Log::Error("ConnectivityCheck: no no-network panel is set");
    }
}

void ConnectivityCheck::CloseNoNetworkPanel() {
    engine().SetTimeScale(1.0);
    if (fo::GameObject* panel = noNetworkPanel.Get()) {
        panel->SetActive(false);
    }
    // Listeners run last, when time is running and the panel is hidden.
    onPanelClosed.Invoke();
}
