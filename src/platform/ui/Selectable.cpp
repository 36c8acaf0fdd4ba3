/*
 * Reports the first obstacle found, checking the object, then the component, then interactable_.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"

namespace fo {

std::string_view Selectable::RefusalReason() const {
    if (!gameObject().activeInHierarchy()) {
        return "inactive";
    }
    if (!enabled()) {
        return "disabled";
    }
    if (!interactable_) {
        return "not interactable";
    }
    return "";
}

}  // namespace fo
