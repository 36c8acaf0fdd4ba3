#pragma once
// The input rig: named virtual axes and buttons, and key states, fed by several sources at
// once (the on-screen stick and buttons, the keyboard and mouse, the automation driver) and
// read by the game every frame.
//
// Frames: each frame's input is taken once, at the first read in that frame (or at the end of
// the frame when nothing read it). Taking it latches the presses and releases made since the
// previous frame (GetButtonDown / GetButtonUp / GetKeyDown hold for that whole frame), moves
// the per-frame deltas (mouse and look-area drags) into the frame, and steps every smoothed
// axis towards its raw value on unscaled time, so smoothing goes on while the game is paused.
// Input that arrives later in a frame counts for the next one. Reads outside a frame see the
// last frame's state.
//
// Sources: every source has its own id and its own values. An axis's raw value is the sum of
// its sources' values (limited to -1..1 for stick axes) plus this frame's deltas; a button is
// held while any source holds it. A source that goes away releases what it held.
//
// Unknown names: reading or setting an axis or button the rig does not have logs an error
// once per name and reads as 0 / not held.
//
// Set-up: TouchInput::Install(engine) makes the standard rig, provides it to engine.services()
// and adds it to the loop. The owner keeps it alive until the engine has shut down.

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/touchinput/BackStack.h"
#include "platform/touchinput/RigInput.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fo {
class Engine;
}

namespace fo::touch {

class VirtualControl;

// How GetAxis follows the raw value: towards a non-zero raw value at `sensitivity` units per
// second, back to 0 at `gravity` units per second; with `snap`, a raw value of the other sign
// first drops the smoothed value to 0. A sensitivity of 0 or less follows at once.
struct AxisSettings {
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
    bool limitRaw = true;  // stick axes: the raw sum is limited to -1..1; pointer axes are not
};

// Pointer axes: raw deltas, no smoothing, no limit.
inline constexpr AxisSettings kPointerAxis{0.0f, 0.0f, false, false};

using SourceId = int;
// The source SetAxis / SetButton / SetKey without an id write to (automation, tests).
inline constexpr SourceId kDirectSource = 0;

class TouchInput final : public EngineSystem {
public:
    // Registers the standard rig: the stick and pointer axes and the game's buttons
    // (InputNames.h).
    explicit TouchInput(Engine& engine);
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;
    ~TouchInput() override;

    static std::unique_ptr<TouchInput> Install(Engine& engine);
    // The installed rig, or null.
    static TouchInput* Find(Engine& engine);

    Engine& engine() const { return engine_; }

    // ---- the rig --------------------------------------------------------------------------
    void AddAxis(std::string name, AxisSettings settings = {});
    void AddButton(std::string name);
    bool HasAxis(std::string_view name) const;
    bool HasButton(std::string_view name) const;

    // ---- reading ----------------------------------------------------------------------------
    float GetAxis(std::string_view name);
    float GetAxisRaw(std::string_view name);
    bool GetButton(std::string_view name);
    // Went down (up) since the previous frame; true for the whole frame.
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);
    bool GetKey(int keyCode);
    bool GetKeyDown(int keyCode);

    // ---- writing ----------------------------------------------------------------------------
    SourceId NewSource() { return nextSource_++; }
    void SetAxis(std::string_view name, float value) { SetAxis(kDirectSource, name, value); }
    void SetAxis(SourceId source, std::string_view name, float value);
    // Added to the axis for one frame only (pointer movement).
    void AddAxisDelta(std::string_view name, float delta);
    void SetButton(std::string_view name, bool held) { SetButton(kDirectSource, name, held); }
    void SetButton(SourceId source, std::string_view name, bool held);
    void SetKey(int keyCode, bool down) { SetKey(kDirectSource, keyCode, down); }
    void SetKey(SourceId source, int keyCode, bool down);
    // Drops every value the source set and releases what it held.
    void ReleaseSource(SourceId source);

    // ---- touches ----------------------------------------------------------------------------
    // Screen pixels, origin bottom-left; each finger is its own touch, so one finger can hold
    // the stick while another looks or fires. A touch that begins on an active on-screen
    // control (VirtualJoystick, VirtualButton, VirtualTouchpad) belongs to it until it ends;
    // the topmost (last created) control under the point wins, unless a UI graphic drawn
    // above that control covers the point (a panel opened over the controls). Otherwise it
    // drags the UI drag
    // surface under it (UiSystem::BeginDrag) until it ends, or, with none there, taps the UI
    // (UiSystem::Tap). True when a control or a drag surface took the touch.
    bool TouchBegan(int finger, glm::vec2 screen);
    void TouchMoved(int finger, glm::vec2 screen);
    // Screens drawn over the whole game (the phone's own dialogs, the ad networks' screens)
    // take a touch before any control or the UI; true when one took it. Its finger then
    // reaches nothing else until it lifts. Set by a front end that draws them.
    std::function<bool(glm::vec2)> screenOverlay;
    void TouchEnded(int finger);

    // ---- outside input ------------------------------------------------------------------
    // Hears every write and touch made from outside a frame (the window, a script, a bot),
    // once per call: what the rig does in answer (a control setting its axis) is not heard.
    std::function<void(const RigInput&)> onOutsideInput;
    // True while a write or touch is being handled (what happens under it is its answer).
    bool Feeding() const { return feedDepth_ > 0; }
    // Hands a recorded input back, as the call that made it did.
    void Apply(const RigInput& input);

    // ---- the back key -------------------------------------------------------------------
    // The layers the back key (kEscape) goes to; each frame's press reaches the top-most
    // open one once, after every component's Update.
    BackStack& backStack() { return backStack_; }
    const BackStack& backStack() const { return backStack_; }
    // The on-screen control a finger belongs to, or null (a drag surface, a tap, no touch).
    const VirtualControl* ControlOf(int finger) const;

    void OnFrame(Engine& engine) override;
    void OnLateFrame(Engine& engine) override;

private:
    struct Axis {
        AxisSettings settings;
        std::map<SourceId, float> values;
        float pendingDelta = 0.0f;
        float frameDelta = 0.0f;
        float smoothed = 0.0f;
        float Raw() const;
    };
    struct Switch {  // a button or a key
        std::set<SourceId> holders;
        bool pendingDown = false;
        bool pendingUp = false;
        bool down = false;
        bool up = false;
        void Set(SourceId source, bool held);
        void Latch();
    };

    // Counts the writes under way; the outermost one outside a frame is reported.
    class Feed {
    public:
        explicit Feed(TouchInput& rig) : rig_(rig), outer_(rig.feedDepth_++ == 0) {}
        Feed(const Feed&) = delete;
        Feed& operator=(const Feed&) = delete;
        ~Feed() { --rig_.feedDepth_; }
        bool Reports() const;

    private:
        TouchInput& rig_;
        bool outer_;
    };
    void Report(const Feed& feed, RigInput input);

    // Takes this frame's input when a frame is running and it was not taken yet.
    void TakeFrame();
    Axis* FindAxis(std::string_view name, const char* use);
    Switch* FindButton(std::string_view name, const char* use);
    void ReportUnknown(std::string_view kind, std::string_view name, const char* use);

    // Looked up by string_view without building a string: the controls read a dozen inputs
    // every frame.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    template <typename Value>
    using ByName = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

    Engine& engine_;
    ByName<Axis> axes_;
    ByName<Switch> buttons_;
    std::unordered_map<int, Switch> keys_;
    std::set<std::string, std::less<>> reported_;
    std::map<int, Ref<VirtualControl>> touches_;
    std::set<int> uiDrags_;  // fingers dragging a UI drag surface
    std::int64_t takenFrame_ = -1;
    SourceId nextSource_ = kDirectSource + 1;
    int feedDepth_ = 0;
    BackStack backStack_;
};

}  // namespace fo::touch
