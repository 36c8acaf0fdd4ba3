/*
 * Shows the sandbox SDK's share and review requests as dialogs over the game. Each Draw compares
 * the sandbox's running counts with those last seen, opens what is new, and rebuilds the list of
 * clickable areas along with the picture. Click looks up the point in that list, so it answers for
 * what was last drawn. Heights are measured upward from the bottom of the screen.
 */
#include "frontend/SystemDialogs.h"

#include "platform/sdk/SdkSandbox.h"

#include <SDL.h>

namespace fo::frontend {
namespace {

const Color kSheet = Color::Rgba8(250, 250, 252);
const Color kInk = Color::Rgba8(30, 34, 40);
const Color kQuiet = Color::Rgba8(96, 102, 112);
const Color kAccent = Color::Rgba8(26, 115, 232);

}  // namespace

void SystemDialogs::Follow(SdkSandbox& sdk) {
    const auto& shares = sdk.Share().History();
    const int reviews = sdk.Review().DialogsShown();
    if (!following_) {
        // What was shown before the window opened is not shown again.
        following_ = true;
        // Only the counts are recorded on the first call; later calls open a dialog when a count
        // has grown past them.
        sharesSeen_ = shares.size();
        reviewsSeen_ = reviews;
        return;
    }
    // If several shares arrived since the last frame, only the newest is shown, replacing the text
    // of any sheet still open.
    if (shares.size() > sharesSeen_) {
        shareText_ = shares.back().SheetText();
        copied_ = false;
    }
    sharesSeen_ = shares.size();
    if (reviews > reviewsSeen_) {
        reviewOpen_ = true;
        reviewStars_ = 0;
    }
    reviewsSeen_ = reviews;
}

void SystemDialogs::Draw(UiRenderer& ui, glm::ivec2 screen, SdkSandbox& sdk) {
    // Runs before the open check so that a new request appears in this same frame.
    Follow(sdk);
    // Cleared even when nothing is open, or the areas of a closed dialog would go on taking
    // clicks.
    targets_.clear();
    if (!open()) {
        return;
    }
    ui.BeginOverlay(screen);
    const Rect2D all{{0, 0}, glm::vec2(screen)};
    ui.FillRect(all, Color::Rgba8(0, 0, 0, 130));
    // Added first so that it is the last one Click tries: it catches whatever the buttons do not.
    targets_.push_back({all, Action::Swallow});
    // One dialog at a time, review first. A waiting share sheet keeps its text and appears once
    // the review is closed.
    if (reviewOpen_) {
        DrawReview(ui, screen);
    } else {
        DrawShare(ui, screen);
    }
}

void SystemDialogs::DrawShare(UiRenderer& ui, glm::ivec2 screen) {
    // A sheet rising from the bottom edge, as the system's share sheet does.
    const float s = screen.y / 720.0f;
    const Rect2D sheet{{screen.x * 0.2f, 0}, {screen.x * 0.6f, 330 * s}};
    ui.FillRect(sheet, kSheet);
    ui.FillRect({{sheet.min.x + sheet.size.x * 0.45f, sheet.max().y - 16 * s},
                 {sheet.size.x * 0.1f, 5 * s}},
                Color::Rgba8(200, 204, 210));
    const float pad = 28 * s;
    ui.DrawLabel("Share", 30 * s,
                 {{sheet.min.x + pad, sheet.max().y - 76 * s}, {sheet.size.x - 2 * pad, 50 * s}},
                 TextAnchor::MiddleLeft, kInk);
    ui.DrawLabel(*shareText_, 20 * s,
                 {{sheet.min.x + pad, sheet.min.y + 110 * s}, {sheet.size.x - 2 * pad, 130 * s}},
                 TextAnchor::UpperLeft, kQuiet);
    const glm::vec2 button(220 * s, 60 * s);
    Button(ui, {{sheet.min.x + pad, sheet.min.y + pad}, button}, copied_ ? "Copied" : "Copy", true,
           Action::Copy);
    Button(ui, {{sheet.max().x - pad - button.x, sheet.min.y + pad}, button}, "Close", false,
           Action::CloseShare);
}

void SystemDialogs::DrawReview(UiRenderer& ui, glm::ivec2 screen) {
    const float s = screen.y / 720.0f;
    const glm::vec2 size(600 * s, 360 * s);
    const Rect2D card{glm::vec2(screen) * 0.5f - size * 0.5f, size};
    ui.FillRect(card, kSheet);
    const float pad = 32 * s;
    ui.DrawLabel("Enjoying Field Ops?", 30 * s,
                 {{card.min.x + pad, card.max().y - 84 * s}, {size.x - 2 * pad, 50 * s}},
                 TextAnchor::MiddleCenter, kInk);
    ui.DrawLabel("Tap a star to rate it on the store.", 20 * s,
                 {{card.min.x + pad, card.max().y - 130 * s}, {size.x - 2 * pad, 36 * s}},
                 TextAnchor::MiddleCenter, kQuiet);
    const float star = 64 * s;
    const float gap = 16 * s;
    // Centres the row: at scale 1 five stars and four gaps take 384 of the card's 600, leaving 108
    // on each side.
    const float left = card.min.x + (size.x - (5 * star + 4 * gap)) * 0.5f;
    for (int i = 1; i <= 5; ++i) {
        const Rect2D r{{left + (i - 1) * (star + gap), card.min.y + 130 * s}, {star, star}};
        const bool lit = i <= reviewStars_;
        ui.FillRect(r, lit ? Color::Rgba8(251, 188, 5) : Color::Rgba8(226, 228, 232));
        ui.DrawLabel("*", star * 0.9f, r, TextAnchor::MiddleCenter, lit ? Color::White() : kQuiet);
        targets_.push_back({r, Action::Star, i});
    }
    const glm::vec2 button(200 * s, 56 * s);
    // Only the label and colour depend on the stars; either way the button closes the card.
    Button(ui, {{card.max().x - pad - button.x, card.min.y + pad}, button},
           reviewStars_ > 0 ? "Submit" : "Not now", reviewStars_ > 0, Action::CloseReview);
}

// Draws the button and registers the same rectangle for clicks, so the two cannot drift apart.
void SystemDialogs::Button(UiRenderer& ui, const Rect2D& rect, const char* label, bool primary,
                           Action action) {
    ui.FillRect(rect, primary ? kAccent : Color::Rgba8(226, 228, 232));
    ui.DrawLabel(label, rect.size.y * 0.42f, rect, TextAnchor::MiddleCenter,
                 primary ? Color::White() : kInk);
    targets_.push_back({rect, action});
}

// Follows Draw's order, so what closes is the dialog on show. With neither open, it changes
// nothing.
void SystemDialogs::CloseTop() {
    if (reviewOpen_) {
        reviewOpen_ = false;
    } else {
        shareText_.reset();
    }
}

bool SystemDialogs::Click(glm::vec2 point) {
    // Searched from the last added to the first, so buttons win over the full-screen area beneath
    // them.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (!it->rect.Contains(point)) {
            continue;
        }
        switch (it->action) {
            case Action::Copy:
                // SDL returns 0 on success, so the label changes to "Copied" only if the clipboard
                // took the text.
                copied_ = SDL_SetClipboardText(shareText_->c_str()) == 0;
                break;
            case Action::CloseShare:
                shareText_.reset();
                break;
            case Action::Star:
                reviewStars_ = it->star;
                break;
            case Action::CloseReview:
                reviewOpen_ = false;
                break;
            case Action::Swallow:
                break;
        }
        // Also true for a click on the dimmed backdrop, which tells the caller that the dialog
        // used it up.
        return true;
    }
    return false;
}

}  // namespace fo::frontend
