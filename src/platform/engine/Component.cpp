/*
 * Carries out what a component can ask for itself: switching on and off, timed routines and
 * delayed calls. Delayed calls sit in the engine's list, while routines belong to the component,
 * which asks the engine to list it again when one is left running. A stopped routine is first
 * marked cancelled and freed later by CompactRoutines, which waits until none of this component's
 * routines is on the stack.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace fo {

Component::~Component() {
    // Objects built outside the engine's destroy path still leave no dangling list entry.
    if (listedIn_ != 0 && owner_) {
        owner_->engine().Unlist(*this);
    }
}

// An override must not call this version, since that would set the bit and report its own hook as
// missing.
void Component::FixedUpdate() {
    missingHooks_ |= Engine::PhaseBit(Engine::Phase::kFixedUpdate);
}

void Component::Update() {
    missingHooks_ |= Engine::PhaseBit(Engine::Phase::kUpdate);
}

void Component::LateUpdate() {
    missingHooks_ |= Engine::PhaseBit(Engine::Phase::kLateUpdate);
}

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) {
        return;
    }
    // The flag is set before the engine is told, so hooks run from there see the new state.
    // Without an owner or on an inactive object, only the flag changes.
    enabled_ = on;
    if (!owner_ || destroyed_ || !owner_->activeInHierarchy()) {
        return;
    }
    Engine& e = engine();
    if (on) {
        // A component that has never been awake takes the waking path, because Awake has to come
        // before OnEnable.
        if (!awoken_) {
            e.WakeOrDefer(*this);
        } else {
            e.EnableComponent(*this);
        }
    } else {
        e.DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return owner_ && enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

std::string Component::TypeName() const {
    // Component has virtual methods, so typeid gives the most derived type. The demangled text is
    // malloc'd; it is copied into `name` and then released with free, which accepts null.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    if (name.rfind("fo::", 0) == 0) {
        name.erase(0, 4);
    }
    return name;
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) {
        return 0;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warningf("routine not started: {} on \"{}\" is inactive or disabled", TypeName(),
                      owner_ ? owner_->name() : std::string("?"));
        return 0;
    }
    // Each slot has its own heap block, so `raw` stays valid if the routine starts another one and
    // the vector grows.
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = nextRoutineId_++;
    slot->routine = std::move(routine);
    RoutineSlot* raw = slot.get();
    routines_.push_back(std::move(slot));

    // Keep ourselves alive while user code runs inside the routine.
    auto self = shared_from_this();
    ++routineDepth_;
    raw->routine.Begin(engine());
    --routineDepth_;
    // Read before compacting, which frees the slot if the routine has already finished. The caller
    // then still gets a nonzero id.
    const RoutineId id = raw->id;
    CompactRoutines();
    if (!routines_.empty()) {
        engine().Relist(*this);
    }
    return id;
}

void Component::StopRoutine(RoutineId id) {
    for (auto& slot : routines_) {
        if (slot->id == id) {
            // Ids start at 1, so passing the 0 of a failed start matches nothing.
            slot->cancelled = true;
            slot->routine.Stop();
        }
    }
    CompactRoutines();
}

void Component::StopAllRoutines() {
    for (auto& slot : routines_) {
        slot->cancelled = true;
        slot->routine.Stop();
    }
    CompactRoutines();
}

int Component::RunningRoutineCount() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) {
        return !s->cancelled && !s->routine.Done();
    }));
}

void Component::StepRoutines(Routine::Phase phase) {
    if (routines_.empty()) {
        return;
    }
    auto self = shared_from_this();
    ++routineDepth_;
    // The count is fixed up front, so routines started during this pass wait for a later step.
    // Indexing is used because such a start may reallocate the vector and break iterators.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineSlot* slot = routines_[i].get();
        if (!slot->cancelled && !slot->routine.Done()) {
            slot->routine.Step(phase);
        }
    }
    --routineDepth_;
    CompactRoutines();
}

void Component::CompactRoutines() {
    // A routine frame is only destroyed when no routine of ours is running, since the
    // routine asking to stop may be the one on the stack.
    if (routineDepth_ > 0) {
        return;
    }
    std::erase_if(routines_, [](const auto& s) { return s->cancelled || s->routine.Done(); });
}

void Component::Invoke(std::string name, std::function<void()> call, double delay) {
    InvokeRepeating(std::move(name), std::move(call), delay, -1.0);
}

void Component::InvokeRepeating(std::string name, std::function<void()> call, double delay,
                                double rate) {
    if (!owner_ || destroyed_) {
        return;
    }
    Engine& e = engine();
    auto inv = std::make_unique<Engine::Invocation>();
    // A weak reference, so a waiting call does not keep its component alive.
    inv->owner = weak_from_this();
    inv->name = std::move(name);
    inv->call = std::move(call);
    // A negative delay counts as 0; at time 10 a delay of 2.5 is due at 12.5.
    inv->due = e.time().time + std::max(0.0, delay);
    inv->rate = rate;
    e.invocations_.push_back(std::move(inv));
}

void Component::CancelInvoke() {
    if (!owner_) {
        return;
    }
    // Entries are marked, not erased, so a call that cancels from inside an invocation does not
    // shift the engine's list.
    for (auto& inv : engine().invocations_) {
        if (inv->owner.lock().get() == this) {
            inv->cancelled = true;
        }
    }
}

void Component::CancelInvoke(std::string_view name) {
    if (!owner_) {
        return;
    }
    for (auto& inv : engine().invocations_) {
        if (inv->name == name && inv->owner.lock().get() == this) {
            inv->cancelled = true;
        }
    }
}

bool Component::IsInvoking(std::string_view name) const {
    if (!owner_) {
        return false;
    }
    for (const auto& inv : engine().invocations_) {
        // Cancelled entries can still be in the list, so they must be skipped here.
        if (!inv->cancelled && inv->name == name && inv->owner.lock().get() == this) {
            return true;
        }
    }
    return false;
}

bool Component::IsInvoking() const {
    if (!owner_) {
        return false;
    }
    for (const auto& inv : engine().invocations_) {
        if (!inv->cancelled && inv->owner.lock().get() == this) {
            return true;
        }
    }
    return false;
}

}  // namespace fo
