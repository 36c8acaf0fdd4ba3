/*
 * Fills the three tables of a state machine (parameters, states, transitions) through calls that
 * return the controller and so can be chained. Each addition is checked against what is already
 * stored, so parameters and states must be added before the transitions that name them. An entry
 * that fails is logged and dropped, and the chain carries on with the tables as they were.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/engine/Log.h"

#include <algorithm>

namespace fo {
namespace {

// A state's time is turned into cycles by its length, and a length of 0 would leave nothing to
// divide by. Shorter lengths, zero and negative ones included, are raised to this.
constexpr double kMinStateLength = 0.001;

std::string Describe(const AnimatorTransition& t) {
    return fmt::format("transition {} -> {}", t.from.empty() ? "(any state)" : t.from, t.to);
}

// Decides which tests fit which parameter type. Equality is for ints alone, while floats can only
// be compared by order. Bool and trigger parameters are kept apart although both use boolValue: If
// on a trigger is refused, and so is Trigger on a bool.
bool Accepts(ConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
        case ConditionMode::If:
        case ConditionMode::IfNot:
            return type == AnimatorParameterType::Bool;
        case ConditionMode::Trigger:
            return type == AnimatorParameterType::Trigger;
    }
    // Reached only by a mode outside the enum; refusing it keeps the transition out.
    return false;
}

}  // namespace

// ---- conditions ----------------------------------------------------------------------

AnimatorCondition AnimatorCondition::IntEquals(std::string parameter, int value) {
    // The int is stored as a double, which holds each 32-bit int exactly, so an equality test
    // loses nothing to rounding.
    return {ConditionMode::Equals, std::move(parameter), static_cast<double>(value)};
}
AnimatorCondition AnimatorCondition::IntNotEqual(std::string parameter, int value) {
    return {ConditionMode::NotEqual, std::move(parameter), static_cast<double>(value)};
}
AnimatorCondition AnimatorCondition::Greater(std::string parameter, double value) {
    return {ConditionMode::Greater, std::move(parameter), value};
}
AnimatorCondition AnimatorCondition::Less(std::string parameter, double value) {
    return {ConditionMode::Less, std::move(parameter), value};
}
AnimatorCondition AnimatorCondition::IsTrue(std::string parameter) {
    // The mode alone says what to test; the 0.0 only fills the threshold field.
    return {ConditionMode::If, std::move(parameter), 0.0};
}
AnimatorCondition AnimatorCondition::IsFalse(std::string parameter) {
    return {ConditionMode::IfNot, std::move(parameter), 0.0};
}
AnimatorCondition AnimatorCondition::Triggered(std::string parameter) {
    return {ConditionMode::Trigger, std::move(parameter), 0.0};
}

// ---- building ------------------------------------------------------------------------

AnimatorController& AnimatorController::AddInt(std::string name, int value) {
    return AddParameter(
        {.name = std::move(name), .type = AnimatorParameterType::Int, .intValue = value});
}

AnimatorController& AnimatorController::AddFloat(std::string name, float value) {
    return AddParameter(
        {.name = std::move(name), .type = AnimatorParameterType::Float, .floatValue = value});
}

AnimatorController& AnimatorController::AddBool(std::string name, bool value) {
    return AddParameter(
        {.name = std::move(name), .type = AnimatorParameterType::Bool, .boolValue = value});
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter({.name = std::move(name), .type = AnimatorParameterType::Trigger});
}

// Names are unique across types: after AddInt("Place"), AddBool("Place") is refused and the int
// stays.
AnimatorController& AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (FindParameter(parameter.name)) {
        Log::Errorf("animator parameter '{}' declared twice; the first is kept", parameter.name);
        return *this;
    }
    parameters_.push_back(std::move(parameter));
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, double length, bool loop,
                                                 double speed) {
    if (FindState(name)) {
        Log::Errorf("animator state '{}' declared twice; the first is kept", name);
        return *this;
    }
    if (defaultState_.empty()) {
        // Copied rather than moved, because the name is still needed for the stored state below.
        defaultState_ = name;
    }
    // Limits are applied here, so a length of 0 is stored as 0.001 and a speed of -2 as 0.
    states_.push_back(
        {std::move(name), std::max(length, kMinStateLength), loop, std::max(speed, 0.0)});
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    // The state must have been added already, so the default cannot be moved to a name without a
    // state.
    if (!FindState(name)) {
        Log::Errorf("animator default state '{}' is not a state; '{}' stays the default", name,
                    defaultState_);
        return *this;
    }
    defaultState_ = std::string(name);
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to,
                                                      std::vector<AnimatorCondition> conditions,
                                                      double exitTime) {
    AnimatorTransition t{std::move(from), std::move(to), std::move(conditions), exitTime};
    // A transition is stored whole or not at all. Dropping just a faulty condition would leave one
    // that fires more readily than was asked for.
    if (Valid(t)) {
        transitions_.push_back(std::move(t));
    }
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(
    std::string to, std::vector<AnimatorCondition> conditions) {
    // The empty source name stands for any state. No exit time is passed, so the default of -1
    // applies and an empty condition list is refused by Valid.
    return AddTransition("", std::move(to), std::move(conditions));
}

bool AnimatorController::Valid(const AnimatorTransition& t) const {
    // Only the source may be empty; an empty target is looked up like any other name.
    if ((!t.from.empty() && !FindState(t.from)) || !FindState(t.to)) {
        Log::Errorf("{} names a state that does not exist; left out", Describe(t));
        return false;
    }
    // With nothing to wait for, such a transition would be ready at every evaluation. An exit time
    // of 0 counts as one and passes.
    if (t.conditions.empty() && t.exitTime < 0) {
        Log::Errorf("{} has neither conditions nor an exit time; left out", Describe(t));
        return false;
    }
    // Stops at the first bad condition, so one error is logged per transition. An empty list gives
    // true, which lets a transition with only an exit time through.
    return std::all_of(t.conditions.begin(), t.conditions.end(),
                       [&](const AnimatorCondition& c) { return ValidCondition(t, c); });
}

bool AnimatorController::ValidCondition(const AnimatorTransition& t,
                                        const AnimatorCondition& c) const {
    const AnimatorParameter* p = FindParameter(c.parameter);
    if (!p) {
        Log::Errorf("{}: parameter '{}' is not declared; left out", Describe(t), c.parameter);
        return false;
    }
    if (!Accepts(c.mode, p->type)) {
        Log::Errorf("{}: parameter '{}' is of type {} and cannot be tested that way; left out",
                    Describe(t), c.parameter, ToString(p->type));
        return false;
    }
    return true;
}

// Searches in the order added and gives null when there is no match. The pointer leads into the
// vector, so a later AddState may invalidate it.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    auto it = std::find_if(states_.begin(), states_.end(),
                           [name](const AnimatorState& s) { return s.name == name; });
    return it == states_.end() ? nullptr : &*it;
}

// As with FindState, the pointer holds only until the next parameter is added.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [name](const AnimatorParameter& p) { return p.name == name; });
    return it == parameters_.end() ? nullptr : &*it;
}

}  // namespace fo
