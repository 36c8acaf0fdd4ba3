/*
 * Turns a parameter type into the word that log messages show, with "?" for a value outside the
 * enum.
 */
#include "platform/animation/AnimatorParameter.h"

namespace fo {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace fo
