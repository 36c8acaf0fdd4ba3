/*
 * Puts the fight feedback together: it creates the flash, marks, health bar and radar as objects
 * under the HUD's feedback layer, gathers their pointers in one HudFeedbackWidgets and hands that
 * to a PlayFeedbackHud on the same layer. The bar and radar helpers fill in their own fields of
 * that shared struct. The component also gets its sounds, audio source, player, minimap and
 * low-health line before it is returned. Of the two public builders, the shorter finds the layout
 * and passes it to the other.
 */
#include "scenes/gameplay/FeedbackHud.h"

#include "core/HudLayout.h"
#include "core/MapContent.h"
#include "flow/PlayFeedbackHud.h"
#include "missions/GameContent.h"
#include "missions/StoredLevelNumber.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/packages/MinimapMarker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShapeGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "scenes/gameplay/GameplayHud.h"

#include <string>

namespace {

// A UI object at the indicator's placement (the centre, sized 100, when the layout lacks it).
fo::GameObject& Placed(fo::GameObject& parent, const HudLayout& layout, const char* name) {
    // A missing entry is logged but the object is still placed, from a default HudPlacement, so
    // one gap in the layout does not stop the HUD from being built.
    fo::GameObject& object = *fo::CreateUiObject(parent, name);
    const HudPlacement* at = layout.FindIndicator(name);
    if (!at) {
        fo::Log::Errorf("hud layout: no placement for the indicator \"{}\"", name);
    }
    const HudPlacement placement = at ? *at : HudPlacement{};
    fo::UiRect::Anchored(object, placement.anchor, placement.position, placement.size);
    return object;
}

fo::ShapeGraphic* Shapes(fo::GameObject& object) {
    return object.AddComponent<fo::ShapeGraphic>();
}

void BuildHealthBar(fo::GameObject& layer, const HudLayout& layout, HudFeedbackWidgets& out) {
    fo::GameObject& bar = Placed(layer, layout, "HealthBar");
    // The parts take their size from the placed bar, so a change in the layout carries through.
    // With a bar of 300 by 60, the fill is 292 by 52, leaving a rim of 4 on each side, and the
    // number's font size is 42.
    const glm::vec2 size = fo::UiRect::Of(bar).sizeDelta;
    fo::Image* back = fo::CreateImage(bar, "Back", "", fo::Anchor::Center, {0, 0}, size);
    back->color = fo::Color::Rgba8(10, 14, 18, 160);
    fo::Image* fill =
        fo::CreateImage(bar, "Fill", "", fo::Anchor::Center, {0, 0}, size - glm::vec2(8.0f));
    fill->type = fo::ImageType::Filled;
    fill->fillMethod = fo::FillMethod::Horizontal;
    fill->fillOrigin = fo::FillOrigin::Left;
    fo::Text* number =
        fo::CreateText(bar, "Number", "100", fo::Anchor::Center, {0, 0}, size - glm::vec2(8.0f));
    number->color = fo::Color::White();
    number->alignment = fo::TextAnchor::MiddleCenter;
    number->fontSize = static_cast<int>(size.y * 0.7f);
    // The bar is for reading only; with raycasts off it takes no touches from the controls under
    // it.
    for (fo::Graphic* g : {static_cast<fo::Graphic*>(back), static_cast<fo::Graphic*>(fill),
                           static_cast<fo::Graphic*>(number)}) {
        g->raycastTarget = false;
    }
    out.healthFill = fill;
    out.healthNumber = number;

    fo::GameObject& warning = Placed(layer, layout, "LowHealthWarning");
    auto* text = warning.AddComponent<fo::Text>("LOW HEALTH");
    text->color = fo::Color::Rgba8(255, 70, 60);
    text->alignment = fo::TextAnchor::MiddleCenter;
    text->fontSize = static_cast<int>(fo::UiRect::Of(warning).sizeDelta.y * 0.7f);
    text->raycastTarget = false;
    warning.SetActive(false);
    out.lowHealthWarning = &warning;
}

void BuildRadar(fo::GameObject& layer, const HudLayout& layout, HudFeedbackWidgets& out) {
    fo::GameObject& radar = Placed(layer, layout, "Radar");
    out.radar = Shapes(radar);
    out.radarMarks = fo::CreateUiObject(radar, "Marks");
}

// The level's own health objective sets where the warning starts.
float LowHealthLine(fo::Engine& engine, const GameContent& content, float fallback) {
    // Takes the first player-health objective with a positive value on the stored level. With a
    // fallback of 30, an objective of 50 gives 50; one of 0, or a level number not in the content,
    // gives 30.
    const int number = StoredLevelNumber(engine, "feedback HUD");
    for (const LevelContent& level : content.levels) {
        if (level.levelNo != number) {
            continue;
        }
        for (const Objective& objective : level.details.objectiveTasks) {
            if (objective.task == ObjectiveKind::PlayerHealth && objective.healthToKeep > 0.0f) {
                return objective.healthToKeep;
            }
        }
    }
    return fallback;
}

HudFeedbackSounds SoundsOf(const fo::ClipLibrary* clips) {
    if (!clips) {
        return {};
    }
    // The values are matched by position, so their order must follow the fields of
    // HudFeedbackSounds; swapped clips would still compile.
    return {clips->Get("Hurt"), clips->Get("HitMarker"), clips->Get("KillMarker"),
            clips->Get("LowHealth")};
}

}  // namespace

PlayFeedbackHud* BuildFeedbackHud(fo::Engine& engine, const GameplayHud& hud,
                                  const HudLayout& layout, fo::kit::Player* player,
                                  const GameContent& content) {
    if (!hud.feedbackLayer) {
        fo::Log::Error("gameplay scene: the HUD has no feedback layer; no health bar or radar");
        return nullptr;
    }
    fo::GameObject& layer = *hud.feedbackLayer;
    HudFeedbackWidgets widgets;
    // The flash is made first, so the marks and bars created after it lie over it; unlike them it
    // takes no placement from the layout.
    fo::GameObject* flash = fo::CreateUiObject(layer, "DamageFlash");
    widgets.damageFlash = Shapes(*flash);
    flash->SetActive(false);
    widgets.damageDirection = Shapes(Placed(layer, layout, "DamageDirection"));
    widgets.hitMarker = Shapes(Placed(layer, layout, "HitMarker"));
    BuildHealthBar(layer, layout, widgets);
    BuildRadar(layer, layout, widgets);

    const MapContent* map = engine.services().Get<MapContent>();
    // Without map content the component gets an empty outline, and the rest of the feedback is
    // built as usual.
    auto* view = layer.AddComponent<PlayFeedbackHud>(
        layout.feedback, map ? BaseOutline(*map) : std::vector<GroundSegment>{});
    view->widgets = widgets;
    view->sounds = SoundsOf(engine.services().Get<fo::ClipLibrary>());
    auto* audio = layer.AddComponent<fo::AudioSource>();
    audio->SetPlayOnAwake(false);
    view->audio = audio;
    view->player = player;
    // Finds just what exists now, so the minimap has to be built before this HUD.
    view->minimap = engine.FindObjectOfType<fo::packages::Minimap>(true);
    view->SetLowHealthThreshold(LowHealthLine(engine, content, layout.feedback.lowHealthBelow));
    return view;
}

PlayFeedbackHud* BuildFeedbackHud(fo::Engine& engine, const GameplayHud& hud,
                                  fo::kit::Player* player, const GameContent& content) {
    const HudLayout* layout = engine.services().Get<HudLayout>();
    if (!layout) {
        fo::Log::Error("gameplay scene: no HUD layout is loaded; the feedback uses defaults");
        return BuildFeedbackHud(engine, hud, HudLayout{}, player, content);
    }
    return BuildFeedbackHud(engine, hud, *layout, player, content);
}
