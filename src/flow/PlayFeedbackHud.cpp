/*
 * Turns hits and the player's state into marks, flashes, a radar and sounds. Start binds listeners
 * that feed feedback_ and watch_ as events arrive; Update then advances both by the frame's time,
 * builds picture_ and lets the Show methods redraw their widgets from that state. Within a frame
 * the order matters: WatchLastEnemies fills the positions that BuildRadar turns into marks, and
 * ShowRadar draws what BuildRadar left. Shapes are drawn in coordinates from 0 to 1, while the
 * radar picture uses -1 to 1 and is converted on drawing.
 */
#include "flow/PlayFeedbackHud.h"

#include "enemies/AircraftHealth.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/enemies/EnemyRegistry.h"
#include "platform/fpskit/enemies/Soldier.h"
#include "platform/fpskit/player/Player.h"
#include "platform/packages/MinimapMarker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShapeGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kEnemyMarkIcon = "MarkerEnemy";
const fo::Color kEnemyMarkColor = fo::Color::Rgba8(235, 60, 50);
constexpr float kMarkSize = 30.0f;  // canvas units

// Scales the colour's own alpha instead of replacing it, so calls can be stacked: at full strength
// the damage arc has 0.9, and its end step with 0.3 comes to 0.27. Factors outside 0 to 1 are
// clamped.
fo::Color WithAlpha(fo::Color c, float alpha) {
    c.a *= std::clamp(alpha, 0.0f, 1.0f);
    return c;
}

// Angles run clockwise from the top, as a compass bearing does, which is why sine gives x: 90
// degrees at radius 0.38 is (0.88, 0.5), the middle right.
glm::vec2 OnCircle(float degrees, float radius) {
    const float a = glm::radians(degrees);
    return glm::vec2(0.5f) + glm::vec2(std::sin(a), std::cos(a)) * radius;
}

HitMark MarkOf(fo::kit::EnemyHitKind kind) {
    switch (kind) {
        case fo::kit::EnemyHitKind::Hit:
            return HitMark::Hit;
        case fo::kit::EnemyHitKind::Kill:
            return HitMark::Kill;
        case fo::kit::EnemyHitKind::HeadShot:
            return HitMark::HeadShot;
    }
    return HitMark::Hit;
}

}  // namespace

void PlayFeedbackHud::Start() {
    if (fo::kit::KitEvents* events = fo::kit::KitEvents::Find(engine())) {
        BindKitEvents(*events);
    } else {
        fo::Log::Error("PlayFeedbackHud: the scene holds no KitEvents; hits show nothing");
    }
    // The minimap's marks arrive already placed, while the walls are scaled by DrawRadar; both
    // need the same range to line up.
    if (fo::packages::Minimap* map = minimap.Get()) {
        map->range = settings_.radarRange;
    }
}

void PlayFeedbackHud::BindKitEvents(fo::kit::KitEvents& events) {
    events_ = &events;
    hurt_ = events.playerHurt.AddListener(
        [this](const fo::kit::DamageInfo& damage, float hitPointsLeft) {
            feedback_.OnHurt(damage.amount, damage.origin);
            // The hit that takes the last hit points still reaches feedback_ but plays no hurt
            // sound.
            if (hitPointsLeft > 0.0f) {
                Play(sounds.hurt);
            }
        });
    enemyHit_ = events.enemyHitByPlayer.AddListener(
        [this](fo::kit::EnemyHitKind kind) { OnEnemyHit(MarkOf(kind)); });
    aircraftHit_ = events.aircraftHit.AddListener(
        [this](fo::GameObject& hit) { OnAircraftHit(hit.GetComponentInParent<AircraftHealth>()); });
}

void PlayFeedbackHud::OnAircraftHit(AircraftHealth* health) {
    // The aircraft's own listener (bound when the scene built it, before this one) has taken
    // the hit's damage already: a hit that destroyed it is the kill, marked once.
    if (!health || !health->destroyed()) {
        OnEnemyHit(HitMark::Hit);
    } else if (lastAircraftKilled_.Get() != health) {
        // Remembered so that more hits on the same destroyed aircraft give neither mark nor sound.
        lastAircraftKilled_ = health;
        OnEnemyHit(HitMark::Kill);
    }
}

void PlayFeedbackHud::OnEnemyHit(HitMark mark) {
    feedback_.OnEnemyHit(mark);
    // For the last-enemy watch a hit counts as having seen an enemy, aircraft hits included.
    watch_.NoteSeen();
    Play(mark == HitMark::Hit ? sounds.hit : sounds.kill);
}

void PlayFeedbackHud::Play(const fo::AudioClipPtr& clip) const {
    fo::AudioSource* source = audio.Get();
    if (source && clip && source->IsActiveAndEnabled()) {
        source->PlayOneShot(clip);
    }
}

void PlayFeedbackHud::OnDestroy() {
    if (fo::kit::KitEvents* events = events_.Get()) {
        events->playerHurt.RemoveListener(hurt_);
        events->enemyHitByPlayer.RemoveListener(enemyHit_);
        events->aircraftHit.RemoveListener(aircraftHit_);
    }
}

void PlayFeedbackHud::Update() {
    const auto dt = static_cast<float>(engine().time().deltaTime);
    // Health goes in before Advance, so the low-health answer below can rest on this frame's hit
    // points.
    if (const fo::kit::Player* p = player.Get()) {
        feedback_.SetHealth(p->hitPoints, p->maxHitPoints);
    }
    if (feedback_.Advance(dt)) {
        Play(sounds.lowHealth);
    }
    WatchLastEnemies(dt);
    BuildRadar();
    ShowHealth();
    ShowFlash();
    ShowDirection();
    ShowHitMark();
    ShowRadar();
}

void PlayFeedbackHud::WatchLastEnemies(float dt) {
    lastEnemyPositions_.clear();
    const fo::kit::EnemyRegistry* registry = fo::kit::EnemyRegistry::Find(engine());
    if (!registry) {
        watch_.Advance(dt, 0, false);
        return;
    }
    int alive = 0;
    bool seen = false;
    for (const fo::kit::Soldier* soldier : registry->Soldiers()) {
        // The dead, the friendly and the disabled are left out of the count, the sight test and
        // the positions alike, so all three describe the same soldiers.
        if (soldier->IsDead() || soldier->IsFriendly() || !soldier->IsActiveAndEnabled()) {
            continue;
        }
        ++alive;
        seen = seen || soldier->CanSeePlayer();
        lastEnemyPositions_.push_back(soldier->transform().Position());
    }
    watch_.Advance(dt, alive, seen);
    // Positions are gathered before it is known whether they are wanted, since the watch first
    // needs the full count; when it is not marking, the emptied list leaves BuildRadar nothing to
    // add.
    if (!watch_.marking()) {
        lastEnemyPositions_.clear();
    }
}

void PlayFeedbackHud::BuildRadar() {
    const fo::kit::Player* p = player.Get();
    if (!p) {
        // The picture persists between frames, so without a player its last walls and marks are
        // wiped, not left standing.
        picture_.outline.clear();
        picture_.marks.clear();
        return;
    }
    const glm::vec3 here = p->transform().Position();
    // DrawRadar empties picture_.marks first, so it has to run before the marks are appended
    // below.
    DrawRadar(outline_, here, p->AimDirection(), settings_.radarRange, picture_);
    if (const fo::packages::Minimap* map = minimap.Get()) {
        for (const fo::packages::MinimapMark& mark : map->Marks()) {
            picture_.marks.push_back({mark.mapPosition, mark.marker->icon, mark.marker->color,
                                      mark.clamped, mark.marker});
        }
    }
    for (const glm::vec3& enemy : lastEnemyPositions_) {
        RadarMark mark{{}, kEnemyMarkIcon, kEnemyMarkColor, false};
        mark.at = RadarPoint(enemy, here, settings_.radarRange, &mark.onEdge);
        picture_.marks.push_back(mark);
    }
}

void PlayFeedbackHud::ShowHealth() {
    const float fraction = feedback_.healthFraction();
    if (fo::Image* fill = widgets.healthFill.Get()) {
        fill->SetFillAmount(fraction);
        // The low-health flag is tested first and wins over the fraction; otherwise anything below
        // 0.65 is amber, and 0.65 itself is already green.
        fill->color = feedback_.lowHealth() ? fo::Color::Rgba8(225, 50, 45)
                      : fraction < 0.65f    ? fo::Color::Rgba8(235, 190, 50)
                                            : fo::Color::Rgba8(80, 200, 95);
    }
    if (fo::Text* number = widgets.healthNumber.Get()) {
        const std::string shown = std::to_string(feedback_.healthNumber());
        // Compared first so the text is set only when the number changes, not every frame.
        if (number->text() != shown) {
            number->SetText(shown);
        }
    }
    if (fo::GameObject* warning = widgets.lowHealthWarning.Get()) {
        warning->SetActive(feedback_.lowHealth());
        if (auto* text = warning->GetComponent<fo::Text>()) {
            // A slow pulse on game time, so a paused game holds it still.
            const double t = engine().time().time;
            // The absolute sine runs from 0 to 1, so alpha moves between 0.55 and 1.0, one pulse
            // taking about 1.05 seconds (pi / 3).
            text->SetAlpha(0.55f + 0.45f * static_cast<float>(std::abs(std::sin(t * 3.0))));
        }
    }
}

void PlayFeedbackHud::ShowFlash() {
    fo::ShapeGraphic* flash = widgets.damageFlash.Get();
    if (!flash) {
        return;
    }
    flash->Clear();
    const float strength = feedback_.flashStrength();
    flash->gameObject().SetActive(strength > 0.0f);
    if (strength <= 0.0f) {
        return;
    }
    // A frame of red thickest at the screen's edge, fading to nothing inwards.
    const fo::Color edge = WithAlpha(fo::Color::Rgba8(210, 20, 20), 0.8f * strength);
    const fo::Color clear = WithAlpha(edge, 0.0f);
    // At full strength the frame is 0.16 deep at the sides and 0.256 at top and bottom; as
    // strength nears 0 these shrink towards 0.06 and 0.096.
    const float dx = 0.06f + 0.1f * strength;
    const float dy = dx * 1.6f;
    const glm::vec2 o[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec2 in[4] = {{dx, dy}, {1 - dx, dy}, {1 - dx, 1 - dy}, {dx, 1 - dy}};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        flash->AddQuad({o[i], edge}, {o[j], edge}, {in[j], clear}, {in[i], clear});
    }
}

void PlayFeedbackHud::ShowDirection() {
    fo::ShapeGraphic* ring = widgets.damageDirection.Get();
    const fo::kit::Player* p = player.Get();
    if (!ring) {
        return;
    }
    ring->Clear();
    // Empty when there is no player to measure from; the arc is then hidden even if its strength
    // is not yet spent.
    const auto bearing =
        p ? feedback_.DamageBearing(p->transform().Position(), p->AimDirection()) : std::nullopt;
    const float strength = feedback_.directionStrength();
    ring->gameObject().SetActive(bearing.has_value() && strength > 0.0f);
    if (!bearing || strength <= 0.0f) {
        return;
    }
    // An arc on the ring towards the shooter, brightest in its middle, and a tip beyond it.
    const fo::Color red = WithAlpha(fo::Color::Rgba8(235, 40, 30), 0.9f * strength);
    constexpr int kSteps = 8;
    constexpr float kHalfArc = 22.0f;
    for (int i = 0; i < kSteps; ++i) {
        // Eight steps of 5.5 degrees cover 22 degrees on either side of the bearing.
        const float a0 = *bearing - kHalfArc + 2 * kHalfArc * i / kSteps;
        const float a1 = *bearing - kHalfArc + 2 * kHalfArc * (i + 1) / kSteps;
        // Brightness goes by the step's middle: step 0 sits at 0.0625 and gets 1 - 0.4375 * 1.6 =
        // 0.3, while step 3 at 0.4375 gets 0.9.
        const float mid = 1.0f - std::abs((i + 0.5f) / kSteps - 0.5f) * 1.6f;
        const fo::Color c = WithAlpha(red, mid);
        ring->AddQuad({OnCircle(a0, 0.38f), c}, {OnCircle(a1, 0.38f), c}, {OnCircle(a1, 0.45f), c},
                      {OnCircle(a0, 0.45f), c});
    }
    ring->AddTriangle({OnCircle(*bearing - 7.0f, 0.46f), red}, {OnCircle(*bearing, 0.5f), red},
                      {OnCircle(*bearing + 7.0f, 0.46f), red});
}

void PlayFeedbackHud::ShowHitMark() {
    fo::ShapeGraphic* marker = widgets.hitMarker.Get();
    if (!marker) {
        return;
    }
    marker->Clear();
    const HitMark mark = feedback_.hitMark();
    marker->gameObject().SetActive(mark != HitMark::None);
    if (mark == HitMark::None) {
        return;
    }
    // Four strokes on the diagonals: white for a hit, red and longer for a kill, gold and
    // longest, with a ring, for a head shot.
    const float strength = 0.35f + 0.65f * feedback_.hitMarkStrength();
    const fo::Color color = mark == HitMark::Hit    ? fo::Color::Rgba8(255, 255, 255)
                            : mark == HitMark::Kill ? fo::Color::Rgba8(240, 45, 40)
                                                    : fo::Color::Rgba8(255, 200, 40);
    const float outer = mark == HitMark::Hit ? 0.36f : mark == HitMark::Kill ? 0.44f : 0.5f;
    const float width = mark == HitMark::Hit ? 0.05f : 0.07f;
    for (float degrees : {45.0f, 135.0f, 225.0f, 315.0f}) {
        marker->AddLine(OnCircle(degrees, 0.16f), OnCircle(degrees, outer), width,
                        WithAlpha(color, strength));
    }
    if (mark == HitMark::HeadShot) {
        for (int i = 0; i < 16; ++i) {
            marker->AddLine(OnCircle(22.5f * i, 0.3f), OnCircle(22.5f * (i + 1), 0.3f), 0.035f,
                            WithAlpha(color, strength));
        }
    }
}

void PlayFeedbackHud::ShowRadar() {
    fo::ShapeGraphic* radar = widgets.radar.Get();
    if (!radar) {
        return;
    }
    radar->Clear();
    // Radar coordinates have the player at 0 and the edges at -1 and 1; this turns them into 0.5,
    // 0 and 1.
    const auto map = [](glm::vec2 p) { return (p + 1.0f) * 0.5f; };
    const fo::Color ground = fo::Color::Rgba8(12, 22, 16, 200);
    radar->AddQuad({{0, 0}, ground}, {{1, 0}, ground}, {{1, 1}, ground}, {{0, 1}, ground});
    const fo::Color rim = fo::Color::Rgba8(150, 220, 160, 200);
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        radar->AddLine(corners[i], corners[(i + 1) % 4], 0.015f, rim);
    }
    const fo::Color wall = fo::Color::Rgba8(200, 215, 200, 210);
    for (const GroundSegment& piece : picture_.outline) {
        radar->AddLine(map(piece.a), map(piece.b), 0.012f, wall);
    }
    // The player: an arrow at the centre along the heading.
    const glm::vec2 h = picture_.heading;
    // The heading turned a quarter clockwise: facing (0, 1) gives side (1, 0), so the arrow's tip
    // lies at (0.5, 0.575) and its base corners at (0.545, 0.455) and (0.455, 0.455).
    const glm::vec2 side(h.y, -h.x);
    const glm::vec2 c(0.5f);
    const fo::Color me = fo::Color::Rgba8(90, 200, 255);
    radar->AddTriangle({c + h * 0.075f, me}, {c - h * 0.045f + side * 0.045f, me},
                       {c - h * 0.045f - side * 0.045f, me});
    ShowRadarMarks();
}

void PlayFeedbackHud::ShowRadarMarks() {
    fo::GameObject* holder = widgets.radarMarks.Get();
    if (!holder) {
        return;
    }
    // Pictures that no longer exist are dropped first, so the loop below replaces them and each
    // Get() further down yields an image.
    std::erase_if(markPictures_, [](const fo::Ref<fo::Image>& image) { return !image; });
    // The pool grows to the largest number of marks met and is not shrunk to fit; surplus pictures
    // are switched off and reused later.
    while (markPictures_.size() < picture_.marks.size()) {
        const std::string name = "Mark" + std::to_string(markPictures_.size() + 1);
        fo::Image* image =
            fo::CreateImage(*holder, name, "", fo::Anchor::Center, {0, 0}, {kMarkSize, kMarkSize});
        image->raycastTarget = false;
        markPictures_.emplace_back(image);
    }
    for (std::size_t i = 0; i < markPictures_.size(); ++i) {
        fo::Image* image = markPictures_[i].Get();
        const bool used = i < picture_.marks.size();
        image->gameObject().SetActive(used);
        if (!used) {
            continue;
        }
        const RadarMark& mark = picture_.marks[i];
        if (image->spriteName() != mark.icon) {
            image->SetSprite(mark.icon);
        }
        // A mark held on the edge (beyond the range) shows smaller.
        image->color = mark.color;
        fo::UiRect& rect = fo::UiRect::Of(image->gameObject());
        // Both anchors sit on the mark's point as a fraction of the holder, with no offset, so
        // marks keep their place at any radar size: (-1, 0) becomes (0, 0.5).
        rect.anchorMin = rect.anchorMax = (mark.at + 1.0f) * 0.5f;
        rect.pivot = glm::vec2(0.5f);
        rect.anchoredPosition = glm::vec2(0.0f);
        rect.sizeDelta = glm::vec2(mark.onEdge ? kMarkSize * 0.75f : kMarkSize);
    }
}
