#pragma once
// The start-up scene's loading screen: its own canvas with the loading panel shown from the
// first frame. Its loader fills slowly and asks for an interstitial every cycle, but never
// lets its scene in: the ad manager's start-up timeline moves on to the menu. Its ad calls
// wait until the consent answer allows ad requests.

namespace fo {
class Engine;
}

// Rates and waits from the MenuContent service, else (logged) the shipped defaults.
void BuildStartupLoadingScreen(fo::Engine& engine);
