/*
 * Runs a state machine over named parameters. Callers set parameters at any time; once per frame
 * LateUpdate advances the current state's clock through Step, which looks for a transition whose
 * conditions hold and takes at most one. The controller is shared and constant, while the
 * parameter values, current state index and state time belong to this animator. Enter is the one
 * way into a state, used by SetController, Play and Take alike. Without a controller the
 * parameters still work, but there is no current state and Step does nothing.
 */
#include "platform/animation/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>

namespace fo {

// ---- parameters ----------------------------------------------------------------------

void Animator::SetInteger(std::string_view name, int value) {
    if (AnimatorParameter* p = ForSet(name, AnimatorParameterType::Int)) {
        p->intValue = value;
    }
}

int Animator::GetInteger(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (AnimatorParameter* p = ForSet(name, AnimatorParameterType::Float)) {
        p->floatValue = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (AnimatorParameter* p = ForSet(name, AnimatorParameterType::Bool)) {
        p->boolValue = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterType::Bool);
    return p && p->boolValue;
}

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition that tests it in Trigger mode is taken, or
    // ResetTrigger clears it.
    if (AnimatorParameter* p = ForSet(name, AnimatorParameterType::Trigger)) {
        p->boolValue = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (AnimatorParameter* p = ForSet(name, AnimatorParameterType::Trigger)) {
        p->boolValue = false;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger);
    return p && p->boolValue;
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [name](const AnimatorParameter& p) { return p.name == name; });
}

// Names are looked up before types, so a name held with another type gives a warning and null. The
// getters turn that null into 0 or false.
const AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [name](const AnimatorParameter& p) { return p.name == name; });
    if (it == parameters_.end()) {
        Log::Warningf("Parameter '{}' does not exist.", name);
        return nullptr;
    }
    if (it->type != type) {
        Log::Warningf("Parameter '{}' is of type {}, not {}.", name, ToString(it->type),
                      ToString(type));
        return nullptr;
    }
    return &*it;
}

AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
    // Reuses the const search. Casting the const away is allowed because this overload runs on a
    // non-const animator, whose parameters are modifiable.
    return const_cast<AnimatorParameter*>(std::as_const(*this).Find(name, type));
}

AnimatorParameter* Animator::ForSet(std::string_view name, AnimatorParameterType type) {
    // Without a controller, the first set of a new name creates the parameter. A name that already
    // exists with another type goes to Find and is refused, so no duplicate is added. With a
    // controller, its own parameters are the full list.
    if (!controller_ && !HasParameter(name)) {
        parameters_.push_back({.name = std::string(name), .type = type});
        // Points into the vector, so it must be used before another parameter is added.
        return &parameters_.back();
    }
    return Find(name, type);
}

// ---- states --------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // A copy, so setting values here does not affect other animators on the same controller.
    // Values set before this call are dropped.
    parameters_ = controller_ ? controller_->parameters() : std::vector<AnimatorParameter>{};
    // Clears the old position first, since the old index means nothing in the new controller and
    // Enter runs only if a default state is found.
    current_ = 0;
    stateTime_ = 0.0;
    if (const AnimatorState* start =
            controller_ ? controller_->FindState(controller_->defaultState()) : nullptr) {
        Enter(*start, 0.0);
    }
}

void Animator::SetSpeed(float speed) {
    // Written as a negated comparison so that NaN, which fails every comparison, is caught and
    // replaced by 0 as well.
    if (!(speed >= 0.0f)) {
        Log::Warningf("Animator speed {} on \"{}\" is below 0; 0 is used", speed,
                      gameObject().name());
    }
    speed_ = speed >= 0.0f ? speed : 0.0f;
}

const AnimatorState* Animator::Current() const {
    // The bounds check covers a controller with no states, where index 0 is already out of range.
    if (!controller_ || current_ >= controller_->states().size()) {
        return nullptr;
    }
    return &controller_->states()[current_];
}

const std::string& Animator::currentState() const {
    // Static because the function returns a reference, which must outlive the call when there is
    // no state.
    static const std::string kNone;
    const AnimatorState* state = Current();
    return state ? state->name : kNone;
}

bool Animator::IsInState(std::string_view name) const {
    const AnimatorState* state = Current();
    return state && state->name == name;
}

double Animator::normalizedTime() const {
    const AnimatorState* state = Current();
    // Not wrapped at 1: 3 seconds into a 2 second state gives 1.5, so the count keeps rising while
    // the state lasts.
    return state ? stateTime_ / state->length : 0.0;
}

void Animator::Play(std::string_view stateName, double normalizedTime) {
    if (!controller_) {
        Log::Warningf("Animator on \"{}\" has no controller; state '{}' not played",
                      gameObject().name(), stateName);
        return;
    }
    const AnimatorState* state = controller_->FindState(stateName);
    if (!state) {
        Log::Warningf("State '{}' could not be found.", stateName);
        return;
    }
    // Negative infinity means "play unless already playing": the current state carries on
    // undisturbed and another state starts from 0. Other values restart even the current state.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (Current() != state) {
            Enter(*state, 0.0);
        }
        return;
    }
    Enter(*state, normalizedTime);
}

void Animator::LateUpdate() {
    // The animator's speed is applied here and the state's own in Step, so they multiply: a 0.02 s
    // frame at speeds 2 and 0.5 advances the state by 0.02 s.
    Step(engine().time().deltaTime * speed_);
}

void Animator::Step(double seconds) {
    const AnimatorState* state = Current();
    if (!state) {
        return;
    }
    stateTime_ += seconds * state->speed;
    // One transition at most per step, and the new state starts at 0, so time run past the exit
    // point is not carried over.
    if (const AnimatorTransition* t = ChooseTransition()) {
        Take(*t);
    }
}

const AnimatorTransition* Animator::ChooseTransition() const {
    const AnimatorState* state = Current();
    auto holds = [this](const AnimatorTransition& t) {
        // A transition without conditions passes, as all_of is true for an empty range.
        return std::all_of(t.conditions.begin(), t.conditions.end(),
                           [this](const AnimatorCondition& c) { return Holds(c); });
    };
    // Transitions with an empty from apply in any state and are tried first, without regard to
    // exitTime. Those leading to the current state are skipped, or one whose condition stays true
    // would restart it every step.
    for (const AnimatorTransition& t : controller_->transitions()) {
        if (t.from.empty() && t.to != state->name && holds(t)) {
            return &t;
        }
    }
    // The first match in list order wins. A negative exitTime means no waiting; 0.9 in a 2 second
    // state holds the transition back until 1.8 s.
    for (const AnimatorTransition& t : controller_->transitions()) {
        if (t.from == state->name && (t.exitTime < 0 || normalizedTime() >= t.exitTime) &&
            holds(t)) {
            return &t;
        }
    }
    return nullptr;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const AnimatorParameter& p) { return p.name == c.parameter; });
    if (it == parameters_.end()) {
        return false;  // the controller checked its conditions, so this is never reached
    }
    // Greater and Less compare as double, so one pair of cases serves both Float and Int
    // parameters.
    const double number = it->type == AnimatorParameterType::Float
                              ? static_cast<double>(it->floatValue)
                              : static_cast<double>(it->intValue);
    switch (c.mode) {
        case ConditionMode::Equals:
            // The threshold is cut to a whole number before the comparison: 2.9 is compared as 2.
            return it->intValue == static_cast<int>(c.threshold);
        case ConditionMode::NotEqual:
            return it->intValue != static_cast<int>(c.threshold);
        case ConditionMode::Greater:
            return number > c.threshold;
        case ConditionMode::Less:
            return number < c.threshold;
        case ConditionMode::If:
        case ConditionMode::Trigger:
            return it->boolValue;
        case ConditionMode::IfNot:
            return !it->boolValue;
    }
    return false;
}

void Animator::Take(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions) {
        // Only triggers are used up by a transition. A bool tested with If or IfNot keeps its
        // value, and so do triggers tested only by transitions that were not taken.
        if (c.mode == ConditionMode::Trigger) {
            for (AnimatorParameter& p : parameters_) {
                if (p.name == c.parameter) {
                    p.boolValue = false;
                }
            }
        }
    }
    if (const AnimatorState* next = controller_->FindState(transition.to)) {
        Enter(*next, 0.0);
    }
}

void Animator::Enter(const AnimatorState& state, double normalizedTime) {
    // The index is found by pointer subtraction, so state must be an element of the controller's
    // own states vector; a reference to a copy would give a meaningless index.
    current_ = static_cast<std::size_t>(&state - controller_->states().data());
    // Converts a fraction of the state to seconds: 0.25 of a 2 second state starts at 0.5 s.
    // Negative fractions start at 0.
    stateTime_ = std::max(0.0, normalizedTime) * state.length;
}

}  // namespace fo
