/*
 * Runs the game loop and owns the scene tree. Tick takes one clock reading, drives systems,
 * starts, fixed steps, updates, routines and delayed calls in a fixed order, and only then
 * destroys objects and loads scenes. Destroy, and LoadScene when scene code is running, therefore
 * leave requests in queues that are drained at set points. Hooks can change the engine's lists
 * while they are being walked, so the loops go by index, by serial number or over a copy.
 * inFrame_, buildDepth_, loadDepth_ and externalCallDepth_ record what is under way and decide
 * what runs now and what waits.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>

namespace fo {
namespace {

// Frames a background load takes to reach 0.9.
constexpr int kAsyncLoadFrames = 5;
// Guards the end-of-frame destroy loop against OnDestroy hooks that keep destroying.
constexpr int kMaxDestroyPasses = 64;

}  // namespace

// Starting from the present reading keeps time that passed before the engine existed out of the
// first frame.
Engine::Engine(Clock& clock) : clock_(clock), lastClock_(clock.Now()) {}

Engine::~Engine() {
    Shutdown();
}

void Engine::Shutdown() {
    if (inFrame_) {
        // The component asking would be destroyed under its own feet.
        Log::Error("Engine::Shutdown called inside a frame; quit through the app services instead");
        return;
    }
    // DestroyNow takes each root out of roots_, so the loops need a copy, which also keeps the
    // objects alive meanwhile. Roots marked to survive scene loads go too.
    auto roots = roots_;
    // Every root's tokens end before the first hook runs, so no OnDestroy can reach another root
    // through a Ref.
    for (auto& root : roots) {
        BeginDestruction(*root);
    }
    for (auto& root : roots) {
        DestroyNow(*root);
    }
    roots_.clear();
    invocations_.clear();
    pendingLoad_ = nullptr;
    asyncLoad_.reset();
}

// ---- the loop ------------------------------------------------------------------------

void Engine::Tick() {
    if (inFrame_) {
        Log::Error("Engine::Tick called inside a frame; the nested frame is skipped");
        return;
    }
    // Skipped while a scene is loading, because a pending load handled here would start inside the
    // one still running.
    if (externalCallDepth_ > 0 && loadDepth_ == 0) {
        // A call run as part of a frame that now runs frames itself (a scripted "advance"):
        // what it asked for so far closes before the next frame starts.
        ProcessDestroys();
        ProcessPendingLoad();
    }
    inFrame_ = true;
    const double now = clock_.Now();
    const double raw = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    // After a 2 s stall with a maximum step of 0.1 the frame advances by 0.1. lastClock_ already
    // holds the full reading, so the other 1.9 s are dropped and not made up in later frames.
    const double unscaled = std::min(raw, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaled;
    time_.realtimeSinceStartup = now;
    ++time_.frameCount;
    ForEachSystem([this](EngineSystem& s) { s.OnFrameStart(*this); });

    dispatcher_.RunPending();
    RunStarts();
    RunFixedSteps();
    ForEachListed(Phase::kUpdate, [](Component& c) {
        // Being on the list is not enough: a hook run earlier in this pass may have destroyed the
        // component or switched it off.
        if (c.started_ && !c.destroyed_ && c.IsActiveAndEnabled()) {
            c.Update();
        }
    });
    ForEachSystem([this](EngineSystem& s) { s.OnFrame(*this); });
    RunRoutines(Routine::Phase::AfterUpdate);
    RunInvocations();
    ForEachListed(Phase::kLateUpdate, [](Component& c) {
        if (c.started_ && !c.destroyed_ && c.IsActiveAndEnabled()) {
            c.LateUpdate();
        }
    });
    ForEachSystem([this](EngineSystem& s) { s.OnLateFrame(*this); });
    RunRoutines(Routine::Phase::EndOfFrame);
    // Destroys come before the scene load, so objects dropped in this frame are gone before a new
    // scene is built. The registry is compacted after both, as both can leave gaps in it.
    ProcessDestroys();
    ProcessSceneLoad();
    CompactRegistry();
    // Cleared before OnFrameEnd, so a system's Shutdown call from that hook is not refused as
    // being inside the frame.
    inFrame_ = false;
    ForEachSystem([this](EngineSystem& s) { s.OnFrameEnd(*this); });
}

// Runs a call from outside the loop as if a frame had made it. When scene code is already running,
// the call just runs and the cleanup is left to whatever surrounds it; otherwise the destroys and
// the scene load it asked for are carried out before this returns.
void Engine::RunAsPartOfFrame(const std::function<void()>& call) {
    if (SceneCodeRunning()) {
        call();
        return;
    }
    {
        // The destructor lowers the depth even when the call throws. The block closes before the
        // cleanup below, so destroys and loads there no longer count as part of the call.
        struct Depth {
            int& depth;
            explicit Depth(int& d) : depth(++d) {}
            ~Depth() { --depth; }
        } inCall(externalCallDepth_);
        call();
    }
    ProcessDestroys();
    // Not ProcessSceneLoad: a background load moves on once per frame, and this is not a frame.
    ProcessPendingLoad();
    CompactRegistry();
    ForEachSystem([this](EngineSystem& s) { s.OnFrameEnd(*this); });
}

void Engine::Advance(double seconds, double frameStep) {
    auto* det = dynamic_cast<DeterministicClock*>(&clock_);
    if (!det) {
        Log::Error("Engine::Advance needs the deterministic clock; use Tick with the real clock");
        return;
    }
    // The negated comparison refuses NaN as well as zero and negative steps.
    if (!(frameStep > 0)) {
        Log::Errorf("frame step {} must be positive", frameStep);
        return;
    }
    // Rounds up to whole frames, so 2.5 steps run 3 frames and time passes beyond `seconds`. The
    // small subtraction absorbs rounding error: a quotient of 3.0000000001 gives 3 frames, not 4.
    // Zero seconds run none.
    const int frames = static_cast<int>(std::ceil(seconds / frameStep - 1e-9));
    AdvanceFrames(frames, frameStep);
}

void Engine::AdvanceFrames(int frames, double frameStep) {
    auto* det = dynamic_cast<DeterministicClock*>(&clock_);
    if (!det) {
        Log::Error("Engine::AdvanceFrames needs the deterministic clock");
        return;
    }
    for (int i = 0; i < frames; ++i) {
        // The clock moves first so that Tick finds a new reading. The step it takes is still
        // capped by maximumDeltaTime.
        det->Advance(frameStep);
        Tick();
    }
}

void Engine::SetTimeScale(double scale) {
    // Zero is accepted and stops scaled time: deltaTime becomes 0 while unscaled time runs on.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Errorf("time scale {} refused: it must be 0 or more", scale);
        return;
    }
    time_.timeScale = scale;
}

void Engine::SetFixedDeltaTime(double dt) {
    if (!(dt > 0)) {
        Log::Errorf("fixed step {} refused: it must be positive", dt);
        return;
    }
    time_.fixedDeltaTime = dt;
}

void Engine::SetMaximumDeltaTime(double dt) {
    if (!(dt > 0)) {
        Log::Errorf("maximum frame step {} refused: it must be positive", dt);
        return;
    }
    time_.maximumDeltaTime = dt;
}

// Systems are called in the order they were added. A null or repeated system is ignored, so none
// gets a hook twice in one walk.
void Engine::AddSystem(EngineSystem* system) {
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
        systems_.push_back(system);
    }
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

// Calls fn for the components on one phase list in attach order, relying on the entries being
// sorted by serial. While `walking` is above zero SweepHoles erases nothing; it is a count, not a
// flag, because a pass may run inside another one.
template <typename Fn>
void Engine::ForEachListed(Phase phase, Fn&& fn) {
    PhaseList& list = phaseLists_[static_cast<int>(phase)];
    std::vector<ListedComponent>& entries = list.entries;
    // Components attached during the pass wait for the next one, as their Start does. The
    // list may change under a hook (enables, disables, routine starts), so the walk resumes
    // after the last entry visited, found again by its attach serial when it moved.
    const std::uint64_t limit = nextSerial_;
    std::uint64_t last = 0;
    std::size_t i = 0;
    ++list.walking;
    for (bool first = true;; first = false) {
        if (!first) {
            // Usually the last visited entry is still in place and the next one follows it. If
            // serial 7 was visited at index 2 and its hook enabled a component with serial 3, the
            // insert moves 7 to index 3; the search then finds the first serial above 7, at index
            // 4, so nothing is visited twice.
            if (i < entries.size() && entries[i].serial == last) {
                ++i;
            } else {
                i = static_cast<std::size_t>(
                    std::upper_bound(
                        entries.begin(), entries.end(), last,
                        [](std::uint64_t s, const ListedComponent& e) { return s < e.serial; }) -
                    entries.begin());
            }
        }
        // Serials only grow and the list is sorted, so the first entry at or above the limit ends
        // the pass.
        if (i >= entries.size() || entries[i].serial >= limit) {
            break;
        }
        last = entries[i].serial;
        Component* c = entries[i].component;
        if (!c) {
            continue;
        }
        fn(*c);
        // A component that turns out to lack this hook, or has no routines left, is taken off the
        // list after the visit, and later passes do not pay for it.
        if ((c->missingHooks_ & PhaseBit(phase)) != 0 ||
            (phase == Phase::kRoutines && c->routines_.empty())) {
            Relist(*c);
        }
    }
    --list.walking;
    SweepHoles(list);
}

void Engine::SweepHoles(PhaseList& list) {
    // Waits until at least a quarter of the entries are holes, so switching a few components off
    // does not shift the list each time: of 12 entries, 3 holes are swept and 2 are left.
    if (list.walking > 0 || list.holes == 0 || list.holes * 4 < list.entries.size()) {
        return;
    }
    std::erase_if(list.entries, [](const ListedComponent& e) { return e.component == nullptr; });
    list.holes = 0;
}

// Walks a copy, so a hook may add or remove systems; the change counts from the next walk. The
// outermost walk reuses one scratch vector to save an allocation per phase, and a walk started
// from inside a hook uses a vector of its own, since reassigning the scratch would pull it from
// under the outer loop.
template <typename Fn>
void Engine::ForEachSystem(Fn&& fn) {
    std::vector<EngineSystem*> nested;
    std::vector<EngineSystem*>& batch = systemScratchInUse_ ? nested : systemScratch_;
    const bool owner = !systemScratchInUse_;
    systemScratchInUse_ = true;
    batch.assign(systems_.begin(), systems_.end());
    for (EngineSystem* s : batch) {
        fn(*s);
    }
    if (owner) {
        systemScratchInUse_ = false;
    }
}

// Puts a component on a phase list, or takes it off, at the place its serial gives. Leaving only
// blanks the entry, so a running pass keeps its position, and coming back fills the blank again.
// listedIn_ mirrors the lists, which lets a repeated request return at once.
void Engine::SetListed(Component& c, Phase phase, bool listed) {
    const std::uint8_t bit = PhaseBit(phase);
    if (((c.listedIn_ & bit) != 0) == listed) {
        return;
    }
    PhaseList& list = phaseLists_[static_cast<int>(phase)];
    auto at =
        std::lower_bound(list.entries.begin(), list.entries.end(), c.serial_,
                         [](const ListedComponent& e, std::uint64_t s) { return e.serial < s; });
    const bool ownPlace = at != list.entries.end() && at->serial == c.serial_;
    if (listed) {
        if (ownPlace && at->component == nullptr) {
            at->component = &c;  // back into the hole it left
            --list.holes;
        } else {
            // There is no hole when the component was not listed before or its hole has been
            // swept. The insert shifts later entries, which ForEachListed allows for.
            list.entries.insert(at, {c.serial_, &c});
        }
        c.listedIn_ |= bit;
    } else {
        if (ownPlace && at->component == &c) {
            at->component = nullptr;
            ++list.holes;
            SweepHoles(list);
        }
        c.listedIn_ &= static_cast<std::uint8_t>(~bit);
    }
}

// Works out every list membership afresh from the component's state, so it has to follow each
// change to started_, enableCalled_, missingHooks_ or routines_. The routine list does not ask for
// started_: a component can have its routines stepped before its Start has run.
void Engine::Relist(Component& c) {
    const bool live = c.started_ && c.enableCalled_ && !c.destroyed_;
    for (Phase phase : {Phase::kFixedUpdate, Phase::kUpdate, Phase::kLateUpdate}) {
        SetListed(c, phase, live && (c.missingHooks_ & PhaseBit(phase)) == 0);
    }
    SetListed(c, Phase::kRoutines, !c.destroyed_ && !c.routines_.empty());
}

void Engine::Unlist(Component& c) {
    for (int p = 0; p < kPhaseCount; ++p) {
        SetListed(c, static_cast<Phase>(p), false);
    }
    // The registry holds only weak pointers; the flag tells CompactRegistry that some of them are
    // about to expire.
    registryHasGaps_ = true;
}

void Engine::RunStarts() {
    std::vector<PendingStart> batch;
    // Swapped out first, so components enabled by a Start hook go into a fresh list and not into
    // the one being walked.
    batch.swap(pendingStart_);
    for (auto& entry : batch) {
        auto c = entry.component.lock();
        if (!c || c->started_ || c->destroyed_) {
            continue;
        }
        // Tick has already raised frameCount. An entry made between frames 7 and 8 carries 7 and
        // starts in frame 8; one made during frame 8 carries 8 and waits for frame 9.
        if (entry.madeInFrame >= time_.frameCount) {
            // Enabled earlier in this frame (a dispatcher action): never Start in that frame.
            pendingStart_.push_back(std::move(entry));
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            continue;  // re-scheduled when it is enabled again
        }
        // Set before the call: if Start switches the component off and on again, EnableComponent
        // then does not schedule a second Start.
        c->started_ = true;
        c->Start();
        Relist(*c);
    }
}

void Engine::RunFixedSteps() {
    // Scaled time is saved up and spent in whole steps. With a step of 0.02, a frame of 0.05 runs
    // two steps and carries 0.01 over; a short frame may run none.
    fixedAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // Physics hooks and contact callbacks read the frame time as the step they run in.
    const double frameDelta = time_.deltaTime;
    time_.deltaTime = step;
    // The tolerance counts a sum that rounding left just short of a step as a full one. The
    // remainder can then dip slightly below zero, which the next frame makes up.
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        ForEachListed(Phase::kFixedUpdate, [](Component& c) {
            if (c.started_ && !c.destroyed_ && c.IsActiveAndEnabled()) {
                c.FixedUpdate();
            }
        });
        ForEachSystem([this, step](EngineSystem& s) { s.OnFixedStep(*this, step); });
    }
    time_.deltaTime = frameDelta;
}

void Engine::RunRoutines(Routine::Phase phase) {
    ++phaseSerial_;
    ForEachListed(Phase::kRoutines, [phase](Component& c) {
        if (!c.destroyed_ && !c.routines_.empty()) {
            c.StepRoutines(phase);
        }
    });
}

void Engine::RunInvocations() {
    // The count is fixed up front, so calls added by a call wait for the next frame. Going by
    // index holds when the vector grows, and spent entries are erased only after the loop.
    const std::size_t count = invocations_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Invocation* inv = invocations_[i].get();
        auto owner = inv->owner.lock();
        // A delayed call dies with its owner. Disabling is not checked, so calls of a disabled
        // component still run.
        if (!owner || owner->destroyed_) {
            inv->cancelled = true;
        }
        if (inv->cancelled || time_.time < inv->due) {
            continue;
        }
        // A negative rate means a single call, marked spent before it runs. A repeating one moves
        // on from its due time and not from the present: due at 1.0 with rate 0.5 and run at 1.1,
        // it is next due at 1.5. One that has fallen behind runs once a frame until it has caught
        // up.
        if (inv->rate < 0) {
            inv->cancelled = true;
        } else {
            // A zero rate repeats every frame rather than spinning inside one.
            inv->due = std::max(inv->due + inv->rate, inv->rate > 0 ? 0.0 : time_.time + 1e-9);
        }
        auto call = inv->call;  // the call may cancel or add invocations
        call();
    }
    std::erase_if(invocations_, [](const auto& inv) { return inv->cancelled; });
}

// ---- lifecycle -----------------------------------------------------------------------

void Engine::OnComponentAttached(Component& c) {
    // Serials are not reused, so they give a lasting attach order by which the phase lists are
    // sorted.
    c.serial_ = nextSerial_++;
    registry_.push_back(c.weak_from_this());
    // During a build, Awake waits until the objects around the component exist. Outside one it
    // runs at once, unless the object is inactive, in which case the component stays asleep for
    // now.
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c.weak_from_this());
    } else if (c.gameObject().activeInHierarchy()) {
        Wake(c);
    }
}

// Runs Awake at most once per component and then enables it. The conditions are read after Awake
// because that hook may disable the component, deactivate its object or lead to its destruction.
void Engine::Wake(Component& c) {
    if (c.awoken_ || c.destroyed_) {
        return;
    }
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) {
        EnableComponent(c);
    }
}

void Engine::WakeOrDefer(Component& c) {
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c.weak_from_this());
    } else {
        Wake(c);
    }
}

void Engine::EnableComponent(Component& c) {
    if (c.enableCalled_ || c.destroyed_) {
        return;
    }
    // Set before the hook, so a component switched off inside OnEnable is known to
    // DisableComponent and gets its OnDisable.
    c.enableCalled_ = true;
    for (const auto& list : typeLists_) {  // before the hook, which may switch it off again
        list->Enabled(c);
    }
    c.OnEnable();
    // OnEnable may have switched the component off again; RunStarts checks for that and passes
    // over it.
    if (!c.started_) {
        ScheduleStart(c);
    }
    Relist(c);
}

// The counterpart of EnableComponent: without a preceding OnEnable there is no OnDisable, so
// destruction can call this for any component. Routines stop after the hook, which also ends those
// that OnDisable itself started.
void Engine::DisableComponent(Component& c) {
    if (!c.enableCalled_) {
        return;
    }
    c.enableCalled_ = false;
    for (const auto& list : typeLists_) {
        list->Disabled(c);
    }
    c.OnDisable();
    c.StopAllRoutines();
    Relist(c);
}

void Engine::ScheduleStart(Component& c) {
    // Outside a frame frameCount is the last finished frame, so the next Tick starts it.
    pendingStart_.push_back({c.weak_from_this(), time_.frameCount});
}

void Engine::FlushPendingAwake() {
    // Scene order: objects were attached in build order, so waking in list order keeps it.
    while (!pendingAwake_.empty()) {
        // Swapped out, so an Awake that instantiates a template can fill and flush the list again
        // without disturbing this walk.
        std::vector<std::weak_ptr<Component>> batch;
        batch.swap(pendingAwake_);
        for (auto& weak : batch) {
            auto c = weak.lock();
            // A component may be queued twice, once when attached and once through WakeOrDefer,
            // and an earlier Awake may have changed it, so its state is checked at its turn.
            if (c && !c->awoken_ && !c->destroyed_ && c->gameObject().activeInHierarchy()) {
                Wake(*c);
            }
        }
    }
}

// ---- objects -------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    // Taken before the move: ownership goes to the parent's children_ or to roots_, and the caller
    // gets a plain pointer that owns nothing.
    GameObject* raw = object.get();
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return raw;
}

GameObject* Engine::Instantiate(std::string_view templateName, const glm::vec3& position,
                                const glm::quat& rotation, GameObject* parent) {
    const TemplateRegistry::Factory* factory = templates_.Find(templateName);
    if (!factory) {
        Log::Errorf("no template named \"{}\"; nothing instantiated", templateName);
        return nullptr;
    }
    // Components attached by the factory queue their Awake while this is raised. The queue is
    // flushed further down, once the clone has its name, parent, position and rotation. Inside an
    // outer build it is left for that build to flush.
    ++buildDepth_;
    GameObject* root = (*factory)(*this);
    --buildDepth_;
    if (!root) {
        Log::Errorf("template \"{}\" built nothing", templateName);
        if (buildDepth_ == 0) {
            FlushPendingAwake();  // whatever it made before giving up still wakes
        }
        return nullptr;
    }
    root->SetName(std::string(templateName) + "(Clone)");
    if (parent) {
        root->SetParent(parent, false);
    }
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    if (buildDepth_ == 0) {
        FlushPendingAwake();
    }
    return root;
}

// Only queues the object, which stays in the tree until ProcessDestroys, though the searches here
// already pass over it. With a delay it goes on a timed list, measured in scaled time, and is not
// marked, so an immediate Destroy can still overtake the delayed one.
void Engine::Destroy(GameObject* object, double delay) {
    if (!object || object->pendingDestroy_) {
        return;
    }
    if (delay > 0) {
        delayedDestroys_.push_back({object->weak_from_this(), time_.time + delay});
        return;
    }
    object->pendingDestroy_ = true;
    destroyQueue_.push_back(object->weak_from_this());
}

void Engine::Destroy(Component* component) {
    if (!component || component->pendingDestroy_ || component->destroyed_) {
        return;
    }
    component->pendingDestroy_ = true;
    componentDestroyQueue_.push_back(component->weak_from_this());
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    if (object->parent_) {
        Log::Warningf("\"{}\" is not a root; moved to the root so it can survive scene loads",
                      object->name_);
        object->SetParent(nullptr, true);
    }
    // UnloadActiveScene reads this mark on roots only, which is why the object has to be one.
    object->survivesLoad_ = true;
}

void Engine::ProcessDestroys() {
    for (auto& d : delayedDestroys_) {
        auto o = d.object.lock();
        if (o && time_.time >= d.due) {
            // A due object joins the ordinary queue and so goes in this same call. Resetting the
            // entry lets the erase below drop it together with those whose object is already gone.
            Destroy(o.get());
            d.object.reset();
        }
    }
    std::erase_if(delayedDestroys_, [](const auto& d) { return d.object.expired(); });

    // An OnDestroy hook may queue further destroys, which the next pass picks up. Within a pass
    // single components go before whole objects. Whatever is left after the last pass stays
    // queued.
    for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) {
            return;
        }
        std::vector<std::weak_ptr<Component>> components;
        components.swap(componentDestroyQueue_);
        for (auto& weak : components) {
            if (auto c = weak.lock()) {
                DestroyComponentNow(*c);
            }
        }
        std::vector<std::weak_ptr<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& weak : objects) {
            if (auto o = weak.lock()) {
                DestroyNow(*o);
            }
        }
    }
    Log::Error("OnDestroy hooks kept destroying objects; the rest go next frame");
}

namespace {

void DisableTree(Engine& engine, GameObject& object, void (Engine::*disable)(Component&)) {
    auto components = object.components();
    for (auto& c : components) {
        (engine.*disable)(*c);
    }
    auto children = object.children();
    for (auto& child : children) {
        DisableTree(engine, *child, disable);
    }
}

}  // namespace

// Marks a whole subtree and ends its alive tokens before any hook runs, so a Ref to any part of it
// already reads as gone in OnDisable and OnDestroy. The explicit stack keeps deep trees off the
// call stack.
void Engine::BeginDestruction(GameObject& object) {
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->pendingDestroy_ = true;
        o->alive_.End();
        for (auto& c : o->components_) {
            c->alive_.End();
        }
        for (auto& child : o->children_) {
            stack.push_back(child.get());
        }
    }
}

void Engine::DestroyNow(GameObject& object) {
    // Detaching the object drops its owner's pointer, perhaps the last one; this holds it until
    // the function returns.
    std::shared_ptr<GameObject> keep = object.shared_from_this();
    BeginDestruction(object);
    // Disable first (OnDisable everywhere), then OnDestroy, children before their parent.
    std::vector<GameObject*> order;
    // Each object enters `order` before its children, so the backward walk below reaches children
    // first. A parent A with children B and C is listed as A, C, B and destroyed as B, C, A.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto& child : o->children_) {
            stack.push_back(child.get());
        }
    }
    for (GameObject* o : order) {
        // The copy stands up to hooks that add or remove components, and it keeps each component
        // alive through its own hook.
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) {
            DisableComponent(*c);
        }
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (auto& c : std::vector<std::shared_ptr<Component>>((*it)->components_)) {
            if (c->destroyed_) {
                continue;
            }
            // Set before OnDestroy, so a Destroy of the same component from inside the hook
            // returns at once.
            c->destroyed_ = true;
            // A component that has not had its Awake gets no OnDestroy either.
            if (c->awoken_) {
                c->OnDestroy();
            }
            c->StopAllRoutines();
            Unlist(*c);
        }
    }
    // Only the top object is cut off. Its descendants stay linked below it and are released along
    // with it.
    if (object.parent_) {
        object.parent_->DetachChild(&object);
        object.parent_ = nullptr;
        object.transform_.MarkWorldStale();
    } else {
        RemoveRoot(&object);
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) {
        return;
    }
    // The erase at the end drops the owner's pointer; this keeps the component alive until then
    // and through its hooks.
    auto keep = c.shared_from_this();
    c.alive_.End();
    DisableComponent(c);
    c.destroyed_ = true;
    if (c.awoken_) {
        c.OnDestroy();
    }
    c.StopAllRoutines();
    Unlist(c);
    auto& list = c.owner_->components_;
    std::erase_if(list, [&c](const auto& p) { return p.get() == &c; });
}

void Engine::RemoveRoot(GameObject* object) {
    std::erase_if(roots_, [object](const auto& r) { return r.get() == object; });
}

void Engine::CompactRegistry() {
    // Frames in which nothing was destroyed skip the sweep. An entry whose component is still held
    // elsewhere stays for a later one, so code that walks the registry also checks destroyed_.
    if (!registryHasGaps_) {
        return;
    }
    registryHasGaps_ = false;
    std::erase_if(registry_, [](const auto& w) { return w.expired(); });
}

namespace {

// Whether a walk of the scene from its roots reaches `object`: it and every object above it
// are active and not being destroyed.
bool Searchable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (!o->activeSelf() || o->pendingDestroy()) {
            return false;
        }
    }
    return true;
}

// Where `object` comes in a depth-first walk of the scene: its root's index, then the index
// of each child on the way down. Compared as words, these give scene order.
std::vector<std::size_t> ScenePlace(const GameObject& object,
                                    const std::vector<std::shared_ptr<GameObject>>& roots) {
    std::vector<std::size_t> place;
    const GameObject* o = &object;
    for (; o->parent(); o = o->parent()) {
        const auto& siblings = o->parent()->children();
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [o](const auto& child) { return child.get() == o; });
        place.push_back(static_cast<std::size_t>(it - siblings.begin()));
    }
    const auto root = std::find_if(roots.begin(), roots.end(),
                                   [o](const auto& candidate) { return candidate.get() == o; });
    place.push_back(static_cast<std::size_t>(root - roots.begin()));
    // Collected from the object upwards, so it is turned round to begin at the root. The third
    // child of the first root gives {0, 2}, which sorts after {0}, its parent, and before {1}, the
    // next root.
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace

// The list only narrows the search: FindWithTag and FindGameObjectsWithTag compare the tag as it
// is now and skip objects that are gone.
void Engine::ListTagged(GameObject& object) {
    tagged_.push_back(object.weak_from_this());
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    if (tag != kUntagged) {
        // One match needs no list and no ordering; several are put in scene order below.
        GameObject* only = nullptr;
        int matches = 0;
        for (const auto& weak : tagged_) {
            GameObject* o = weak.lock().get();
            if (o && o->CompareTag(tag) && Searchable(*o)) {
                only = o;
                ++matches;
            }
        }
        if (matches <= 1) {
            return only;
        }
    }
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    // Untagged objects are not looked up through tagged_; the tree is walked for them, which
    // already gives scene order.
    if (tag == kUntagged) {
        return WalkForTag(tag);
    }
    // Drops dead entries along the way. This search is const but still changes tagged_, so do not
    // call it while walking that list.
    std::erase_if(tagged_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : tagged_) {
        GameObject* o = weak.lock().get();  // still owned by the scene while listed and live
        if (o && o->CompareTag(tag) && Searchable(*o)) {
            out.push_back(o);
        }
    }
    if (out.size() > 1) {
        std::vector<std::pair<std::vector<std::size_t>, GameObject*>> placed;
        for (GameObject* o : out) {
            placed.emplace_back(ScenePlace(*o, roots_), o);
        }
        // Sorts by place, the first half of each pair. A parent's place is the beginning of its
        // child's, so the parent comes first.
        std::sort(placed.begin(), placed.end());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            out[i] = placed[i].second;
        }
    }
    return out;
}

std::vector<GameObject*> Engine::WalkForTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack;
    // Roots, and later children, are pushed in reverse so that the stack hands them out in their
    // own order, each object before what lies below it.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        stack.push_back(it->get());
    }
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->pendingDestroy_) {
            continue;  // inactive subtrees are not searched
        }
        if (o->CompareTag(tag)) {
            out.push_back(o);
        }
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return out;
}

// Looks for a root with the first name of the path and leaves the rest to FindChild: "A/B/C" finds
// root A and searches it for "B/C". Roots may share a name, so a miss under one moves on to the
// next. Unlike the tag searches, this does not ask whether the root is active.
GameObject* Engine::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != head || root->pendingDestroy_) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root.get();
        }
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

// ---- scenes --------------------------------------------------------------------------

bool Engine::LoadScene(int buildIndex) {
    const SceneInfo* info = scenes_.ByIndex(buildIndex);
    if (!info) {
        Log::Errorf("Scene with build index {} couldn't be loaded: it is not registered",
                    buildIndex);
        return false;
    }
    // A direct request takes the place of a background load. The result true means the request was
    // accepted: when scene code asks, the load happens later in ProcessPendingLoad, and another
    // request before then replaces this one.
    CancelBackgroundLoad(*info);
    if (SceneCodeRunning()) {
        // The scene asking would be torn down under the code still running in it.
        pendingLoad_ = info;
    } else {
        LoadNow(*info);
    }
    return true;
}

void Engine::CancelBackgroundLoad(const SceneInfo& instead) {
    if (!asyncLoad_) {
        return;
    }
    Log::Infof("background load of scene {} cancelled: scene '{}' was asked for",
               asyncLoad_->buildIndex_, instead.name);
    // The caller may still hold the operation, so both flags are set before the engine lets go of
    // it. Code waiting on isDone stops waiting and can then ask isCancelled.
    asyncLoad_->cancelled_ = true;
    asyncLoad_->done_ = true;
    asyncLoad_.reset();
}

bool Engine::LoadScene(std::string_view name) {
    const SceneInfo* info = scenes_.ByName(name);
    if (!info) {
        Log::Errorf("Scene '{}' couldn't be loaded: it is not registered", name);
        return false;
    }
    return LoadScene(info->buildIndex);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    if (!scenes_.ByIndex(buildIndex)) {
        Log::Errorf("Scene with build index {} couldn't be loaded: it is not registered",
                    buildIndex);
        return nullptr;
    }
    if (asyncLoad_) {
        Log::Warningf("background load of scene {} replaces the one still pending", buildIndex);
    }
    asyncLoad_ = std::make_shared<AsyncOperation>();
    asyncLoad_->buildIndex_ = buildIndex;
    return asyncLoad_;
}

void Engine::ProcessSceneLoad() {
    if (asyncLoad_ && !pendingLoad_) {
        AsyncOperation& op = *asyncLoad_;
        // Each frame adds 0.9 / 5 = 0.18 up to the cap. The frame that reaches 0.9 does not build
        // the scene; activation is considered from the next frame on.
        if (op.progress_ < 0.9f) {
            op.progress_ = std::min(0.9f, op.progress_ + 0.9f / kAsyncLoadFrames);
        } else if (op.allowSceneActivation) {
            // Taken out of asyncLoad_ before the load, so a background load asked for by the new
            // scene's hooks is not wiped out here. done_ is set last, so whoever sees it finds the
            // new scene already built.
            auto finished = asyncLoad_;
            asyncLoad_.reset();
            LoadNow(*scenes_.ByIndex(finished->buildIndex_));
            finished->progress_ = 1.0f;
            finished->done_ = true;
        }
    }
    // Comes last, so a load left pending by hooks of the scene just built follows in the same
    // frame.
    ProcessPendingLoad();
}

void Engine::ProcessPendingLoad() {
    if (pendingLoad_) {
        const SceneInfo* info = pendingLoad_;
        // Cleared before LoadNow, so a request made during this load is kept for the next round.
        pendingLoad_ = nullptr;
        LoadNow(*info);
    }
}

void Engine::UnloadActiveScene() {
    // Systems are told while the old scene is still whole. A negative index means that no scene
    // has been loaded, so there is nothing to announce.
    if (activeIndex_ >= 0) {
        ForEachSystem([this](EngineSystem& s) { s.OnSceneUnloading(*this); });
    }
    // The whole scene goes at once: no hook of it reaches another part of it through a Ref.
    auto roots = roots_;
    std::erase_if(roots, [](const auto& root) { return root->survivesLoad_; });
    for (auto& root : roots) {
        BeginDestruction(*root);
    }
    for (auto& root : roots) {
        DestroyNow(*root);
    }
    std::erase_if(delayedDestroys_, [](const auto& d) { return d.object.expired(); });
    CompactRegistry();
}

// Replaces the active scene. The old objects go first, then the new ones are built with their
// Awake held back until the whole scene stands, and systems hear of it last. Index and name change
// before the build, so the build function and the Awake hooks already see the new scene as the
// active one. loadDepth_ is raised throughout, so a Tick run from a hook does not start another
// load inside this one.
void Engine::LoadNow(const SceneInfo& scene) {
    ++loadDepth_;
    UnloadActiveScene();
    activeIndex_ = scene.buildIndex;
    activeName_ = scene.name;
    ++buildDepth_;
    if (scene.build) {
        scene.build(*this);
    }
    --buildDepth_;
    FlushPendingAwake();
    ++scenesLoaded_;
    ForEachSystem([this](EngineSystem& s) { s.OnSceneLoaded(*this); });
    --loadDepth_;
}

// ---- application events ------------------------------------------------------------

void Engine::SetApplicationPause(bool paused) {
    // Outside a frame, systems get this notice before any component hears of the change; inside
    // one it is left out.
    if (!inFrame_) {
        ForEachSystem(
            [this, paused](EngineSystem& s) { s.OnApplicationPauseAsked(*this, paused); });
    }
    RunAsPartOfFrame([this, paused] { SendApplicationPause(paused); });
}

void Engine::SendApplicationPause(bool paused) {
    appPaused_ = paused;
    // A fixed count and an index, because a hook may attach components and make registry_ grow;
    // the newcomers are not told of this change. Disabled components on active objects are told as
    // well, since only the object's state is checked.
    const std::size_t count = registry_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto c = registry_[i].lock();
        if (c && c->awoken_ && !c->destroyed_ && c->gameObject().activeInHierarchy()) {
            c->OnApplicationPause(paused);
        }
    }
    ForEachSystem([this, paused](EngineSystem& s) { s.OnApplicationPause(*this, paused); });
}

void Engine::SetApplicationFocus(bool focused) {
    if (!inFrame_) {
        ForEachSystem(
            [this, focused](EngineSystem& s) { s.OnApplicationFocusAsked(*this, focused); });
    }
    RunAsPartOfFrame([this, focused] { SendApplicationFocus(focused); });
}

// Walks like SendApplicationPause, but stores no state and calls no system hook at the end.
// Systems learn of focus only through the notice SetApplicationFocus sends outside a frame.
void Engine::SendApplicationFocus(bool focused) {
    const std::size_t count = registry_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto c = registry_[i].lock();
        if (c && c->awoken_ && !c->destroyed_ && c->gameObject().activeInHierarchy()) {
            c->OnApplicationFocus(focused);
        }
    }
}

}  // namespace fo
