#pragma once
// Base of every scene component. The engine calls the hooks in this order:
//   Awake and OnEnable when the component comes alive on an active object (at scene load for
//   every object in scene order, once the whole scene is built), Start once before the first
//   frame in which the component is active and enabled, then FixedUpdate per physics step,
//   Update and LateUpdate per frame, OnDisable when it or its object is switched off, and
//   OnDestroy when it goes. Only started components receive frame and physics hooks.

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

class Collider;
struct Collision;
class Engine;
class GameObject;
class Transform;

using RoutineId = std::uint64_t;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    bool started() const { return started_; }
    // What a Ref watches: gone once this component's destruction begins.
    std::weak_ptr<const void> aliveToken() const { return alive_.Watch(); }

    // Shown by `tree` and in logs; defaults to the demangled C++ type name.
    virtual std::string TypeName() const;

    template <typename T>
    T* GetComponent() const;

    // Timed routines, owned by this component: stopped when it is disabled or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    int RunningRoutineCount() const;

    // Delayed and repeating calls in scaled game time, by name (the name is for logs and for
    // cancelling). They survive disabling, not destruction.
    void Invoke(std::string name, std::function<void()> call, double delay);
    void InvokeRepeating(std::string name, std::function<void()> call, double delay, double rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's own versions only note that the component has no such hook, so the
    // frame stops visiting it for that phase; a component overriding one never reaches them.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Contact hooks, called by the physics service during its step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // Named messages (SendMessageUpwards). Receivers that do not know the name ignore it.
    virtual void OnMessage(std::string_view /*name*/, const std::any& /*value*/) {}

private:
    friend class Engine;
    friend class GameObject;

    struct RoutineSlot {
        RoutineId id = 0;
        Routine routine;
        bool cancelled = false;
    };

    void StepRoutines(Routine::Phase phase);
    void CompactRoutines();

    GameObject* owner_ = nullptr;
    // Attach order: the order every phase visits components in.
    std::uint64_t serial_ = 0;
    // Frame hooks this component turned out not to have, and the phase lists it is on
    // (bits by Engine::Phase).
    std::uint8_t missingHooks_ = 0;
    std::uint8_t listedIn_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
    AliveToken alive_;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    int routineDepth_ = 0;
    RoutineId nextRoutineId_ = 1;
};

}  // namespace fo
