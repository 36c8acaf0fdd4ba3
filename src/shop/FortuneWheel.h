#pragma once
// The menu's fortune wheel. A turn costs one of the wallet's spins, turns the wheel five whole
// turns plus a drawn sector (twelve sectors, 30 degrees apart) in the negative direction over
// 4 s of physics steps on a smoother-step curve, and pays the coins of the sector it rests on.
// The wheel starts each turn from where it stopped; it halts while the time scale is 0.
// The close control hides during a turn and shows again with the prize, or when a turn is
// refused for want of spins.

#include "core/FortuneWheelLabels.h"
#include "platform/engine/Ref.h"

#include <array>
#include <string>

class Wallet;

namespace fo {
class Button;
class GameObject;
class Text;
}  // namespace fo

class FortuneWheel : public FortuneWheelLabels {
public:
    static constexpr double kTurnSeconds = 4.0;
    static constexpr float kWholeTurns = 1800.0f;
    static constexpr std::array<float, 12> kSectorAngles = {30,  60,  90,  120, 150, 180,
                                                            210, 240, 270, 300, 330, 360};

    fo::Ref<fo::Button> turnButton;
    fo::Ref<fo::Text> spinTurnCount;
    fo::Ref<fo::GameObject> youGotPanel;
    fo::Ref<fo::Text> youGot;
    fo::Ref<fo::GameObject> circle;
    fo::Ref<fo::GameObject> spinWheelPanel;
    fo::Ref<fo::GameObject> closeButton;
    fo::Ref<Wallet> wallet;

    bool isStarted = false;
    float finalAngle = 0.0f;
    float startAngle = 0.0f;
    double currentLerpRotationTime = 0.0;
    int totalTurns = 0;

    // Coins for a rest angle truncated to whole degrees (0, -30, ..., -330).
    static int PrizeForRestAngle(int restAngle);
    // Where the label of a sector's prize sits on the wheel (degrees about its z axis), so
    // that it is under the pointer when the wheel rests after drawing that sector.
    static float LabelAngle(float sectorAngle);

    void ShowSpinWheel();
    void CloseSpinPanel();
    // Draws a sector with the engine's random numbers and turns to it.
    void TurnWheel();
    // A turn that lands on sector `index` (0 to 11) of kSectorAngles.
    void TurnWheelToSector(int index);
    void UpdateButtons() override;
    void GiveAwardByAngle();
    void RewardCoins(int awardCoins);
    // The wheel's rotation now, degrees.
    float Rotation() const;

    std::string TypeName() const override { return "FortuneWheelManager"; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void SetRotation(float degrees);
    void SetTurnInteractable(bool on);
    int WalletSpins() const;

    float rotation_ = 0.0f;
};
