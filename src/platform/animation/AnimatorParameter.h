#pragma once
// A named animator value the game sets and the state machine and the renderer read.

#include <string>

namespace fo {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

// "int", "float", "bool", "trigger": the words used in warnings.
const char* ToString(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;  // Bool, and Trigger (set until a transition consumes it)
};

}  // namespace fo
