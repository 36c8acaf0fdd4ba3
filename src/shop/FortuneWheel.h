#pragma once
// The menu's fortune wheel. A turn costs one of the wallet's spins, turns the wheel five whole
// turns plus a drawn sector (twelve sectors, 30 degrees apart) in the negative direction over
// 4 s of physics steps on a smoother-step curve, and pays the coins of the sector it rests on.
// The wheel starts each turn from where it stopped; it halts while the time scale is 0.
// The close control hides during a turn and shows again with the prize, or when a turn is
// refused for want of spins. A turn asked for while one runs is refused.
//
// One angle drives the picture and the prize: every step sets the wheel's rotation and moves
// the prize labels round the wheel's centre by it (the UI draws rectangles unrotated, so the
// labels, not the disc, show the turn), and the rotation the last step sets is the rest angle
// the prize is read from. The label of the prize paid is the one under the pointer. The spin and
// the turn's sector are stored in one commit when the turn starts ("WheelPendingSector"), the prize
// and the cleared sector in one commit when it ends; a turn the game stopped in the middle of is
// paid at the next start.

#include "core/FortuneWheelLabels.h"
#include "platform/engine/Ref.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

class Wallet;

namespace fo {
class Button;
class GameObject;
class Text;
class UiRect;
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
    // One label per entry of kSectorAngles, in that order, centred on the wheel; each sits
    // labelRadius from the centre at LabelAngle(sector) plus the wheel's rotation.
    std::vector<fo::Ref<fo::UiRect>> prizeLabels;
    float labelRadius = 0.0f;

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
    // The rotation `elapsed` seconds into a turn from startAngle to finalAngle, on the
    // smoother-step curve over kTurnSeconds.
    float RotationAt(double elapsed) const;
    // The smoother-step of a turn's progress p (0 to 1).
    static double Ease(double p);
    // Where a label at `angle` degrees (0 under the pointer, anticlockwise) sits from the
    // wheel's centre, `radius` away.
    static glm::vec2 LabelPosition(float angle, float radius);

    std::string TypeName() const override { return "FortuneWheelManager"; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void SetRotation(float degrees);
    // Pays a turn whose spin was taken before the game stopped, once the wallet has loaded.
    void PayInterruptedTurn();
    void FinishTurn();
    void SetTurnInteractable(bool on);
    int WalletSpins() const;

    float rotation_ = 0.0f;
    bool checkedInterruptedTurn_ = false;
};
