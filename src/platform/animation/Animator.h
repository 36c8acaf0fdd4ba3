#pragma once
// Drives an object's animation from parameters the game sets ("AnimState", "Place", ...).
// The renderer reads the current state's name and normalised time; tests read both and the
// parameter values.
//
// Parameters: with a controller, only its declared parameters exist and any other name is
// warned about ("Parameter 'X' does not exist.") and ignored, as on the engine. Without a
// controller (an object whose animation is not authored yet) a Set creates the parameter, so
// what the game sets is still readable. Using a parameter as the wrong type is warned about
// and ignored. Nothing here ever stops the game.
//
// The state machine steps once per frame after every Update (in LateUpdate), by scaled frame
// time times `speed`, so it stands still while the time scale is 0.

#include "platform/animation/AnimatorController.h"
#include "platform/engine/Component.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

class Animator : public Component {
public:
    // Takes the controller's parameters at their starting values and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Set until a transition that tests it fires, or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

    // Playback rate of the whole machine; below 0 is warned about and 0 used.
    float speed() const { return speed_; }
    void SetSpeed(float speed);

    // Empty without a controller.
    const std::string& currentState() const;
    bool IsInState(std::string_view name) const;
    // Seconds since the current state was entered, at its speed.
    double stateTime() const { return stateTime_; }
    // Whole cycles of the state so far: passes 1 when a state has played once (a looping
    // state keeps counting; the renderer takes the fraction).
    double normalizedTime() const;
    // Jumps to a state. With the default normalised time, a state already current goes on
    // untouched; otherwise it starts at that point.
    void Play(std::string_view stateName,
              double normalizedTime = -std::numeric_limits<double>::infinity());

    std::string TypeName() const override { return "Animator"; }

protected:
    void LateUpdate() override;

private:
    // Null without a controller or states. Held as an index: the controller owns the states.
    const AnimatorState* Current() const;
    // The parameter of that name and type; warns and gives null when there is none.
    AnimatorParameter* Find(std::string_view name, AnimatorParameterType type);
    const AnimatorParameter* Find(std::string_view name, AnimatorParameterType type) const;
    // Find, or (without a controller) make, the parameter a Set writes.
    AnimatorParameter* ForSet(std::string_view name, AnimatorParameterType type);
    void Step(double seconds);
    const AnimatorTransition* ChooseTransition() const;
    bool Holds(const AnimatorCondition& condition) const;
    void Take(const AnimatorTransition& transition);
    void Enter(const AnimatorState& state, double normalizedTime);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimatorParameter> parameters_;
    std::size_t current_ = 0;
    double stateTime_ = 0.0;
    float speed_ = 1.0f;
};

}  // namespace fo
