/*
 * Draws the sandboxed ad and consent screens afresh on each Draw and remembers where their
 * clickable parts landed. Draw empties targets_ and the drawing methods refill it from back to
 * front; Click then searches it from the end, so the part drawn last wins. Clicks are therefore
 * matched against the most recent Draw. Ad and consent state stays in the SdkSandbox, while the
 * overlay itself keeps only the consent form's open page and its two purpose switches. Coordinates
 * are pixels with y pointing up, so a larger y is higher on the screen.
 */
#include "frontend/AdOverlay.h"

#include "platform/sdk/SdkSandbox.h"
#include "platform/sdk/gma/BannerFrame.h"
#include "platform/sdk/gma/BannerView.h"
#include "platform/sdk/gma/GmaContext.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace fo::frontend {
namespace {

// The position comes from the gma package's own FrameOf, so the drawn banner and its click area
// share the package's geometry.
Rect2D BannerRect(const gma::detail::BannerState& banner, glm::ivec2 screen) {
    const gma::BannerFrame frame = gma::FrameOf(banner.size, banner.position, glm::vec2(screen));
    return {frame.min, frame.extent};
}

// Goes by the format's name, so every format whose name contains "rewarded" in lower case gets the
// rewarded look.
bool Rewarded(sandbox::AdFormat format) {
    const std::string name = sandbox::ToString(format);
    return name.find("rewarded") != std::string::npos;
}

}  // namespace

// The order sets what covers what: banners lowest, then the full-screen ad, then the consent form.
// Targets are added in the same order, so changing it changes which screen takes a click.
void AdOverlay::Draw(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk) {
    targets_.clear();
    ui.BeginOverlay(screen);
    DrawBanners(ui, screen, sdk);
    if (sdk.Core().Showing()) {
        DrawFullScreen(ui, screen, sdk);
    }
    if (sdk.Consent().IsFormShowing()) {
        DrawConsent(ui, screen, sdk);
    } else {
        // While no form is up its page and switches go back to their defaults, so the next form
        // opens on the first page with both purposes on.
        managing_ = false;
        purposes_[0] = purposes_[1] = true;
    }
}

void AdOverlay::DrawBanners(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk) {
    for (const auto& weak : sdk.Gma().Context()->banners) {
        // The context holds banners weakly: a destroyed one fails to lock and is skipped, and a
        // live one is held by the lock while it is drawn.
        auto banner = weak.lock();
        if (!banner || !banner->IsShowing()) {
            continue;
        }
        const Rect2D r = BannerRect(*banner, screen);
        ui.FillRect(r, Color::Rgba8(250, 250, 252));
        ui.FillRect({r.min, {r.size.x, 2}}, Color::Rgba8(66, 133, 244));
        ui.FillRect({{r.min.x + 4, r.max().y - 18}, {26, 14}}, Color::Rgba8(250, 190, 40));
        ui.DrawLabel("Ad", 11.0f, {{r.min.x + 4, r.max().y - 18}, {26, 14}},
                     TextAnchor::MiddleCenter, Color::Black());
        // Text takes 30 percent of the banner's height within limits: a 50 pixel banner gets 15, a
        // 90 pixel one would get 27 and is held at 24.
        const float text = std::clamp(r.size.y * 0.3f, 11.0f, 24.0f);
        ui.DrawLabel(fmt::format("Test Ad  {}x{}", banner->size.Width(), banner->size.Height()),
                     text, r, TextAnchor::MiddleCenter, Color::Rgba8(40, 44, 52));
        targets_.push_back({r, Target::Action::Swallow});
    }
}

// Needs an ad to be showing, since the pointer from Showing() is dereferenced at once; Draw checks
// this first.
void AdOverlay::DrawFullScreen(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk) {
    const sandbox::ShowingAd& ad = *sdk.Core().Showing();
    // Held at 0 in case the clock reads earlier than the ad's start.
    const double shown = std::max(0.0, sdk.Core().Now() - ad.shownAt);
    const Rect2D all{{0, 0}, glm::vec2(screen)};
    ui.FillRect(all, Color::Rgba8(18, 22, 30));
    // Added before the close control so that it lies beneath it: until that control appears, this
    // target takes every click on the screen, banners included.
    targets_.push_back({all, Target::Action::Swallow});
    // Sizes are written for a screen 720 pixels high and scaled by its height: at 1080 the factor
    // is 1.5, so a 56 pixel label becomes 84.
    const float s = screen.y / 720.0f;
    const bool rewarded = Rewarded(ad.format);
    const Rect2D card{{screen.x * 0.18f, screen.y * 0.22f}, {screen.x * 0.64f, screen.y * 0.56f}};
    // A rewarded ad looks its own: the player chose to watch it for something.
    ui.FillRect(card, rewarded ? Color::Rgba8(38, 128, 82) : Color::Rgba8(44, 92, 170));
    ui.FillRect({card.min, {card.size.x, card.size.y * 0.3f}},
                rewarded ? Color::Rgba8(24, 88, 56) : Color::Rgba8(30, 64, 124));
    if (rewarded) {
        const Rect2D bar{{card.min.x, card.max().y}, {card.size.x, 10 * s}};
        // The filled share of the bar: a third of the countdown fills a third of it, and it stays
        // full once the countdown is over.
        const float watched =
            static_cast<float>(std::clamp(shown / sandbox::kCloseControlAfterSeconds, 0.0, 1.0));
        ui.FillRect(bar, Color::Rgba8(255, 255, 255, 50));
        ui.FillRect({bar.min, {bar.size.x * watched, bar.size.y}}, Color::Rgba8(255, 200, 40));
        ui.DrawLabel("Rewarded video", 26 * s,
                     {{card.min.x, card.max().y + 16 * s}, {card.size.x, 40 * s}},
                     TextAnchor::MiddleLeft, Color::Rgba8(255, 210, 90));
    }
    ui.DrawLabel(rewarded ? "Watch to earn your reward" : "Test Ad", (rewarded ? 40 : 56) * s,
                 {card.min + glm::vec2(0, card.size.y * 0.45f), {card.size.x, card.size.y * 0.4f}},
                 TextAnchor::MiddleCenter, Color::White());
    ui.DrawLabel(fmt::format("{} {}", sandbox::ToString(ad.network), sandbox::ToString(ad.format)),
                 24 * s, {card.min, {card.size.x, card.size.y * 0.3f}}, TextAnchor::MiddleCenter,
                 Color::Rgba8(200, 215, 240));
    const double left = sandbox::kCloseControlAfterSeconds - shown;
    // Top right corner: 96 units in from the right and top with a side of 72 leaves a margin of 24
    // on both.
    const Rect2D corner{{screen.x - 96 * s, screen.y - 96 * s}, {72 * s, 72 * s}};
    // Whether the ad can be closed is the sandbox's decision; the local countdown only supplies
    // the number on screen.
    if (!sdk.CloseControlShowing()) {
        ui.FillRect(corner, Color::Rgba8(0, 0, 0, 140));
        // Rounds up, so 2.1 seconds left reads 3 and the last second reads 1 rather than 0.
        ui.DrawLabel(fmt::format("{}", static_cast<int>(std::ceil(left))), 32 * s, corner,
                     TextAnchor::MiddleCenter, Color::White());
        if (rewarded) {
            ui.DrawLabel("Reward in a moment", 22 * s,
                         {{0, card.min.y - 60 * s}, {float(screen.x), 40 * s}},
                         TextAnchor::MiddleCenter, Color::Rgba8(255, 210, 90));
        }
    } else {
        Button(ui, corner, "X", Color::Rgba8(230, 60, 60), Target::Action::CloseAd);
        // Only a label tied to the close control's state; nothing is granted by drawing it.
        if (rewarded) {
            ui.DrawLabel("Reward granted", 22 * s,
                         {{0, card.min.y - 60 * s}, {float(screen.x), 40 * s}},
                         TextAnchor::MiddleCenter, Color::Rgba8(120, 230, 120));
        }
    }
}

void AdOverlay::DrawConsent(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk) {
    const Rect2D all{{0, 0}, glm::vec2(screen)};
    ui.FillRect(all, Color::Rgba8(0, 0, 0, 150));
    // Covers the whole screen, so a click beside the card does not reach an ad or the game behind
    // the form.
    targets_.push_back({all, Target::Action::Swallow});
    const float s = screen.y / 720.0f;
    const glm::vec2 size(680 * s, 420 * s);
    const Rect2D card{glm::vec2(screen) * 0.5f - size * 0.5f, size};
    ui.FillRect(card, Color::Rgba8(250, 250, 252));
    // Managing options is offered where the region's rules give the player a say per purpose.
    const bool manageable = sdk.Consent().GetPrivacyOptionsRequirementStatus() ==
                            ump::PrivacyOptionsRequirementStatus::Required;
    // Both conditions are needed: if the region's status stops being Required, the form falls back
    // to the first page even with managing_ still set.
    if (managing_ && manageable) {
        DrawManageOptions(ui, card, s);
        return;
    }
    ui.DrawLabel("Field Ops asks for your consent", 30 * s,
                 {card.min + glm::vec2(32 * s, size.y - 90 * s), {size.x - 64 * s, 60 * s}},
                 TextAnchor::MiddleLeft, Color::Rgba8(30, 34, 40));
    ui.DrawLabel(
        "We and our partners use data to show ads that fit you and to measure them. "
        "You can change your choice later under Privacy options in the settings.",
        20 * s, {card.min + glm::vec2(32 * s, 130 * s), {size.x - 64 * s, 170 * s}},
        TextAnchor::UpperLeft, Color::Rgba8(70, 76, 86));
    const float gap = 16 * s;
    // Three buttons share the card's width less two margins of 32 and two gaps of 16: at scale 1
    // that is (680 - 64 - 32) / 3, about 195 each. With two buttons each is 260 wide, and they
    // stand at opposite edges.
    const float width = manageable ? (size.x - 64 * s - 2 * gap) / 3 : 260 * s;
    const glm::vec2 buttonSize(width, 64 * s);
    const float y = card.min.y + 32 * s;
    Button(ui, {{card.min.x + 32 * s, y}, buttonSize}, "Decline", Color::Rgba8(210, 214, 222),
           Target::Action::Decline);
    if (manageable) {
        Button(ui, {{card.min.x + 32 * s + width + gap, y}, buttonSize}, "Manage options",
               Color::Rgba8(226, 230, 238), Target::Action::Manage);
    }
    Button(ui, {{card.max().x - 32 * s - width, y}, buttonSize}, "Accept",
           Color::Rgba8(66, 133, 244), Target::Action::Accept);
}

void AdOverlay::DrawManageOptions(UiRenderer& ui, const Rect2D& card, float s) {
    const glm::vec2 size = card.size;
    ui.DrawLabel("Manage your options", 30 * s,
                 {card.min + glm::vec2(32 * s, size.y - 90 * s), {size.x - 64 * s, 60 * s}},
                 TextAnchor::MiddleLeft, Color::Rgba8(30, 34, 40));
    const char* names[2] = {"Personalised ads", "Measure ad performance"};
    for (int i = 0; i < 2; ++i) {
        // Rows are measured down from the card's top: at scale 1 their lower edges lie 150 and 230
        // below it. On a card 420 high the second row starts at 190, clear of the buttons, which
        // end at 96.
        const float y = card.max().y - (150 + 80 * i) * s;
        ui.DrawLabel(names[i], 22 * s, {{card.min.x + 32 * s, y}, {size.x * 0.6f, 56 * s}},
                     TextAnchor::MiddleLeft, Color::Rgba8(50, 56, 66));
        const Rect2D toggle{{card.max().x - 32 * s - 120 * s, y}, {120 * s, 56 * s}};
        ui.FillRect(toggle,
                    purposes_[i] ? Color::Rgba8(66, 133, 244) : Color::Rgba8(200, 204, 212));
        ui.DrawLabel(purposes_[i] ? "On" : "Off", 22 * s, toggle, TextAnchor::MiddleCenter,
                     purposes_[i] ? Color::White() : Color::Rgba8(30, 34, 40));
        // The row's index travels with the target, so Click flips the same switch that this row
        // shows.
        targets_.push_back({toggle, Target::Action::TogglePurpose, i});
    }
    const glm::vec2 buttonSize(260 * s, 64 * s);
    // Back reuses the Manage action because that action toggles the page. The switches keep their
    // settings, since they reset only once the form is gone.
    Button(ui, {card.min + glm::vec2(32 * s, 32 * s), buttonSize}, "Back",
           Color::Rgba8(210, 214, 222), Target::Action::Manage);
    Button(ui, {{card.max().x - 32 * s - buttonSize.x, card.min.y + 32 * s}, buttonSize},
           "Confirm choices", Color::Rgba8(66, 133, 244), Target::Action::Confirm);
}

void AdOverlay::Button(UiRenderer& ui, const Rect2D& rect, const char* label, Color color,
                       Target::Action action) {
    ui.FillRect(rect, color);
    // Picks a readable label colour from the sum of the channels, ignoring alpha. The blue 66,
    // 133, 244 adds up to about 1.74 and gets white text; the grey 210, 214, 222 adds up to about
    // 2.53 and gets dark text.
    const bool dark = color.r + color.g + color.b < 2.0f;
    ui.DrawLabel(label, rect.size.y * 0.4f, rect, TextAnchor::MiddleCenter,
                 dark ? Color::White() : Color::Rgba8(30, 34, 40));
    targets_.push_back({rect, action});
}

// Only the topmost target under the point acts, and the search ends there. Swallow does nothing
// but still returns true, which is how the ad screens keep a click from the game. Page and switch
// changes appear at the next Draw.
bool AdOverlay::Click(glm::vec2 point, SdkSandbox& sdk) {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (!it->rect.Contains(point)) {
            continue;
        }
        switch (it->action) {
            case Target::Action::CloseAd:
                sdk.PressCloseControl();
                break;
            case Target::Action::Accept:
                sdk.Consent().AnswerForm(sandbox::ConsentAnswer::Accept);
                break;
            case Target::Action::Decline:
                sdk.Consent().AnswerForm(sandbox::ConsentAnswer::Decline);
                break;
            case Target::Action::Manage:
                managing_ = !managing_;
                break;
            case Target::Action::TogglePurpose:
                purposes_[it->purpose] = !purposes_[it->purpose];
                break;
            case Target::Action::Confirm:
                // The sandbox knows consent or none: any purpose left on is a consent.
                sdk.Consent().AnswerForm(purposes_[0] || purposes_[1]
                                             ? sandbox::ConsentAnswer::Accept
                                             : sandbox::ConsentAnswer::Decline);
                break;
            case Target::Action::Swallow:
                break;
        }
        return true;
    }
    return false;
}

}  // namespace fo::frontend
