/*
 * Turns hits, health and elapsed game time into values a screen can read at will. OnHurt and
 * OnEnemyHit start or strengthen an effect, Advance ages the effects, and the strength getters
 * work out each fade without changing anything. Nothing fades or beeps unless Advance is called.
 */
#include "flow/HudFeedback.h"

#include <algorithm>
#include <cmath>

void HudFeedback::SetHealth(float hitPoints, float maxHitPoints) {
    // A maximum below 1 becomes 1, so healthFraction cannot divide by zero.
    maxHitPoints_ = std::max(maxHitPoints, 1.0f);
    hitPoints_ = std::clamp(hitPoints, 0.0f, maxHitPoints_);
}

void HudFeedback::OnHurt(float amount, std::optional<glm::vec3> origin) {
    // Written as a negation so that NaN is turned away too.
    if (!(amount > 0.0f)) {
        return;
    }
    const float strength =
        std::clamp(amount / settings_.flashFullDamage, settings_.flashLeast, 1.0f);
    // A weak hit does not dim a stronger flash that is still fading.
    flash_ = std::max(flash_, strength);
    if (origin) {
        origin_ = origin;
        directionAge_ = 0.0f;
    }
}

void HudFeedback::OnEnemyHit(HitMark mark) {
    if (mark == HitMark::None) {
        return;
    }
    // A kill in the same burst as a hit keeps the kill's mark up to its full time.
    if (hitMark() == HitMark::None || mark >= hitMark_) {
        hitMark_ = mark;
        hitMarkAge_ = 0.0f;
    }
}

bool HudFeedback::Advance(float seconds) {
    const float dt = std::max(seconds, 0.0f);
    flash_ = std::max(0.0f, flash_ - dt / settings_.flashSeconds);
    directionAge_ += dt;
    if (origin_ && directionAge_ >= settings_.directionSeconds) {
        origin_.reset();
    }
    hitMarkAge_ += dt;
    // The beep sounds when health first drops below the line, then every beepSeconds.
    const bool low = lowHealth();
    bool beep = false;
    if (low && !wasLow_) {
        beep = true;
        beepWait_ = settings_.lowHealthBeepSeconds;
    } else if (low) {
        beepWait_ -= dt;
        if (beepWait_ <= 0.0f) {
            beep = true;
            // Adding the interval keeps the overshoot: a wait of 0.1 less a 0.3 step is -0.2, and
            // with a 2 second interval the next wait is 1.8.
            beepWait_ += settings_.lowHealthBeepSeconds;
        }
    }
    wasLow_ = low;
    return beep;
}

float HudFeedback::healthFraction() const {
    return hitPoints_ / maxHitPoints_;
}

int HudFeedback::healthNumber() const {
    // The small slack hides rounding noise: 50.00005 reads 50, while 50.2 reads 51.
    return static_cast<int>(std::ceil(hitPoints_ - 1e-4f));
}

bool HudFeedback::lowHealth() const {
    return hitPoints_ > 0.0f && hitPoints_ < lowHealthBelow_;
}

std::optional<float> HudFeedback::DamageBearing(glm::vec3 position, glm::vec3 forward) const {
    if (!origin_) {
        return std::nullopt;
    }
    const glm::vec2 to(origin_->x - position.x, origin_->z - position.z);
    const glm::vec2 ahead(forward.x, forward.z);
    if (glm::length(to) < 1e-3f || glm::length(ahead) < 1e-6f) {
        return std::nullopt;
    }
    // Compass angles on the ground plane (x east, z north): clockwise seen from above.
    const float toAngle = std::atan2(to.x, to.y);
    const float aheadAngle = std::atan2(ahead.x, ahead.y);
    float degrees = glm::degrees(toAngle - aheadAngle);
    // Picks the short way round: 170 less -170 is 340, which becomes -20.
    degrees = std::remainder(degrees, 360.0f);
    return degrees;
}

float HudFeedback::directionStrength() const {
    if (!origin_) {
        return 0.0f;
    }
    return std::clamp(1.0f - directionAge_ / settings_.directionSeconds, 0.0f, 1.0f);
}

float HudFeedback::hitMarkStrength() const {
    if (hitMark() == HitMark::None) {
        return 0.0f;
    }
    return std::clamp(1.0f - hitMarkAge_ / settings_.hitMarkerSeconds, 0.0f, 1.0f);
}
