/*
 * Answers the UI's question of which screen areas are taken by turning the SDK's showing banner
 * frames into labelled rectangles. Install registers the object with the engine's services, and
 * each Reserved call then looks the SDK up afresh, so no banner state is kept here.
 */
#include "ads/BannerReservations.h"

#include "platform/engine/Engine.h"
#include "platform/sdk/gma/GmaSdk.h"

#include <fmt/format.h>

namespace {

const char* PositionName(fo::gma::AdPosition position) {
    switch (position) {
        case fo::gma::AdPosition::kTop:
            return "top";
        case fo::gma::AdPosition::kBottom:
            return "bottom";
        case fo::gma::AdPosition::kTopLeft:
            return "top left";
        case fo::gma::AdPosition::kTopRight:
            return "top right";
        case fo::gma::AdPosition::kBottomLeft:
            return "bottom left";
        case fo::gma::AdPosition::kBottomRight:
            return "bottom right";
    }
    // Reached only by a value outside the cases above; the label stays printable.
    return "?";
}

}  // namespace

std::unique_ptr<BannerReservations> BannerReservations::Install(fo::Engine& engine) {
    auto reservations = std::make_unique<BannerReservations>(engine);
    // Registered under the interface type, so lookups must ask for fo::ScreenReservations, not for
    // this class.
    engine.services().Provide<fo::ScreenReservations>(reservations.get());
    return reservations;
}

std::vector<fo::ReservedArea> BannerReservations::Reserved(glm::vec2 screen) const {
    std::vector<fo::ReservedArea> areas;
    const fo::gma::GmaSdk* sdk = engine_.services().Get<fo::gma::GmaSdk>();
    // Without an SDK no area is reserved.
    if (!sdk) {
        return areas;
    }
    for (const fo::gma::BannerFrame& frame : sdk->ShowingBannerFrames(screen)) {
        // The label carries the banner's size and position, as in "banner 320x50 at bottom", while
        // the rectangle comes from the frame's own corner and extent.
        areas.push_back({fmt::format("banner {}x{} at {}", frame.size.Width(), frame.size.Height(),
                                     PositionName(frame.position)),
                         {frame.min, frame.extent}});
    }
    return areas;
}
