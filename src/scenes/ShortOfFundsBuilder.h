#pragma once
// The short-of-funds panel of the menu and of a level, built under a canvas as
// "UnSufficientPanel" (hidden) with its picture, status line, watch-video offers and close
// control, and wired to the connection check and the ad layer of the running game. The
// no-network panel's close control closes it too.

class ConnectivityCheck;
class ShortOfFundsPanel;
class Wallet;
struct RewardedGrants;

namespace fo {
class Engine;
class GameObject;
}  // namespace fo

ShortOfFundsPanel* BuildShortOfFundsPanel(fo::Engine& engine, fo::GameObject& canvas,
                                          Wallet& wallet, const RewardedGrants& grants,
                                          ConnectivityCheck* connectivity);
