#pragma once
// The screen areas the primary network's showing banners hold, offered to the UI as its
// screen reservations: the game's screens lay themselves out clear of them. Reads the SDK
// each time it is asked, so a banner that shows or hides moves the safe area at once.

#include "platform/ui/ScreenReservations.h"

#include <memory>

namespace fo {
class Engine;
}

class BannerReservations : public fo::ScreenReservations {
public:
    explicit BannerReservations(fo::Engine& engine) : engine_(engine) {}

    // Makes one and provides it to the engine's services; the owner keeps it alive.
    static std::unique_ptr<BannerReservations> Install(fo::Engine& engine);

    std::vector<fo::ReservedArea> Reserved(glm::vec2 screen) const override;

private:
    fo::Engine& engine_;
};
