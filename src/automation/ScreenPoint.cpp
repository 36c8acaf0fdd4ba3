/*
 * Finds a named object and turns an offset within its on-screen rect into a screen point, giving a
 * reason at the first check that fails.
 */
#include "automation/ScreenPoint.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace fo::automation {

std::optional<glm::vec2> ScreenPointOn(Driver& d, const std::string& path, glm::vec2 offset,
                                       Outcome* why) {
    const GameObject* object = d.engine().Find(path);
    if (!object) {
        *why = Outcome::Fail("no object at " + path);
        return std::nullopt;
    }
    if (!object->activeInHierarchy()) {
        *why = Outcome::Fail(path + " is not shown");
        return std::nullopt;
    }
    const UiSystem* ui = d.engine().services().Get<UiSystem>();
    const auto rect = ui ? ui->ScreenRectOf(*object) : std::nullopt;
    if (!rect) {
        *why = Outcome::Fail(path + " is not on a shown canvas");
        return std::nullopt;
    }
    // With centre (100, 50), size (40, 20) and offset (1, -1) this gives (120, 40), a corner of
    // the rect.
    return rect->center() + rect->size * 0.5f * offset;
}

}  // namespace fo::automation
