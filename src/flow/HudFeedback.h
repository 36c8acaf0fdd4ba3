#pragma once
// What the level screen tells the player about the fight, as plain state: the health bar's
// fraction and number, the red edge flash (as strong as the hit, fading on game time), the
// way to whoever fired the last hit (relative to where the player looks), the hit mark on the
// crosshair (hit, kill or head shot) and the low-health warning with its beep. Fed by the
// kit's events through PlayFeedbackHud; knows no engine, so it is tested by calling it.

#include "core/HudFeedbackSettings.h"

#include <glm/glm.hpp>

#include <optional>

enum class HitMark { None, Hit, Kill, HeadShot };

class HudFeedback {
public:
    explicit HudFeedback(const HudFeedbackSettings& settings) : settings_(settings) {}

    // Health below `below` warns (the level's own health objective, or the content's value).
    void SetLowHealthThreshold(float below) { lowHealthBelow_ = below; }
    float lowHealthThreshold() const { return lowHealthBelow_; }

    void SetHealth(float hitPoints, float maxHitPoints);
    // A hit taken: its damage, and where it came from when known (the direction indicator
    // shows only then). Health is set separately.
    void OnHurt(float amount, std::optional<glm::vec3> origin);
    // A hit the player made; a stronger mark replaces a weaker one still showing.
    void OnEnemyHit(HitMark mark);
    // Game time passing; true when the low-health beep is due now.
    bool Advance(float seconds);

    float healthFraction() const;
    // Whole hit points as the bar shows them: rounded up, so a live player never reads 0.
    int healthNumber() const;
    bool lowHealth() const;

    // 0 none .. 1 full red edge.
    float flashStrength() const { return flash_; }

    // The last hit's origin relative to the player at `position` looking along `forward`:
    // degrees clockwise from straight ahead (90 right, 180 behind, -90 left). Empty when no
    // hit with a known origin is showing, or the origin is where the player stands.
    std::optional<float> DamageBearing(glm::vec3 position, glm::vec3 forward) const;
    // 1 just hit .. 0 gone; the indicator fades with it.
    float directionStrength() const;

    HitMark hitMark() const {
        return hitMarkAge_ < settings_.hitMarkerSeconds ? hitMark_ : HitMark::None;
    }
    // 1 just marked .. 0 gone.
    float hitMarkStrength() const;

private:
    HudFeedbackSettings settings_;
    float lowHealthBelow_ = settings_.lowHealthBelow;
    float hitPoints_ = 100.0f;
    float maxHitPoints_ = 100.0f;
    float flash_ = 0.0f;
    std::optional<glm::vec3> origin_;
    float directionAge_ = 0.0f;
    HitMark hitMark_ = HitMark::None;
    float hitMarkAge_ = 0.0f;
    bool wasLow_ = false;
    float beepWait_ = 0.0f;
};
