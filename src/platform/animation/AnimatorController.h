#pragma once
// An animator's state machine, built once in code (where the editor would author it) and
// shared by every animator that uses it: declared parameters with their starting values,
// named states with a length, and transitions between them on parameter conditions.
//
// Transitions switch at once (no blending). Each evaluation takes at most one: first the
// any-state transitions (never into the state already current), then those leaving the
// current state, each in the order added. A transition fires when all its conditions hold
// and, if it has an exit time, once the state's normalised time has reached it. Firing
// consumes (clears) the triggers among its conditions.
//
// Set-up faults (duplicate names, unknown states or parameters, a condition of the wrong
// type, a transition with neither conditions nor exit time) are logged as errors and the
// offending entry is left out.

#include "platform/animation/AnimatorParameter.h"

#include <string>
#include <string_view>
#include <vector>

namespace fo {

enum class ConditionMode { Equals, NotEqual, Greater, Less, If, IfNot, Trigger };

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    double threshold = 0.0;  // Equals / NotEqual (ints), Greater / Less (ints and floats)

    static AnimatorCondition IntEquals(std::string parameter, int value);
    static AnimatorCondition IntNotEqual(std::string parameter, int value);
    static AnimatorCondition Greater(std::string parameter, double value);
    static AnimatorCondition Less(std::string parameter, double value);
    static AnimatorCondition IsTrue(std::string parameter);
    static AnimatorCondition IsFalse(std::string parameter);
    static AnimatorCondition Triggered(std::string parameter);
};

struct AnimatorState {
    std::string name;
    double length = 1.0;  // seconds of the state's motion at speed 1
    bool loop = true;
    double speed = 1.0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    double exitTime = -1.0;  // normalised time; below 0: none
};

class AnimatorController {
public:
    AnimatorController& AddInt(std::string name, int value = 0);
    AnimatorController& AddFloat(std::string name, float value = 0.0f);
    AnimatorController& AddBool(std::string name, bool value = false);
    AnimatorController& AddTrigger(std::string name);
    // The first state added is the default one. Lengths are at least a millisecond.
    AnimatorController& AddState(std::string name, double length = 1.0, bool loop = true,
                                 double speed = 1.0);
    AnimatorController& SetDefaultState(std::string_view name);
    AnimatorController& AddTransition(std::string from, std::string to,
                                      std::vector<AnimatorCondition> conditions,
                                      double exitTime = -1.0);
    AnimatorController& AddAnyStateTransition(std::string to,
                                              std::vector<AnimatorCondition> conditions);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::string& defaultState() const { return defaultState_; }
    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;

private:
    AnimatorController& AddParameter(AnimatorParameter parameter);
    bool Valid(const AnimatorTransition& transition) const;
    bool ValidCondition(const AnimatorTransition& transition, const AnimatorCondition& c) const;

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
};

}  // namespace fo
