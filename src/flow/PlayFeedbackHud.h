#pragma once
// The level screen's fight feedback: keeps HudFeedback, the radar and LastEnemyWatch up to
// date from the kit's events and the scene (the player's hit points and pose, the enemy
// registry, the minimap's marks), writes what they hold into the screen's widgets every
// frame, and plays the hurt, hit-mark and low-health sounds. The scene builder makes the
// widgets and hands them in; any one missing is skipped.
//
// Listens to KitEvents::playerHurt, enemyHitByPlayer and aircraftHit (immediate events).

#include "core/HudFeedbackSettings.h"
#include "flow/HudFeedback.h"
#include "flow/LastEnemyWatch.h"
#include "flow/RadarPicture.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace fo {
class AudioSource;
class Image;
class ShapeGraphic;
class Text;
namespace kit {
class KitEvents;
class Player;
}  // namespace kit
namespace packages {
class Minimap;
}
}  // namespace fo

class AircraftHealth;

struct HudFeedbackWidgets {
    fo::Ref<fo::Image> healthFill;
    fo::Ref<fo::Text> healthNumber;
    fo::Ref<fo::GameObject> lowHealthWarning;
    fo::Ref<fo::ShapeGraphic> damageFlash;
    fo::Ref<fo::ShapeGraphic> damageDirection;
    fo::Ref<fo::ShapeGraphic> hitMarker;
    fo::Ref<fo::ShapeGraphic> radar;
    fo::Ref<fo::GameObject> radarMarks;  // holds one picture per mark, made as needed
};

struct HudFeedbackSounds {
    fo::AudioClipPtr hurt;
    fo::AudioClipPtr hit;
    fo::AudioClipPtr kill;
    fo::AudioClipPtr lowHealth;
};

class PlayFeedbackHud : public fo::Component {
public:
    PlayFeedbackHud(const HudFeedbackSettings& settings, std::vector<GroundSegment> outline)
        : settings_(settings),
          feedback_(settings),
          watch_(settings.markLastEnemies, settings.lastEnemiesAtMost,
                 settings.lastEnemyUnseenSeconds),
          outline_(std::move(outline)) {}

    HudFeedbackWidgets widgets;
    HudFeedbackSounds sounds;
    fo::Ref<fo::AudioSource> audio;
    fo::Ref<fo::kit::Player> player;
    fo::Ref<fo::packages::Minimap> minimap;

    void SetLowHealthThreshold(float below) { feedback_.SetLowHealthThreshold(below); }

    const HudFeedback& feedback() const { return feedback_; }
    const LastEnemyWatch& lastEnemies() const { return watch_; }
    // The radar as drawn this frame.
    const RadarPicture& radarPicture() const { return picture_; }
    // World units from the player to the radar's edge.
    float radarRange() const { return settings_.radarRange; }

    std::string TypeName() const override { return "PlayFeedbackHud"; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindKitEvents(fo::kit::KitEvents& events);
    void OnEnemyHit(HitMark mark);
    void OnAircraftHit(AircraftHealth* health);
    void Play(const fo::AudioClipPtr& clip) const;
    void WatchLastEnemies(float dt);
    void BuildRadar();
    void ShowHealth();
    void ShowFlash();
    void ShowDirection();
    void ShowHitMark();
    void ShowRadar();
    void ShowRadarMarks();

    HudFeedbackSettings settings_;
    HudFeedback feedback_;
    LastEnemyWatch watch_;
    std::vector<GroundSegment> outline_;
    RadarPicture picture_;
    std::vector<glm::vec3> lastEnemyPositions_;
    std::vector<fo::Ref<fo::Image>> markPictures_;
    fo::Ref<fo::kit::KitEvents> events_;
    fo::Ref<AircraftHealth> lastAircraftKilled_;
    fo::Event<>::Id hurt_ = 0, enemyHit_ = 0, aircraftHit_ = 0;
};
