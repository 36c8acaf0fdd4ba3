// The level screen's fight feedback as the gameplay scene builds it: where the indicators
// sit (clear of the buttons and the ad banners, taking no touches) and what they show after
// the kit reports a hit taken, a hit made and a mission object on the radar.

#include "scenes/gameplay/FeedbackHud.h"

#include "controls/RemoteWeaponButtons.h"
#include "core/HudLayout.h"
#include "core/MenuContent.h"
#include "core/SavedKeys.h"
#include "core/ScreenLayouts.h"
#include "core/Wallet.h"
#include "enemies/AircraftHealth.h"
#include "flow/PlayFeedbackHud.h"
#include "missions/GameContent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/KitEvents.h"
#include "platform/fpskit/player/Player.h"
#include "platform/packages/MinimapMarker.h"
#include "platform/store/MemoryStore.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/touchinput/VirtualButton.h"
#include "platform/touchinput/VirtualJoystick.h"
#include "platform/touchinput/VirtualTouchpad.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ShapeGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/ScreenLayoutApply.h"
#include "scenes/gameplay/GameplayHud.h"
#include "scenes/gameplay/ShopHud.h"
#include "scenes/gameplay/TouchControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds the level screen's HUD from the layout in the source tree's content folder and drives it
// as a fight would. The fixture installs UI, touch and audio on one engine, then builds the
// gameplay HUD, the touch controls and, last, the feedback view that needs both the HUD and the
// player. Tests damage the player, invoke kit events or place a marker, run frames on a
// deterministic clock, and read the outcome from scene objects, the view's own state and the clips
// the headless audio backend recorded.
std::filesystem::path ShippedHud() {
    return std::filesystem::path(__FILE__).parent_path() / "../../content" / kHudFile;
}

bool Overlap(const fo::Rect2D& a, const fo::Rect2D& b) {
    // Both sides must be positive, so rects that merely share an edge do not count: neighbours at
    // x 0..100 and 100..200 intersect in a width of 0.
    const fo::Rect2D i = a.Intersect(b);
    return i.size.x > 0.0f && i.size.y > 0.0f;
}

// The rect of a placement on a 1920-wide canvas `height` tall (the canvas matches the width).
fo::Rect2D OnCanvas(const HudPlacement& p, float height) {
    const glm::vec2 canvas{1920.0f, height};
    const glm::vec2 a = fo::AnchorPoint(p.anchor);
    // The anchor is both a point on the canvas and the pivot inside the rect. With an anchor point
    // of (1, 1), position (-20, -30) and size 200 x 100 on a 1080 canvas, the minimum corner is
    // (1920 - 20 - 200, 1080 - 30 - 100) = (1700, 950).
    return {a * canvas + p.position - a * p.size, p.size};
}

// Members are destroyed in reverse order, so the engine goes before the clock, audio, store, UI
// and touch input it works with; keep it declared below them. What is declared after the engine
// goes earlier still, but the destructor's Shutdown() has run by then.
class FeedbackHud : public ::testing::Test {
protected:
    fo::DeterministicClock clock;
    fo::HeadlessAudioBackend audioBackend{clock};
    fo::AudioSystem audio{audioBackend};
    fo::ClipLibrary clips;
    fo::MemoryStore store;
    std::unique_ptr<fo::UiSystem> ui;
    std::unique_ptr<fo::touch::TouchInput> rigOwner;
    fo::Engine engine{clock};
    fo::LogCapture log;
    HudLayout layout;
    GameContent content;
    GameplayHud hud;
    TouchControls controls;
    fo::kit::KitEvents* events = nullptr;
    fo::kit::Player* player = nullptr;
    fo::packages::Minimap* minimap = nullptr;
    PlayFeedbackHud* view = nullptr;

    FeedbackHud() {
        ui = fo::UiSystem::Install(engine);
        rigOwner = fo::touch::TouchInput::Install(engine);
        engine.services().Provide<fo::KeyValueStore>(&store);
        audio.Install(engine);
        engine.services().Provide<fo::ClipLibrary>(&clips);
        HudLayoutLoad load = LoadHudLayout(ShippedHud());
        // A fatal assertion returns from its function and cannot be used in a constructor, so a
        // failed load is recorded here and the body goes on.
        EXPECT_FALSE(load.error) << *load.error;
        layout = load.layout;
        events = engine.CreateObject("KitEvents")->AddComponent<fo::kit::KitEvents>();
        hud = BuildGameplayHud(engine, MenuContent{});
        player = engine.CreateObject("Player")->AddComponent<fo::kit::Player>();
        minimap = engine.CreateObject("Minimap")->AddComponent<fo::packages::Minimap>();
        minimap->centre = &player->gameObject();
        TouchControlTargets targets;
        targets.wallet = engine.CreateObject("Wallet")->AddComponent<Wallet>();
        targets.player = player;
        targets.relay = engine.CreateObject("WeaponRelay")->AddComponent<RemoteWeaponButtons>();
        controls = BuildTouchControls(engine, hud, layout, targets);
        view = BuildFeedbackHud(engine, hud, layout, player, content);
        engine.AdvanceFrames(1);
    }
    ~FeedbackHud() override { engine.Shutdown(); }

    // Indicators sit under the Feedback node by the names the layout uses, so one name from
    // HudIndicatorNames() finds both the placement and the object.
    fo::GameObject& Indicator(const std::string& name) {
        fo::GameObject* o = engine.Find("GamePlayCanvas/GamePlayPanel/Feedback/" + name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool Shown(const std::string& name) { return Indicator(name).activeInHierarchy(); }
    // The clips started since the last call, by name.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const fo::AudioEvent& e : audioBackend.Events(fo::AudioEventKind::Start)) {
            names.push_back(e.clip);
        }
        // Clearing makes the next call list newer starts alone. Tests also call Played() and drop
        // the result, to discard clips from earlier steps.
        audioBackend.ClearEvents();
        return names;
    }
};

TEST_F(FeedbackHud, IndicatorsSitWhereTheLayoutSaysClearOfButtonsAndBanners) {
    ASSERT_NE(view, nullptr);
    for (std::string_view name : HudIndicatorNames()) {
        const HudPlacement* placement = layout.FindIndicator(name);
        ASSERT_NE(placement, nullptr) << name;
        // The live UI must put the indicator where OnCanvas computes it. That lets the banner
        // checks below use the formula for a screen shape the UI is not set to.
        EXPECT_EQ(ui->ScreenRectOf(Indicator(std::string(name))), OnCanvas(*placement, 1080.0f))
            << name;
        // A banner takes up to an eighth of the screen's height at the top and the bottom, on
        // a wide screen and on a 4:3 one (where the canvas is 1440 tall).
        for (const float height : {1080.0f, 1440.0f}) {
            const fo::Rect2D at = OnCanvas(*placement, height);
            // Here y grows upwards, so min is the lower edge. At 1080 the indicator must stay
            // within 135 to 945, at 1440 within 180 to 1260; touching a limit is allowed.
            EXPECT_GE(at.min.y, height / 8) << name << " under the bottom banner at " << height;
            EXPECT_LE(at.max().y, height * 7 / 8) << name << " under the top banner at " << height;
        }
        if (name == "HitMarker" || name == "DamageDirection") {
            continue;  // round the crosshair, in the middle of the view
        }
        for (const auto& [button, control] : controls.buttons) {
            EXPECT_FALSE(Overlap(*ui->ScreenRectOf(Indicator(std::string(name))),
                                 *ui->ScreenRectOf(control->gameObject())))
                << name << " covers " << button;
        }
    }
}

// A control the player presses: a button or toggle, or a touch button or the stick. The look
// pad lies under the buttons on purpose and is not one.
bool IsShownControl(const fo::GameObject& object) {
    for (const fo::Selectable* control : object.GetComponents<fo::Selectable>()) {
        if (control->IsActiveAndEnabled()) {
            return true;
        }
    }
    const auto* button = object.GetComponent<fo::touch::VirtualButton>();
    const auto* stick = object.GetComponent<fo::touch::VirtualJoystick>();
    return (button && button->IsActiveAndEnabled()) || (stick && stick->IsActiveAndEnabled());
}

// Text that is empty or fully transparent may have a rect but puts nothing on the screen, so it
// cannot clash with anything and is left out.
bool IsShownLabel(const fo::GameObject& object) {
    const auto* text = object.GetComponent<fo::Text>();
    return text && text->IsActiveAndEnabled() && !text->text().empty() && text->color.a > 0.0f;
}

// The control a label belongs to (itself for a control): labels of one button may share it.
const fo::GameObject* OwningControl(const fo::GameObject& object) {
    // The walk starts at the object itself and stops at the nearest shown control. A free-standing
    // label has none above it and yields null.
    for (const fo::GameObject* o = &object; o; o = o->parent()) {
        if (IsShownControl(*o)) {
            return o;
        }
    }
    return nullptr;
}

TEST_F(FeedbackHud, NoTwoShownControlsOrLabelsOverlapAtEveryAspect) {
    BuildShopHud(engine, hud, *engine.FindObjectOfType<Wallet>());
    const ScreenLayoutsLoad shipped = LoadScreenLayouts(
        std::filesystem::path(__FILE__).parent_path() / "../../content" / kScreenLayoutsFolder);
    ASSERT_FALSE(shipped.error) << *shipped.error;
    ApplyScreenLayouts(engine, shipped.layouts);
    EXPECT_FALSE(log.Contains("content/ui:"));
    // Everything that can be up at once in play, with figures as long as they get.
    hud.countdownPanel->SetActive(true);
    hud.countdownText->SetText("00:59");
    hud.missionBanner->SetActive(true);
    hud.missionText->SetText("Rescue the hostage and take him to the helicopter");
    hud.levelNumber->SetText("17");
    hud.enemyCounter->SetText("24 / 24");
    hud.coins->SetText("1500000");
    hud.elapsedTime->SetText("59:59");
    engine.Find("GamePlayCanvas/GamePlayPanel/AmmoText")
        ->GetComponent<fo::Text>()
        ->SetText("30 / 240");
    // The last frame this test runs: below, buttons are switched and the layout is read with no
    // update in between that could switch them back.
    engine.AdvanceFrames(1);
    // The gun's and the detonator's fire buttons share one place: one of them shows at a time.
    for (const bool detonator : {false, true}) {
        hud.gunFireButton->SetActive(!detonator);
        hud.remoteFireButton->SetActive(detonator);
        for (glm::vec2 screen :
             {glm::vec2(1920, 1080), glm::vec2(1440, 1080), glm::vec2(2340, 1080)}) {
            // These are 16:9, 4:3 and 19.5:9. With the two fire button states that makes six
            // layouts to compare.
            ui->SetScreenSize(screen);
            std::vector<fo::UiElement> shown;
            for (const fo::CanvasLayout& canvas : ui->Layout()) {
                for (const fo::UiElement& element : canvas.elements) {
                    if (IsShownControl(*element.object) || IsShownLabel(*element.object)) {
                        shown.push_back(element);
                    }
                }
            }
            // Guards against an empty pass: with few or no elements collected, the pair loop would
            // find nothing to complain about.
            ASSERT_GT(shown.size(), 20u) << "the level screen's controls and labels";
            for (std::size_t i = 0; i < shown.size(); ++i) {
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    const fo::GameObject* owner = OwningControl(*shown[i].object);
                    // Two free-standing labels both have a null owner, so the owner must be
                    // non-null before the two are compared; otherwise each such pair would be
                    // skipped as if it shared a button.
                    if (owner && owner == OwningControl(*shown[j].object)) {
                        continue;  // a label inside its own button
                    }
                    const fo::Rect2D both = shown[i].rect.Intersect(shown[j].rect);
                    // An overlap of up to half a pixel on either axis is let through as rounding:
                    // 0.3 x 40 passes, 0.6 x 40 fails.
                    EXPECT_FALSE(both.size.x > 0.5f && both.size.y > 0.5f)
                        << screen.x << "x" << screen.y << ": " << shown[i].object->Path()
                        << " overlaps " << shown[j].object->Path();
                }
            }
        }
    }
}

TEST_F(FeedbackHud, IndicatorsTakeNoTouches) {
    auto* rig = fo::touch::TouchInput::Find(engine);
    // The health bar lies over the look pad's edge, the radar over the stick's reach.
    const fo::Rect2D bar = *ui->ScreenRectOf(Indicator("HealthBar"));
    // Ten pixels inside the bar's right end, where the look pad lies beneath. held() then shows
    // that the pad itself got the touch, not merely that something took it.
    EXPECT_TRUE(rig->TouchBegan(0, {bar.max().x - 10.0f, bar.center().y}));
    EXPECT_TRUE(controls.lookPad->held());
    rig->TouchEnded(0);
    const fo::Rect2D radar = *ui->ScreenRectOf(Indicator("Radar"));
    const fo::Rect2D stick = *ui->ScreenRectOf(controls.stick->gameObject());
    const fo::Rect2D both = radar.Intersect(stick);
    // Without a shared area the centre would not lie on both rects, and the touch would prove
    // nothing about the radar.
    ASSERT_GT(both.size.x * both.size.y, 0.0f);
    EXPECT_TRUE(rig->TouchBegan(1, both.center()));
    EXPECT_TRUE(controls.stick->held());
    rig->TouchEnded(1);
}

TEST_F(FeedbackHud, AHitTakenShowsOnTheBarTheEdgeAndTheRing) {
    EXPECT_EQ(engine.Find("GamePlayCanvas/GamePlayPanel/Feedback/HealthBar/Number")
                  ->GetComponent<fo::Text>()
                  ->text(),
              "100");
    EXPECT_FALSE(Shown("DamageFlash"));
    fo::kit::DamageInfo shot;
    shot.amount = 50.0f;
    shot.origin = glm::vec3(10.0f, 0.0f, 0.0f);
    Played();
    player->ApplyDamage(shot);
    engine.AdvanceFrames(1);
    EXPECT_EQ(Played(), std::vector<std::string>{"Hurt"});
    EXPECT_EQ(engine.Find("GamePlayCanvas/GamePlayPanel/Feedback/HealthBar/Number")
                  ->GetComponent<fo::Text>()
                  ->text(),
              "50");
    EXPECT_FLOAT_EQ(engine.Find("GamePlayCanvas/GamePlayPanel/Feedback/HealthBar/Fill")
                        ->GetComponent<fo::Image>()
                        ->fillAmount(),
                    0.5f);
    EXPECT_TRUE(Shown("DamageFlash"));
    EXPECT_TRUE(Shown("DamageDirection"));
    // 50 left is not yet low, while the 35 left after the next hit is, so the shipped layout's
    // threshold has to lie between them for this test to hold.
    EXPECT_FALSE(Shown("LowHealthWarning"));
    EXPECT_FALSE(Indicator("DamageFlash").GetComponent<fo::ShapeGraphic>()->triangles().empty());
    player->ApplyDamage(15.0f);  // no origin: the ring keeps the soldier's way
    engine.AdvanceFrames(1);
    EXPECT_TRUE(Shown("LowHealthWarning"));
    EXPECT_EQ(Played(), (std::vector<std::string>{"Hurt", "LowHealth"}));
    // Three seconds in steps of 0.1 are long enough for the flash and the ring to go; the warning
    // depends on health, which has not changed, and stays.
    engine.Advance(3.0, 0.1);
    EXPECT_FALSE(Shown("DamageFlash"));
    EXPECT_FALSE(Shown("DamageDirection"));
    EXPECT_TRUE(Shown("LowHealthWarning"));
    const std::vector<std::string> beats = Played();
    // The first LowHealth was taken by the Played() call above, so these are repeats. The cast
    // drops the fraction: with a beep interval of 0.8 s, 3 / 0.8 = 3.75 gives 3.
    EXPECT_EQ(std::count(beats.begin(), beats.end(), "LowHealth"),
              static_cast<long>(3.0f / layout.feedback.lowHealthBeepSeconds))
        << "the heartbeat repeats while health stays low";
}

TEST_F(FeedbackHud, AHitMadeMarksTheCrosshair) {
    EXPECT_FALSE(Shown("HitMarker"));
    Played();
    // The clip starts inside Invoke, so it is checked without running a frame; the marker object
    // is looked at after the frame below.
    events->enemyHitByPlayer.Invoke(fo::kit::EnemyHitKind::Hit);
    EXPECT_EQ(Played(), std::vector<std::string>{"HitMarker"});
    events->enemyHitByPlayer.Invoke(fo::kit::EnemyHitKind::HeadShot);
    EXPECT_EQ(Played(), std::vector<std::string>{"KillMarker"});
    engine.AdvanceFrames(1);
    EXPECT_TRUE(Shown("HitMarker"));
    EXPECT_EQ(view->feedback().hitMark(), HitMark::HeadShot);
    engine.Advance(1.0, 0.1);
    EXPECT_FALSE(Shown("HitMarker"));
}

TEST_F(FeedbackHud, ALevelAskingToKeepMoreHealthWarnsEarlier) {
    EXPECT_EQ(view->feedback().lowHealthThreshold(), layout.feedback.lowHealthBelow);
    store.SetInt(SavedKeys::kLevelNumber, 2);
    GameContent strict;
    strict.levels.resize(2);
    strict.levels[1].levelNo = 2;
    Objective keep;
    keep.task = ObjectiveKind::PlayerHealth;
    keep.healthToKeep = 60.0f;
    // The health objective stands between two default ones, so it has to be found by its kind and
    // not by being first.
    strict.levels[1].details.objectiveTasks = {Objective{}, keep, Objective{}};
    const GameplayHud other = BuildGameplayHud(engine, MenuContent{});
    const PlayFeedbackHud* strictView = BuildFeedbackHud(engine, other, layout, player, strict);
    ASSERT_NE(strictView, nullptr);
    EXPECT_EQ(strictView->feedback().lowHealthThreshold(), 60.0f);
}

// The aircraft's own hit listener takes the damage first; the hit that downed it marks a
// kill once, however many rounds of that burst still land.
TEST_F(FeedbackHud, AircraftHitsMarkAHitAndTheirDestructionAKill) {
    fo::GameObject* heli = engine.CreateObject("Helicopter");
    auto* health = heli->AddComponent<AircraftHealth>();
    Played();
    events->aircraftHit.Invoke(*heli);
    EXPECT_EQ(view->feedback().hitMark(), HitMark::Hit);
    // Set by hand to stand for a downed aircraft: the next hit event finds no hit points left and
    // marks a kill.
    health->hitPoints = 0.0f;
    events->aircraftHit.Invoke(*heli);
    EXPECT_EQ(view->feedback().hitMark(), HitMark::Kill);
    events->aircraftHit.Invoke(*heli);
    EXPECT_EQ(Played(), (std::vector<std::string>{"HitMarker", "KillMarker"}));
}

TEST_F(FeedbackHud, TheRadarDrawsMissionObjectsByTheirMarkersIcons) {
    fo::GameObject* item = engine.CreateObject("Documents");
    item->transform().SetPosition({0.0f, 0.0f, 30.0f});  // north of the player, in range
    auto* marker = item->AddComponent<fo::packages::MinimapMarker>();
    marker->icon = "MarkerDot";
    engine.AdvanceFrames(1);
    const RadarPicture& picture = view->radarPicture();
    ASSERT_EQ(picture.marks.size(), 1u);
    EXPECT_EQ(picture.marks[0].marker, marker);
    // Radar positions are fractions of the range: with a range of 60, 30 units north would give
    // 0.5. The player has not been moved, so the item's position is also its offset.
    EXPECT_NEAR(picture.marks[0].at.y, 30.0f / layout.feedback.radarRange, 1e-4f);
    fo::GameObject* mark = engine.Find("GamePlayCanvas/GamePlayPanel/Feedback/Radar/Marks/Mark1");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_EQ(mark->GetComponent<fo::Image>()->spriteName(), "MarkerDot");
    // Hiding the marker empties the picture on the next frame. The mark object remains and is just
    // switched off, so its pointer is used again below.
    marker->SetVisible(false);
    engine.AdvanceFrames(1);
    EXPECT_TRUE(view->radarPicture().marks.empty());
    EXPECT_FALSE(mark->activeInHierarchy());
}

}  // namespace
