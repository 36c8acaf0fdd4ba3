/*
 * Merges writes from several sources into named axes, buttons and keys, and gives the game a
 * per-frame view of them. Writes land in per-source values and pending flags; TakeFrame then moves
 * pending presses, releases and deltas into the frame once and steps the smoothing. Most reads
 * call TakeFrame first, so whichever comes first in a frame does that work, with OnLateFrame as
 * the fallback. A Feed object around each write tracks nesting, so that only the outermost call
 * made outside a frame reaches onOutsideInput.
 */
#include "platform/touchinput/TouchInput.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/touchinput/InputNames.h"

#include <algorithm>
#include <cmath>

namespace fo::touch {

namespace {

// Returns the target itself once it is within one step, so the value lands on it exactly and
// cannot overshoot or jitter around it.
float MoveTowards(float value, float target, float maxStep) {
    if (std::abs(target - value) <= maxStep) {
        return target;
    }
    return value + (target > value ? maxStep : -maxStep);
}

float Smooth(float value, float raw, const AxisSettings& s, float dt) {
    if (s.sensitivity <= 0.0f) {
        return raw;
    }
    if (raw == 0.0f) {
        // A gravity of 0 or less means an immediate return to 0, not an axis that stays deflected.
        return s.gravity <= 0.0f ? 0.0f : MoveTowards(value, 0.0f, s.gravity * dt);
    }
    if (s.snap && value != 0.0f && (raw > 0.0f) != (value > 0.0f)) {
        value = 0.0f;
    }
    return MoveTowards(value, raw, s.sensitivity * dt);
}

}  // namespace

// ---- state ------------------------------------------------------------------------------

float TouchInput::Axis::Raw() const {
    float sum = 0.0f;
    for (const auto& [source, value] : values) {
        sum += value;
    }
    // The limit covers the sources' sum only; the frame's delta is added after it. Sources of 1
    // and 0.5 with a delta of 0.2 give 1.2 on a limited axis.
    if (settings.limitRaw) {
        sum = std::clamp(sum, -1.0f, 1.0f);
    }
    return sum + frameDelta;
}

// Only a change between no holder and some holder counts as a press or release, so a second source
// pressing a held button makes no new press. The pending flags accumulate: a tap that starts and
// ends between two frames still leaves both set.
void TouchInput::Switch::Set(SourceId source, bool held) {
    const bool was = !holders.empty();
    if (held) {
        holders.insert(source);
    } else {
        holders.erase(source);
    }
    const bool is = !holders.empty();
    pendingDown = pendingDown || (!was && is);
    pendingUp = pendingUp || (was && !is);
}

void TouchInput::Switch::Latch() {
    down = pendingDown;
    up = pendingUp;
    pendingDown = false;
    pendingUp = false;
}

// ---- set-up -----------------------------------------------------------------------------

TouchInput::TouchInput(Engine& engine) : engine_(engine) {
    AddAxis(kJoystickMoveX);
    AddAxis(kJoystickMoveY);
    AddAxis(kMouseX, kPointerAxis);
    AddAxis(kMouseY, kPointerAxis);
    for (const char* name : {kFire, kFireMode, kZoom, kSprint, kUse, kThrowGrenade, kReload, kHeal,
                             kSelectNextWeapon, kSelectPreviousWeapon, kFire1, kFire2}) {
        AddButton(name);
    }
}

// The engine is gone or shut down by now (see the header): nothing to undo there.
TouchInput::~TouchInput() = default;

std::unique_ptr<TouchInput> TouchInput::Install(Engine& engine) {
    auto rig = std::make_unique<TouchInput>(engine);
    engine.services().Provide<TouchInput>(rig.get());
    engine.AddSystem(rig.get());
    return rig;
}

TouchInput* TouchInput::Find(Engine& engine) {
    return engine.services().Get<TouchInput>();
}

void TouchInput::AddAxis(std::string name, AxisSettings settings) {
    // Adding an existing name replaces its settings but keeps its source values and smoothing
    // state.
    axes_[std::move(name)].settings = settings;
}

void TouchInput::AddButton(std::string name) {
    // The lookup alone creates a released switch; a name already present keeps its state.
    buttons_[std::move(name)];
}

bool TouchInput::HasAxis(std::string_view name) const {
    return axes_.contains(name);
}

bool TouchInput::HasButton(std::string_view name) const {
    return buttons_.contains(name);
}

// ---- frames -----------------------------------------------------------------------------

void TouchInput::TakeFrame() {
    const std::int64_t frame = engine_.time().frameCount;
    // Outside a frame nothing is latched, so pending input waits for the next frame instead of
    // being used up by a stray read.
    if (!engine_.InFrame() || takenFrame_ == frame) {
        return;
    }
    takenFrame_ = frame;
    const auto dt = static_cast<float>(engine_.time().unscaledDeltaTime);
    for (auto& [name, axis] : axes_) {
        // The delta must move in before Raw() is called below, because Raw() adds it. Next frame
        // it is replaced, normally by 0, so pointer movement lasts one frame.
        axis.frameDelta = axis.pendingDelta;
        axis.pendingDelta = 0.0f;
        axis.smoothed = Smooth(axis.smoothed, axis.Raw(), axis.settings, dt);
    }
    for (auto& [name, button] : buttons_) {
        button.Latch();
    }
    for (auto& [code, key] : keys_) {
        key.Latch();
    }
}

void TouchInput::OnFrame(Engine& /*engine*/) {
    if (GetKeyDown(Key::kEscape)) {
        backStack_.Back();
    }
}

void TouchInput::OnLateFrame(Engine& /*engine*/) {
    // Without this, a frame that read nothing would leave its presses to be merged with those of
    // the next one.
    TakeFrame();
}

// ---- reading ----------------------------------------------------------------------------

float TouchInput::GetAxis(std::string_view name) {
    TakeFrame();
    const Axis* axis = FindAxis(name, "read");
    return axis ? axis->smoothed : 0.0f;
}

float TouchInput::GetAxisRaw(std::string_view name) {
    TakeFrame();
    const Axis* axis = FindAxis(name, "read");
    return axis ? axis->Raw() : 0.0f;
}

bool TouchInput::GetButton(std::string_view name) {
    // Reads the live holders without taking the frame, so a button set in mid-frame can read as
    // held here before GetButtonDown reports it.
    const Switch* button = FindButton(name, "read");
    return button && !button->holders.empty();
}

bool TouchInput::GetButtonDown(std::string_view name) {
    TakeFrame();
    const Switch* button = FindButton(name, "read");
    return button && button->down;
}

bool TouchInput::GetButtonUp(std::string_view name) {
    TakeFrame();
    const Switch* button = FindButton(name, "read");
    return button && button->up;
}

bool TouchInput::GetKey(int keyCode) {
    // Uses find, so asking about a key never set reads as up, adds no entry and logs nothing.
    auto it = keys_.find(keyCode);
    return it != keys_.end() && !it->second.holders.empty();
}

bool TouchInput::GetKeyDown(int keyCode) {
    TakeFrame();
    auto it = keys_.find(keyCode);
    return it != keys_.end() && it->second.down;
}

// ---- writing ----------------------------------------------------------------------------

bool TouchInput::Feed::Reports() const {
    return outer_ && rig_.onOutsideInput && !rig_.engine_.InFrame();
}

void TouchInput::Report(const Feed& feed, RigInput input) {
    if (feed.Reports()) {
        onOutsideInput(input);
    }
}

// Goes through the ordinary write calls, so an input applied outside a frame is itself reported to
// onOutsideInput.
void TouchInput::Apply(const RigInput& input) {
    using Kind = RigInput::Kind;
    switch (input.kind) {
        case Kind::TouchBegan:
            TouchBegan(input.id, {input.x, input.y});
            break;
        case Kind::TouchMoved:
            TouchMoved(input.id, {input.x, input.y});
            break;
        case Kind::TouchEnded:
            TouchEnded(input.id);
            break;
        case Kind::Axis:
            SetAxis(input.id, input.name, input.x);
            break;
        case Kind::AxisDelta:
            AddAxisDelta(input.name, input.x);
            break;
        case Kind::Button:
            SetButton(input.id, input.name, input.held);
            break;
        case Kind::Key:
            SetKey(input.id, input.code, input.held);
            break;
        case Kind::Release:
            ReleaseSource(input.id);
            break;
    }
}

void TouchInput::SetAxis(SourceId source, std::string_view name, float value) {
    const Feed feed(*this);
    // Checked here as well as in Report so that the name is copied into a record only when someone
    // listens.
    if (feed.Reports()) {
        Report(feed,
               RigInput::Named(RigInput::Kind::Axis, source, std::string(name), value, false));
    }
    if (Axis* axis = FindAxis(name, "set")) {
        // Zero removes the entry, which leaves the sum unchanged and keeps idle sources out of the
        // map.
        if (value == 0.0f) {
            axis->values.erase(source);
        } else {
            axis->values[source] = value;
        }
    }
}

void TouchInput::AddAxisDelta(std::string_view name, float delta) {
    const Feed feed(*this);
    if (feed.Reports()) {
        Report(feed, RigInput::Named(RigInput::Kind::AxisDelta, kDirectSource, std::string(name),
                                     delta, false));
    }
    if (Axis* axis = FindAxis(name, "move")) {
        // Deltas add up until the next TakeFrame and carry no source, so ReleaseSource does not
        // withdraw them.
        axis->pendingDelta += delta;
    }
}

void TouchInput::SetButton(SourceId source, std::string_view name, bool held) {
    const Feed feed(*this);
    if (feed.Reports()) {
        Report(feed,
               RigInput::Named(RigInput::Kind::Button, source, std::string(name), 0.0f, held));
    }
    if (Switch* button = FindButton(name, "set")) {
        button->Set(source, held);
    }
}

void TouchInput::SetKey(SourceId source, int keyCode, bool down) {
    if (keyCode == Key::kNone) {
        return;
    }
    const Feed feed(*this);
    Report(feed, RigInput::KeyState(source, keyCode, down));
    // Keys need no registration; the first write creates the entry.
    keys_[keyCode].Set(source, down);
}

void TouchInput::ReleaseSource(SourceId source) {
    const Feed feed(*this);
    Report(feed, RigInput::Release(source));
    for (auto& [name, axis] : axes_) {
        axis.values.erase(source);
    }
    for (auto& [name, button] : buttons_) {
        // Goes through Set so that letting go registers as a release, and only if no other source
        // still holds the button.
        button.Set(source, false);
    }
    for (auto& [code, key] : keys_) {
        key.Set(source, false);
    }
}

// ---- names ------------------------------------------------------------------------------

TouchInput::Axis* TouchInput::FindAxis(std::string_view name, const char* use) {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        ReportUnknown("axis", name, use);
        return nullptr;
    }
    return &it->second;
}

TouchInput::Switch* TouchInput::FindButton(std::string_view name, const char* use) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) {
        ReportUnknown("button", name, use);
        return nullptr;
    }
    return &it->second;
}

void TouchInput::ReportUnknown(std::string_view kind, std::string_view name, const char* use) {
    // The kind is part of the key, so an axis and a button sharing a name are each reported; the
    // use is not, so only the first one is logged.
    const std::string key = std::string(kind) + ":" + std::string(name);
    if (reported_.insert(key).second) {
        Log::Errorf("Input {} \"{}\" is not set up in the input rig (asked to {} it)", kind, name,
                    use);
    }
}

}  // namespace fo::touch
