#pragma once
// The level's shop parts: the short-of-funds panel (opened by the heal control when no box is
// left, with its own connection check and no-network panel), the grenade counter on the
// grenade control, the ammunition label, and the refresh of the heal and grenade counts after
// a rewarded video pays.

class Wallet;
struct GameplayHud;

namespace fo {
class Engine;
}

void BuildShopHud(fo::Engine& engine, const GameplayHud& hud, Wallet& wallet);
