// The level screen's touch controls as the shipped HUD layout places them: where each one
// sits, that every button is reachable by a finger (none hidden under the look pad or another
// button), what each feeds, and the layout file's faults.

#include "scenes/gameplay/TouchControls.h"

#include "controls/RemoteWeaponButtons.h"
#include "core/HudLayout.h"
#include "core/MenuContent.h"
#include "core/Wallet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/fpskit/player/Player.h"
#include "platform/store/MemoryStore.h"
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/touchinput/VirtualButton.h"
#include "platform/touchinput/VirtualJoystick.h"
#include "platform/touchinput/VirtualTouchpad.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "scenes/gameplay/GameplayHud.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using nlohmann::json;

// Starts from this source file's own path and climbs two directories out of tests/scenes, so the
// tests read content from the source tree and not a copy made for them.
std::filesystem::path ShippedHud() {
    return std::filesystem::path(__FILE__).parent_path() / "../../content" / kHudFile;
}

// The rect a placement gives on the 1920 x 1080 screen (the canvas scales 1:1 there).
fo::Rect2D Expected(const HudPlacement& p) {
    // The anchor serves as pivot too: it picks a point of the screen and the same relative point
    // of the control. With anchor point (1, 0), size 200 x 100 and position (-40, 30), x is 1920 -
    // 40 - 200 = 1680 and y is 30, so the right edge stays 40 inside the screen.
    const glm::vec2 screen{1920.0f, 1080.0f};
    const glm::vec2 a = fo::AnchorPoint(p.anchor);
    return {a * screen + p.position - a * p.size, p.size};
}

// Both sides of the intersection must be above zero, so rects that merely share an edge do not
// count as overlapping.
bool Overlap(const fo::Rect2D& a, const fo::Rect2D& b) {
    const fo::Rect2D i = a.Intersect(b);
    return i.size.x > 0.0f && i.size.y > 0.0f;
}

// Builds the HUD and its touch controls from the shipped layout, with a real wallet, player and
// relay behind them. Members are destroyed in reverse order, so the engine goes before the touch
// rig, the UI system, the store and the clock it was given; keep it declared after them.
class TouchLayout : public ::testing::Test {
protected:
    fo::DeterministicClock clock;
    fo::MemoryStore store;
    std::unique_ptr<fo::UiSystem> ui;
    std::unique_ptr<fo::touch::TouchInput> rigOwner;
    fo::Engine engine{clock};
    fo::LogCapture log;
    HudLayout layout;
    GameplayHud hud;
    TouchControlTargets targets;
    TouchControls controls;

    TouchLayout() {
        ui = fo::UiSystem::Install(engine);
        rigOwner = fo::touch::TouchInput::Install(engine);
        // The store is provided before the Wallet component is added, so it is in place from the
        // wallet's first moment.
        engine.services().Provide<fo::KeyValueStore>(&store);
        HudLayoutLoad load = LoadHudLayout(ShippedHud());
        // EXPECT and not ASSERT, because googletest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_FALSE(load.error) << *load.error;
        layout = load.layout;
        hud = BuildGameplayHud(engine, MenuContent{});
        targets.wallet = engine.CreateObject("Wallet")->AddComponent<Wallet>();
        targets.player = engine.CreateObject("Player")->AddComponent<fo::kit::Player>();
        targets.relay = engine.CreateObject("WeaponRelay")->AddComponent<RemoteWeaponButtons>();
        // Comes last because it takes the finished HUD, the parsed layout and the three targets
        // filled in above.
        controls = BuildTouchControls(engine, hud, layout, targets);
        // One frame passes before a test body runs, so the tests look at objects that have been
        // through a frame.
        engine.AdvanceFrames(1);
    }
    ~TouchLayout() override { engine.Shutdown(); }

    // Names are relative to the gameplay panel, so a test can use a control's layout name as it
    // stands.
    fo::GameObject& Object(const std::string& name) {
        fo::GameObject* o = engine.Find("GamePlayCanvas/GamePlayPanel/" + name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    fo::Rect2D ScreenRect(const std::string& name) {
        // An object that has no screen rect yields a default Rect2D, which the comparisons in the
        // tests then judge like any other.
        return ui->ScreenRectOf(Object(name)).value_or(fo::Rect2D{});
    }
};

TEST_F(TouchLayout, EveryControlSitsWhereTheLayoutSays) {
    // The names come from HudControlNames and not from the loaded layout, so a control the layout
    // lacks fails at Find instead of being passed over.
    for (std::string_view name : HudControlNames()) {
        const HudPlacement* placement = layout.Find(name);
        ASSERT_NE(placement, nullptr) << name;
        EXPECT_EQ(ScreenRect(std::string(name)), Expected(*placement)) << name;
    }
}

TEST_F(TouchLayout, StickOnTheLeftLookPadOnTheRight) {
    // 960 is the middle of the 1920 wide screen. The pad must also cover 30% of the screen, 622080
    // square pixels, for instance 960 x 648.
    const fo::Rect2D stick = ScreenRect("MoveStick");
    const fo::Rect2D pad = ScreenRect("LookPad");
    EXPECT_LE(stick.max().x, 960.0f);
    EXPECT_GE(pad.min.x, 960.0f);
    EXPECT_FALSE(Overlap(stick, pad));
    EXPECT_GE(pad.size.x * pad.size.y, 0.3f * 1920.0f * 1080.0f) << "the look pad is too small";
}

TEST_F(TouchLayout, AFingerOnEachButtonReachesThatButton) {
    auto* rig = fo::touch::TouchInput::Find(engine);
    // The fire-mode rules show one of the two fire buttons that share a place; here the gun's.
    hud.remoteFireButton->SetActive(false);
    // Each button gets a finger id of its own, so no touch is mistaken for the one before it.
    int finger = 0;
    for (const auto& [name, button] : controls.buttons) {
        if (name == "RemoteFireButton") {
            continue;  // shares its place with the gun's fire button, shown one at a time
        }
        const glm::vec2 centre = ScreenRect(name).center();
        // Three separate claims: some control took the touch, it was this button, and the look pad
        // did not take it as well.
        EXPECT_TRUE(rig->TouchBegan(finger, centre)) << name;
        EXPECT_TRUE(button->held()) << name << " did not take a touch at its centre";
        EXPECT_FALSE(controls.lookPad->held()) << name << " lies under the look pad";
        // Ends the finger that began above, then moves on to the next id.
        rig->TouchEnded(finger++);
    }
    // Ten counts the skipped remote fire button, so nine were touched. Without this check a
    // missing button would just make the loop shorter.
    EXPECT_EQ(controls.buttons.size(), 10u);
}

TEST_F(TouchLayout, ButtonsDoNotOverlapAndTheTopBarStaysTappable) {
    std::vector<std::string> names;
    for (const auto& [name, button] : controls.buttons) {
        if (name != "RemoteFireButton") {
            names.push_back(name);
        }
    }
    // Starting j after i compares each pair once and no button with itself: nine names give 36
    // pairs.
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_FALSE(Overlap(ScreenRect(names[i]), ScreenRect(names[j])))
                << names[i] << " and " << names[j];
        }
    }
    // These three are not among the touch buttons, so the loop above does not cover them; they are
    // looked up in the panel by name.
    for (const char* tapped : {"PauseButton", "ObjectivesButton", "AutoFireToggle"}) {
        EXPECT_FALSE(Overlap(ScreenRect(tapped), ScreenRect("LookPad"))) << tapped;
        EXPECT_FALSE(Overlap(ScreenRect(tapped), ScreenRect("MoveStick"))) << tapped;
    }
}

TEST_F(TouchLayout, ScreensOpenedOverThePlayTakeTheTouches) {
    auto* rig = fo::touch::TouchInput::Find(engine);
    // Each panel is opened alone and hidden again at the end of its round, so a failure belongs to
    // the panel it names.
    for (fo::GameObject* screen : {hud.pausePanel, hud.fireModePanel, hud.briefingPanel}) {
        screen->SetActive(true);
        // The first point lies on the look pad, as the last two checks of this test show.
        for (const glm::vec2 point : {glm::vec2(1200, 540), glm::vec2(330, 300)}) {
            EXPECT_FALSE(rig->TouchBegan(0, point)) << screen->name();
            EXPECT_FALSE(controls.lookPad->held()) << screen->name();
            EXPECT_FALSE(controls.stick->held()) << screen->name();
            rig->TouchEnded(0);
        }
        screen->SetActive(false);
    }
    // The counter-check: with the panels hidden the same point does reach the look pad, so the
    // refusals above came from the panels and not from a badly chosen point.
    EXPECT_TRUE(rig->TouchBegan(0, {1200, 540}));
    EXPECT_TRUE(controls.lookPad->held());
}

TEST_F(TouchLayout, TheDetonatorsButtonsFeedItsRelay) {
    auto* rig = fo::touch::TouchInput::Find(engine);
    // The two fire buttons share a place, so the gun's is hidden to let the touch at that centre
    // reach the detonator's.
    hud.gunFireButton->SetActive(false);  // the detonator in hand, manual fire
    const glm::vec2 fire = ScreenRect("RemoteFireButton").center();
    ASSERT_TRUE(rig->TouchBegan(0, fire));
    EXPECT_TRUE(targets.relay->isFirePressed);
    EXPECT_FALSE(rig->GetButton(fo::touch::kFire));  // the gun does not fire with it
    rig->TouchEnded(0);
    // The relay's fire flag follows the finger, down and up, unlike the zoom flag below, which is
    // still set after the finger has gone.
    EXPECT_FALSE(targets.relay->isFirePressed);
    ASSERT_TRUE(rig->TouchBegan(1, ScreenRect("ZoomButton").center()));
    rig->TouchEnded(1);
    EXPECT_TRUE(targets.relay->isZoomPressed);
    hud.remoteFireButton->SetActive(false);  // a gun in hand: zoom leaves the relay alone
    ASSERT_TRUE(rig->TouchBegan(1, ScreenRect("ZoomButton").center()));
    rig->TouchEnded(1);
    // Still true from the earlier tap. A second tap that reached the relay and flipped the flag
    // would show here as false.
    EXPECT_TRUE(targets.relay->isZoomPressed);
}

// One box restores 25 points: 50 becomes 75 and two boxes become one. No frame is run between the
// touch and the checks, so the healing, the wallet and the label must all change while the touch
// is handled.
TEST_F(TouchLayout, TheHealButtonSpendsABoxAndShowsTheCount) {
    auto* rig = fo::touch::TouchInput::Find(engine);
    targets.wallet->AddHealthBoxes(2);
    targets.player->hitPoints = 50;
    ASSERT_TRUE(rig->TouchBegan(0, ScreenRect("HealButton").center()));
    rig->TouchEnded(0);
    EXPECT_FLOAT_EQ(targets.player->hitPoints, 75.0f);
    EXPECT_EQ(targets.wallet->healthBoxes, 1);
    auto* count = engine.Find("GamePlayCanvas/GamePlayPanel/HealButton/HealthCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<fo::Text>()->text(), "1");
}

TEST_F(TouchLayout, ButtonsFeedTheNamedRigButtons) {
    // Two buttons feed the same fire input, so the table is keyed by button and not by input.
    const std::pair<const char*, const char*> feeds[] = {
        {"ShootButton", fo::touch::kFire},
        {"GunFireButton", fo::touch::kFire},
        {"ZoomButton", fo::touch::kZoom},
        {"SprintButton", fo::touch::kSprint},
        {"UseButton", fo::touch::kUse},
        {"GrenadeButton", fo::touch::kThrowGrenade},
        {"NextWeaponButton", fo::touch::kSelectNextWeapon},
        {"PreviousWeaponButton", fo::touch::kSelectPreviousWeapon},
    };
    auto* rig = fo::touch::TouchInput::Find(engine);
    for (const auto& [name, input] : feeds) {
        // Asked first, because indexing a standard map with an absent name adds an empty entry,
        // and the next line would then follow a null button.
        ASSERT_TRUE(controls.buttons.contains(name)) << name;
        EXPECT_EQ(controls.buttons[name]->buttonName, input) << name;
        EXPECT_TRUE(rig->HasButton(input)) << input;
    }
    // These two feed no named rig button: the remote fire button drives the relay and the heal
    // button spends a health box, as the tests above show.
    EXPECT_TRUE(controls.buttons["RemoteFireButton"]->buttonName.empty());
    EXPECT_TRUE(controls.buttons["HealButton"]->buttonName.empty());
    EXPECT_EQ(controls.stick->horizontalAxis, fo::touch::kJoystickMoveX);
    EXPECT_EQ(controls.lookPad->horizontalAxis, fo::touch::kMouseX);
}

// ---- the layout file ----------------------------------------------------------------------

json ShippedDocument() {
    std::ifstream in(ShippedHud());
    // Parsed afresh at each call, so a fault planted by one case never reaches another.
    return json::parse(in);
}

// One way to spoil the shipped layout. The name in `what` becomes the end of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct LayoutFault {
    const char* what;
    std::function<void(json&)> plant;
    const char* expected;  // part of the error
};

class LayoutFaults : public ::testing::TestWithParam<LayoutFault> {};

TEST_P(LayoutFaults, AreRefusedNamingTheField) {
    json document = ShippedDocument();
    GetParam().plant(document);
    HudLayout out;
    // A marker placed before parsing. It survives only if the parser leaves its output alone when
    // it refuses the document.
    out.controls["Kept"] = {};
    const auto error = ParseHudLayout(document, "hud.json", out);
    ASSERT_TRUE(error.has_value());
    // A substring match, so a case may state the whole message or just the part that names the
    // field.
    EXPECT_NE(error->find(GetParam().expected), std::string::npos) << *error;
    EXPECT_TRUE(out.controls.contains("Kept")) << "a refused layout must not be half-used";
}

// Each case starts from the valid file and breaks one thing, so the error can come from nothing
// else. The unknown control is a copy of a valid one for that reason: only its name is wrong. The
// range cases sit just outside a limit, such as 0 enemies where 1 is the least.
INSTANTIATE_TEST_SUITE_P(
    HudLayout, LayoutFaults,
    ::testing::Values(
        LayoutFault{"missing", [](json& d) { d["controls"].erase("ZoomButton"); },
                    "hud.json: controls.ZoomButton: missing field"},
        LayoutFault{"unknown",
                    [](json& d) { d["controls"]["JumpButton"] = d["controls"]["ZoomButton"]; },
                    "controls.JumpButton: unknown field"},
        LayoutFault{"anchor", [](json& d) { d["controls"]["MoveStick"]["anchor"] = "Middle"; },
                    "controls.MoveStick.anchor: unknown anchor \"Middle\""},
        LayoutFault{"size",
                    [](json& d) {
                        // One zero side is enough for a refusal, though the other is valid. The
                        // JSON library turns a braced list of numbers into an array.
                        d["controls"]["LookPad"]["size"] = {0, 100};
                    },
                    "controls.LookPad.size: must be positive"},
        LayoutFault{"position",
                    [](json& d) {
                        // Three numbers where two belong: the length of the array is checked as
                        // well as its type.
                        d["controls"]["HealButton"]["position"] = {1, 2, 3};
                    },
                    "controls.HealButton.position: expected [x, y]"},
        LayoutFault{"indicator", [](json& d) { d["indicators"].erase("Radar"); },
                    "hud.json: indicators.Radar: missing field"},
        LayoutFault{"feedback", [](json& d) { d.erase("feedback"); }, "hud.json: feedback"},
        LayoutFault{"flash", [](json& d) { d["feedback"]["flashSeconds"] = 0; },
                    "feedback.flashSeconds: 0 out of range [0.05, 10]"},
        LayoutFault{"faintest", [](json& d) { d["feedback"]["flashLeast"] = 1.5; },
                    "feedback.flashLeast: 1.5 out of range [0, 1]"},
        LayoutFault{"enemies", [](json& d) { d["feedback"]["lastEnemiesAtMost"] = 0; },
                    "feedback.lastEnemiesAtMost: 0 out of range [1, 30]"},
        LayoutFault{"switch", [](json& d) { d["feedback"]["markLastEnemies"] = "yes"; },
                    "feedback.markLastEnemies"},
        LayoutFault{"tunable", [](json& d) { d["feedback"]["radarZoom"] = 2; },
                    "feedback.radarZoom: unknown field"}),
    [](const auto& info) { return std::string(info.param.what); });

// A file that cannot be opened comes back as an error in the result, not as an exception, and the
// message carries the path.
TEST(HudLayoutFile, AMissingFileIsAnError) {
    const HudLayoutLoad load = LoadHudLayout("/nonexistent/hud.json");
    ASSERT_TRUE(load.error.has_value());
    EXPECT_NE(load.error->find("/nonexistent/hud.json"), std::string::npos);
}

}  // namespace

// Heals through the rig's named input instead of the on-screen button. Three frames with the input
// held spend one box, 40 to 65; the second press gives 90, and one of the three boxes is left.
TEST_F(TouchLayout, TheRigsHealButtonHealsOncePerPress) {
    auto* rig = fo::touch::TouchInput::Find(engine);
    targets.wallet->AddHealthBoxes(3);
    targets.player->hitPoints = 40;
    rig->SetButton(fo::touch::kHeal, true);
    engine.AdvanceFrames(3);
    EXPECT_FLOAT_EQ(targets.player->hitPoints, 65.0f) << "held, it heals on the press only";
    rig->SetButton(fo::touch::kHeal, false);
    // A frame must pass with the input up, or the next SetButton would look like the same press
    // still being held.
    engine.AdvanceFrames(1);
    rig->SetButton(fo::touch::kHeal, true);
    engine.AdvanceFrames(1);
    EXPECT_FLOAT_EQ(targets.player->hitPoints, 90.0f);
    EXPECT_EQ(targets.wallet->healthBoxes, 1);
}
