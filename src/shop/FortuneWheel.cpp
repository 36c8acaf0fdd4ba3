/*
 * Runs a turn of the wheel from the button press to the payout. TurnWheelToSector takes the spin
 * and stores the sector, FixedUpdate eases the rotation step by step, and FinishTurn sets the
 * final angle, from which the prize is read and paid. isStarted guards a running turn, while the
 * saved pending sector outlives the program, so PayInterruptedTurn can go straight to FinishTurn.
 * The wallet holds the spins; totalTurns is a copy refreshed from it.
 */
#include "shop/FortuneWheel.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "core/Wallet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <string>

int FortuneWheel::PrizeForRestAngle(int restAngle) {
    // The cases are negative because std::fmod keeps the sign of the rotation. Sector 30 ends at
    // -1830, which reduces to -30 and pays 12000; sector 360 ends at -2160, which reduces to 0 and
    // pays 1000. A change to kSectorAngles needs matching cases here.
    switch (restAngle) {
        case -30:
            return 12000;
        case -60:
            return 11000;
        case -90:
            return 10000;
        case -120:
            return 9000;
        case -150:
            return 8000;
        case -180:
            return 7000;
        case -210:
            return 6000;
        case -240:
            return 5000;
        case -270:
            return 4000;
        case -300:
            return 3000;
        case -330:
            return 2000;
        case 0:
            return 1000;
        default:
            return 13000;
    }
}

float FortuneWheel::LabelAngle(float sectorAngle) {
    // The wheel rests at -(angle + 1800); a label at +angle then sits at 0, under the pointer.
    return std::fmod(sectorAngle, 360.0f);
}

namespace {

constexpr const char* kWho = "FortuneWheelManager";
constexpr int kNoPendingTurn = -1;
// Steps of the physics clock add up with rounding: a turn whose steps have covered 4 s ends
// on that step, not one step later.
constexpr double kTimeTolerance = 1e-9;

}  // namespace

// At angle 0 the label sits at (0, radius), at 90 at (-radius, 0): the minus on the sine makes
// growing angles run anticlockwise.
glm::vec2 FortuneWheel::LabelPosition(float angle, float radius) {
    const float radians = angle * 3.14159265358979f / 180.0f;
    return {-std::sin(radians) * radius, std::cos(radians) * radius};
}

void FortuneWheel::Start() {
    if (!prizeLabels.empty() && prizeLabels.size() != kSectorAngles.size()) {
        fo::Log::Errorf("{}: {} prize labels for {} sectors; the labels stay where they are", kWho,
                        prizeLabels.size(), kSectorAngles.size());
    }
    SetRotation(rotation_);
    totalTurns = WalletSpins();
    UpdateButtons();
    PayInterruptedTurn();
}

void FortuneWheel::PayInterruptedTurn() {
    const Wallet* purse = wallet.Get();
    if (checkedInterruptedTurn_ || !purse || !purse->IsLoaded()) {
        return;  // the wallet loads first; the next step tries again
    }
    // Set before anything is paid, so the saved sector is looked at once per component and later
    // steps return at the top.
    checkedInterruptedTurn_ = true;
    fo::KeyValueStore& store = GameStore(engine(), kWho);
    const int sector = store.GetInt(SavedKeys::kWheelPendingSector, kNoPendingTurn);
    if (sector == kNoPendingTurn) {
        return;
    }
    if (sector < 0 || sector >= static_cast<int>(kSectorAngles.size())) {
        fo::Log::Errorf("{}: saved \"{}\" = {} is no sector; cleared, nothing paid", kWho,
                        SavedKeys::kWheelPendingSector, sector);
        store.SetInt(SavedKeys::kWheelPendingSector, kNoPendingTurn);
        return;
    }
    fo::Log::Infof("{}: the game stopped during a turn to sector {}; paying its prize now", kWho,
                   sector);
    // No spin is taken here, since this turn's spin was stored as spent together with the sector.
    // The final angle is built as in TurnWheelToSector, so the same prize is paid.
    finalAngle = -(kSectorAngles[static_cast<std::size_t>(sector)] + kWholeTurns);
    FinishTurn();
}

int FortuneWheel::WalletSpins() const {
    const Wallet* purse = wallet.Get();
    return purse ? purse->spinTurns : 0;
}

void FortuneWheel::UpdateButtons() {
    totalTurns = WalletSpins();
    if (fo::Text* label = spinTurnCount.Get()) {
        label->SetText(std::to_string(totalTurns));
    }
    // While a turn runs the button stays disabled, even if spins are added meanwhile; RewardCoins
    // sets it again at the end.
    if (!isStarted) {
        SetTurnInteractable(totalTurns > 0);
    }
}

void FortuneWheel::SetTurnInteractable(bool on) {
    if (fo::Button* button = turnButton.Get()) {
        button->SetInteractable(on);
    }
}

void FortuneWheel::ShowSpinWheel() {
    if (fo::GameObject* panel = spinWheelPanel.Get()) {
        panel->SetActive(true);
    }
}

void FortuneWheel::CloseSpinPanel() {
    if (fo::GameObject* panel = spinWheelPanel.Get()) {
        panel->SetActive(false);
    }
}

void FortuneWheel::TurnWheel() {
    if (isStarted) {
        fo::Log::Warningf("{}: a turn is running; another turn is refused", kWho);
        return;
    }
    TurnWheelToSector(engine().random().Range(0, static_cast<int>(kSectorAngles.size())));
}

void FortuneWheel::TurnWheelToSector(int index) {
    if (isStarted) {
        fo::Log::Warningf("{}: a turn is running; another turn is refused", kWho);
        return;
    }
    if (index < 0 || index >= static_cast<int>(kSectorAngles.size())) {
        fo::Log::Errorf("FortuneWheelManager: no sector {}; the wheel does not turn", index);
        return;
    }
    SetTurnInteractable(false);
    Wallet* purse = wallet.Get();
    totalTurns = WalletSpins();
    if (!purse || totalTurns < 1) {
        // Nothing turns; the panel must stay leavable.
        if (fo::Button* button = turnButton.Get()) {
            button->gameObject().SetActive(true);
        }
        if (fo::GameObject* close = closeButton.Get()) {
            close->SetActive(true);
        }
        return;
    }
    if (fo::GameObject* close = closeButton.Get()) {
        close->SetActive(false);
    }
    currentLerpRotationTime = 0.0;
    // The target is absolute, not added to startAngle, so the rest angle depends on the sector
    // alone and not on earlier turns.
    finalAngle = -(kSectorAngles[static_cast<std::size_t>(index)] + kWholeTurns);
    isStarted = true;
    fo::KeyValueStore& store = GameStore(engine(), kWho);
    // One commit ties the spent spin to its sector: a stop between two separate writes could lose
    // a paid turn or leave a prize owed for a spin still held.
    store.Transaction([&] {
        purse->ConsumeSpinTurns(1);
        store.SetInt(SavedKeys::kWheelPendingSector, index);
    });
    totalTurns = purse->spinTurns;
    if (fo::Text* label = spinTurnCount.Get()) {
        label->SetText(std::to_string(totalTurns));
    }
}

void FortuneWheel::FixedUpdate() {
    // Called ahead of the isStarted check because the wallet may load after Start, and an idle
    // wheel would otherwise never try again.
    PayInterruptedTurn();
    if (!isStarted) {
        return;
    }
    currentLerpRotationTime =
        std::min(currentLerpRotationTime + engine().time().fixedDeltaTime, kTurnSeconds);
    if (currentLerpRotationTime < kTurnSeconds - kTimeTolerance) {
        SetRotation(RotationAt(currentLerpRotationTime));
        return;
    }
    // The last step does not use RotationAt: FinishTurn sets finalAngle itself, so rounding in the
    // easing cannot shift the angle the prize is read from.
    currentLerpRotationTime = kTurnSeconds;
    FinishTurn();
}

// The polynomial is 6p^5 - 15p^4 + 10p^3, flat at both ends, so the wheel starts and stops gently.
// Halfway, 0.125 * (0.5 * (3 - 15) + 10) gives 0.5.
double FortuneWheel::Ease(double p) {
    return std::clamp(p * p * p * (p * (6.0 * p - 15.0) + 10.0), 0.0, 1.0);
}

float FortuneWheel::RotationAt(double elapsed) const {
    const double eased = Ease(elapsed / kTurnSeconds);
    return startAngle + (finalAngle - startAngle) * static_cast<float>(eased);
}

// The wheel comes to rest at the turn's final angle; that rotation, reduced to one turn, is
// the rest angle the prize is read from and the next turn starts from.
void FortuneWheel::FinishTurn() {
    isStarted = false;
    SetRotation(finalAngle);
    // Reduces -1830 to -30, for example. GiveAwardByAngle reads startAngle, so this must come
    // before it.
    startAngle = std::fmod(Rotation(), 360.0f);
    GiveAwardByAngle();
}

void FortuneWheel::SetRotation(float degrees) {
    if (fo::GameObject* wheel = circle.Get()) {
        wheel->transform().SetEulerAngles({0.0f, 0.0f, degrees});
    }
    rotation_ = degrees;
    if (prizeLabels.size() != kSectorAngles.size()) {
        return;
    }
    for (std::size_t i = 0; i < kSectorAngles.size(); ++i) {
        if (fo::UiRect* label = prizeLabels[i].Get()) {
            const float angle = LabelAngle(kSectorAngles[i]) + degrees;
            label->anchoredPosition = LabelPosition(angle, labelRadius);
            label->gameObject().transform().SetEulerAngles({0.0f, 0.0f, angle});
        }
    }
}

float FortuneWheel::Rotation() const {
    return rotation_;
}

void FortuneWheel::GiveAwardByAngle() {
    // The cast loses nothing after a turn: the sector angles and kWholeTurns are whole degrees
    // that a float holds exactly.
    RewardCoins(PrizeForRestAngle(static_cast<int>(startAngle)));
}

void FortuneWheel::RewardCoins(int awardCoins) {
    if (fo::Text* label = youGot.Get()) {
        label->SetText(std::to_string(awardCoins));
    }
    fo::KeyValueStore& store = GameStore(engine(), kWho);
    store.Transaction([&] {
        if (Wallet* purse = wallet.Get()) {
            purse->AddCoins(static_cast<float>(awardCoins));
        } else {
            fo::Log::Error("FortuneWheelManager: no wallet handed in; the prize is lost");
        }
        // Cleared in the payout's own commit, so a stop leaves the prize either still owed or
        // already paid, not both.
        store.SetInt(SavedKeys::kWheelPendingSector, kNoPendingTurn);
    });
    if (fo::GameObject* panel = youGotPanel.Get()) {
        panel->SetActive(true);
    }
    if (fo::GameObject* close = closeButton.Get()) {
        close->SetActive(true);
    }
    totalTurns = WalletSpins();
    SetTurnInteractable(totalTurns > 0);
}
