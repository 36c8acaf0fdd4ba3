/*
 * Builds the level's touch controls under the in-play panel and places them by object name from
 * the HUD layout. Most buttons feed a named input of the rig, while the remote detonator and heal
 * buttons call their targets from a held-changed listener. Controls are created from back to
 * front, with the look pad first. The returned TouchControls gives access to the parts, with the
 * buttons keyed by object name. The fire, pause, objectives and auto-fire controls already exist
 * in the HUD and are only placed or extended here.
 */
#include "scenes/gameplay/TouchControls.h"

#include "controls/RemoteWeaponButtons.h"
#include "core/HudLayout.h"
#include "core/Wallet.h"
#include "missions/HealButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/fpskit/player/Player.h"
#include "platform/fpskit/player/PlayerRig.h"
#include "platform/touchinput/InputNames.h"
#include "platform/touchinput/TouchInput.h"
#include "platform/touchinput/VirtualButton.h"
#include "platform/touchinput/VirtualJoystick.h"
#include "platform/touchinput/VirtualTouchpad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "scenes/gameplay/GameplayHud.h"

namespace touch = fo::touch;

namespace {

// Look pad drag: axis units per screen pixel, as a mouse gives on the desktop.
constexpr float kLookSensitivity = 0.1f;

// One row per plain button. The name serves as object name, as layout key and as key in
// TouchControls::buttons, so all three change together.
struct RigButton {
    const char* name;
    const char* label;
    const char* input;
};

// The buttons that only feed the rig.
constexpr RigButton kRigButtons[] = {
    {"ZoomButton", "Zoom", touch::kZoom},
    {"SprintButton", "Run", touch::kSprint},
    {"UseButton", "Use", touch::kUse},
    {"GrenadeButton", "Grenade", touch::kThrowGrenade},
    {"NextWeaponButton", ">", touch::kSelectNextWeapon},
    {"PreviousWeaponButton", "<", touch::kSelectPreviousWeapon},
};

// The object's name is the layout key. When the layout has no entry, the error is logged and the
// object keeps the rectangle it had.
void Place(fo::GameObject& object, const HudLayout& layout) {
    const HudPlacement* placement = layout.Find(object.name());
    if (!placement) {
        fo::Log::Errorf("touch controls: the HUD layout does not place {}", object.name());
        return;
    }
    fo::UiRect::Anchored(object, placement->anchor, placement->position, placement->size);
}

fo::GameObject& NewControl(fo::GameObject& panel, const char* name, const char* sprite,
                           const HudLayout& layout) {
    // The centre anchor and the 1 by 1 size are only a start; Place overwrites them. A control
    // missing from the layout therefore stays a tiny square in the middle of the panel.
    fo::Image* image = fo::CreateImage(panel, name, sprite, fo::Anchor::Center, {0, 0}, {1, 1});
    // Dark glass over the world: the level shows through, the white labels read on any ground.
    image->color = fo::Color{0.08f, 0.1f, 0.12f, 0.45f};
    fo::GameObject& object = image->gameObject();
    Place(object, layout);
    return object;
}

void Label(fo::GameObject& control, const char* text) {
    fo::Text* label = fo::CreateText(control, "Text", text, fo::Anchor::Center, {0, 0}, {1, 1});
    // Stretching replaces the 1 by 1 rectangle, so the text fills the control whatever size the
    // layout gave it.
    fo::UiRect::Stretch(label->gameObject());
    // The text covers the whole control and would otherwise catch the touches meant for it.
    label->raycastTarget = false;
    label->alignment = fo::TextAnchor::MiddleCenter;
    label->color = fo::Color::White();
    label->fontSize = 40;
}

// The rig's heal button (a key or a pad's button) runs the same action as a tap on the screen's
// heal control, which heals at once on its own.
class HealOnRigButton : public fo::Component {
public:
    fo::Ref<HealButton> target;

    std::string TypeName() const override { return "HealOnRigButton"; }

protected:
    void Update() override {
        // The rig is looked up on each update and not stored, so the component copes with a rig
        // that is absent or replaced.
        touch::TouchInput* rig = touch::TouchInput::Find(engine());
        HealButton* heal = target.Get();
        // GetButtonDown reports the press and not the hold, so one press asks for one heal.
        if (rig && heal && rig->GetButtonDown(touch::kHeal)) {
            heal->HealPlayer();
        }
    }
};

touch::VirtualButton* AddRigButton(fo::GameObject& object, const char* input) {
    return object.AddComponent<touch::VirtualButton>(std::string(input));
}

void BuildStickAndPad(fo::GameObject& panel, const HudLayout& layout, TouchControls& out) {
    // The pad first: everything built after it lies above it.
    fo::GameObject& pad = NewControl(panel, "LookPad", "Background", layout);
    // An invisible area: its picture must not cover the screen's buttons drawn before it.
    pad.GetComponent<fo::Image>()->color = fo::Color{1, 1, 1, 0};
    // Zero alpha only hides the picture. Raycasting is switched off as well, so that taps still
    // reach the buttons that lie under the pad.
    pad.GetComponent<fo::Image>()->raycastTarget = false;
    out.lookPad = pad.AddComponent<touch::VirtualTouchpad>();
    out.lookPad->sensitivity = kLookSensitivity;
    fo::GameObject& stick = NewControl(panel, "MoveStick", "Circle", layout);
    stick.GetComponent<fo::Image>()->color = fo::Color{1, 1, 1, 0.25f};
    out.stick = stick.AddComponent<touch::VirtualJoystick>();
}

// Both ordinary fire buttons feed the same fire input. The three HUD fire buttons are dereferenced
// unchecked, so the HUD must have built them before this runs.
void BuildFireButtons(const GameplayHud& hud, const HudLayout& layout,
                      const TouchControlTargets& targets, TouchControls& out) {
    for (fo::GameObject* fire : {hud.shootButton, hud.gunFireButton}) {
        Place(*fire, layout);
        out.buttons[fire->name()] = AddRigButton(*fire, touch::kFire);
    }
    Place(*hud.remoteFireButton, layout);
    // This button gets no input name. Its presses reach the detonator through the listener below
    // and not through the rig's fire input.
    auto* remote = hud.remoteFireButton->AddComponent<touch::VirtualButton>();
    fo::Ref<RemoteWeaponButtons> relay(targets.relay);
    remote->onHeldChanged.AddListener([relay](bool held) {
        RemoteWeaponButtons* target = relay.Get();
        if (!target) {
            fo::Log::Error("touch controls: the remote detonator relay is gone");
        } else if (held) {
            // Press and release are passed on separately, so the relay knows how long the button
            // is held.
            target->FirePressed();
        } else {
            target->FireReleased();
        }
    });
    out.buttons[hud.remoteFireButton->name()] = remote;
}

void BuildHeal(fo::GameObject& panel, const HudLayout& layout, const TouchControlTargets& targets,
               TouchControls& out) {
    fo::GameObject& object = NewControl(panel, "HealButton", "UISprite", layout);
    Label(object, "+");
    fo::Text* count =
        fo::CreateText(object, "HealthCount", "0", fo::Anchor::TopRight, {0, 0}, {60, 50});
    count->raycastTarget = false;
    count->color = fo::Color::White();
    // The note is a child of the panel and not of the heal control, and starts hidden. HealButton
    // gets the object through sufficientHealth.
    fo::Text* note = fo::CreateText(panel, "SufficientHealth", "Health is sufficient",
                                    fo::Anchor::Center, {0, 200}, {700, 90});
    note->raycastTarget = false;
    note->gameObject().SetActive(false);
    out.heal = object.AddComponent<HealButton>();
    out.heal->_FPSPlayer = targets.player;
    out.heal->wallet = targets.wallet;
    out.heal->Healthcount = count;
    out.heal->sufficientHealth = &note->gameObject();
    // A stand-alone default that only logs. BuildShopHud later swaps in the hook that opens the
    // short-of-funds panel.
    out.heal->shortOfHealthBoxes = [] {
        fo::Log::Info("touch controls: no health boxes left; the item store offers them");
    };
    auto* press = object.AddComponent<touch::VirtualButton>();
    fo::Ref<HealButton> heal(out.heal);
    press->onHeldChanged.AddListener([heal](bool held) {
        // The listener is called for press and release alike; testing held keeps a single tap from
        // healing twice.
        if (HealButton* target = heal.Get(); target && held) {
            target->HealPlayer();
        }
    });
    out.buttons[object.name()] = press;
    object.AddComponent<HealOnRigButton>()->target = out.heal;
}

}  // namespace

// The gameplay panel, the fire buttons, and the pause, objectives and auto-fire controls in the
// HUD must all be non-null. The steps below also depend on their order: the pad goes first, and
// the zoom button must exist before its extra listener is added.
TouchControls BuildTouchControls(fo::Engine& /*engine*/, const GameplayHud& hud,
                                 const HudLayout& layout, const TouchControlTargets& targets) {
    TouchControls out;
    fo::GameObject& panel = *hud.gamePlayPanel;
    BuildStickAndPad(panel, layout, out);
    BuildFireButtons(hud, layout, targets, out);
    for (const RigButton& button : kRigButtons) {
        fo::GameObject& object = NewControl(panel, button.name, "UISprite", layout);
        Label(object, button.label);
        out.buttons[button.name] = AddRigButton(object, button.input);
    }
    // The detonator zooms through its relay while it is the weapon in hand.
    fo::Ref<RemoteWeaponButtons> relay(targets.relay);
    fo::Ref<fo::GameObject> remoteShown(hud.remoteFireButton);
    // The map's operator[] inserts a null pointer for an unknown key, so this line relies on the
    // loop above having stored "ZoomButton". The listener comes on top of the rig's zoom input,
    // which the button goes on feeding.
    out.buttons["ZoomButton"]->onHeldChanged.AddListener([relay, remoteShown](bool held) {
        fo::GameObject* remote = remoteShown.Get();
        // The detonator's fire button being visible is what tells that the detonator is in hand.
        // With another weapon the press stays a plain zoom input, and releases are ignored here.
        if (RemoteWeaponButtons* target = relay.Get();
            held && target && remote && remote->activeInHierarchy()) {
            target->ZoomPressed();
        }
    });
    BuildHeal(panel, layout, targets, out);
    Place(hud.pauseButton->gameObject(), layout);
    Place(hud.objectivesButton->gameObject(), layout);
    Place(hud.autoFireToggle->gameObject(), layout);
    return out;
}

// The result is dropped, since the controls live on as components in the scene.
void BuildTouchControls(fo::Engine& engine, const GameplayHud& hud,
                        const TouchControlTargets& targets) {
    const HudLayout* layout = engine.services().Get<HudLayout>();
    if (!layout) {
        fo::Log::Error("gameplay scene: no HUD layout is loaded; the level has no touch controls");
        return;
    }
    BuildTouchControls(engine, hud, *layout, targets);
}
