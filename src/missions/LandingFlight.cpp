/*
 * Runs the flight as a coroutine between two positions read at the first enable, so moving the
 * landing point later does not bend the path.
 */
#include "missions/LandingFlight.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

#include <glm/glm.hpp>

#include <algorithm>

void LandingFlight::OnEnable() {
    if (started_) {
        return;
    }
    // Set before the landing point is looked up, so a later enable does not try again.
    started_ = true;
    engine().SetTimeScale(1.0);
    fo::GameObject* end = landingPoint.Get();
    if (!end) {
        fo::Log::Errorf("landing flight {}: no landing point; it stays where it is",
                        gameObject().Path());
        return;
    }
    StartRoutine(Fly(transform().Position(), end->transform().Position()));
}

fo::Routine LandingFlight::Fly(glm::vec3 start, glm::vec3 end) {
    double elapsed = 0.0;
    // At 25 of the default 50 seconds the fraction is 0.5. With flightSeconds at 0 the loop and
    // its division are skipped.
    while (elapsed < flightSeconds) {
        const auto fraction = static_cast<float>(std::clamp(elapsed / flightSeconds, 0.0, 1.0));
        transform().SetPosition(glm::mix(start, end, fraction));
        elapsed += engine().time().deltaTime;
        co_await fo::WaitForEndOfFrame();
    }
    transform().SetPosition(end);
    reached_ = true;
}
