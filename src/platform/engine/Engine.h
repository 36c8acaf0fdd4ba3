#pragma once
// The engine runtime: owns the scene objects, runs the frame loop and owns its time.
// One engine per run (tests make their own); everything here is main-thread only except
// dispatcher().Enqueue.

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneRegistry.h"
#include "platform/engine/Services.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace fo {

class EngineSystem;

class Engine {
public:
    explicit Engine(Clock& clock);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // Destroys every object, surviving ones included, with their hooks, as quitting does.
    // Owners call it before tearing down services the objects may still use.
    void Shutdown();

    // ---- the loop -------------------------------------------------------------------
    // One frame: dispatcher, Start, physics steps, Update, routines and delayed calls,
    // LateUpdate, end-of-frame routines, destruction, scene loads.
    void Tick();
    // Deterministic clock only: advances it by frameStep and ticks, until seconds passed.
    void Advance(double seconds, double frameStep = 1.0 / 60.0);
    void AdvanceFrames(int frames, double frameStep = 1.0 / 60.0);
    bool InFrame() const { return inFrame_; }
    // Runs a call from outside the loop (a scripted command, an app event) the way scene code
    // runs inside a frame: scene loads it asks for wait, and when it returns, the destroys and
    // the load it asked for take effect as at the end of a frame; so they do before any frame
    // the call itself runs (a scripted "advance"). Inside a frame, or nested, it just runs
    // the call.
    void RunAsPartOfFrame(const std::function<void()>& call);

    const FrameTime& time() const { return time_; }
    // Negative scales are refused with an error.
    void SetTimeScale(double scale);
    void SetFixedDeltaTime(double dt);
    void SetMaximumDeltaTime(double dt);
    std::uint64_t PhaseSerial() const { return phaseSerial_; }
    // Grows whenever an object's layer changes, so per-object layer caches (the physics
    // world's collision filters) need checking only when it moved.
    std::uint64_t LayerChanges() const { return layerChanges_; }
    void NoteLayerChange() { ++layerChanges_; }
    Clock& clock() { return clock_; }

    MainThreadDispatcher& dispatcher() { return dispatcher_; }
    Random& random() { return random_; }
    Services& services() { return services_; }
    SceneRegistry& scenes() { return scenes_; }
    TemplateRegistry& templates() { return templates_; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // ---- objects --------------------------------------------------------------------
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds a template at a pose; its root is named "<template>(Clone)". Null (logged)
    // for an unknown template.
    GameObject* Instantiate(std::string_view templateName, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    // Removed at the end of this frame, or once `delay` seconds of game time have passed.
    void Destroy(GameObject* object, double delay = 0.0);
    void Destroy(Component* component);
    // Keeps a root object (and its tree) through scene loads.
    void DontDestroyOnLoad(GameObject* object);

    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    // First active object with the tag (in scene order), or null.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // GameObject::SetTag's news: an object took a tag, so tag searches look at it.
    void ListTagged(GameObject& object);
    // Names from a root joined by '/'; inactive objects included.
    GameObject* Find(std::string_view path) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // The enabled components of type T on active objects (OnEnable has run, OnDisable not),
    // in attach order. From the first call for a type on, the engine keeps its list as
    // components are enabled and disabled, so a renderer or the UI finds its cameras,
    // canvases and mesh renderers each frame without walking the scene. The list is the
    // engine's: read it, do not hold it across a frame.
    template <typename T>
    const std::vector<T*>& EnabledOfType();

    // ---- scenes ---------------------------------------------------------------------
    // Takes effect at the end of the frame whenever scene code asks (a frame, a scene being
    // built or unloaded, a call run as part of a frame); at once only from outside all of
    // them. Cancels a background load still pending. Unknown scenes are logged and refused.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    int ActiveSceneIndex() const { return activeIndex_; }
    const std::string& ActiveSceneName() const { return activeName_; }
    int ScenesLoaded() const { return scenesLoaded_; }

    // ---- application events ---------------------------------------------------------
    void SetApplicationPause(bool paused);
    void SetApplicationFocus(bool focused);
    bool applicationPaused() const { return appPaused_; }

private:
    // The whole scene walked for a tag, in scene order.
    std::vector<GameObject*> WalkForTag(std::string_view tag) const;
    friend class GameObject;
    friend class Component;

    // The frame's passes over components. Each keeps a list, in attach order, of the
    // components it may call: started and enabled ones with that hook for the frame hooks,
    // ones holding routines for the routine steps. Lists change on enable, disable, Start,
    // destruction and routine starts, so a frame costs what is live, not what is loaded.
    enum class Phase : std::uint8_t { kFixedUpdate, kUpdate, kLateUpdate, kRoutines };
    static constexpr int kPhaseCount = 4;
    static constexpr std::uint8_t PhaseBit(Phase phase) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(phase));
    }

    struct Invocation {
        std::weak_ptr<Component> owner;
        std::string name;
        std::function<void()> call;
        double due = 0;
        double rate = -1;  // < 0: once
        bool cancelled = false;
    };
    struct PendingStart {
        std::weak_ptr<Component> component;
        std::int64_t madeInFrame = 0;  // Start waits for a later frame than this
    };
    struct DelayedDestroy {
        std::weak_ptr<GameObject> object;
        double due = 0;
    };

    // A type's list of enabled components (EnabledOfType), told of every enable and disable.
    struct TypeListBase {
        virtual ~TypeListBase() = default;
        virtual void Enabled(Component& c) = 0;
        virtual void Disabled(Component& c) = 0;
    };
    template <typename T>
    struct TypeList;
    static std::uint64_t AttachOrderOf(const Component& c) { return c.serial_; }
    static bool IsEnabledNow(const Component& c) { return c.enableCalled_ && !c.destroyed_; }

    // Component lifecycle, driven by GameObject.
    void OnComponentAttached(Component& c);
    void Wake(Component& c);
    // Wakes at once, or once the tree or scene being built is complete.
    void WakeOrDefer(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void FlushPendingAwake();
    void ScheduleStart(Component& c);

    void RunStarts();
    void RunFixedSteps();
    template <typename Fn>
    void ForEachListed(Phase phase, Fn&& fn);
    // Puts the component on the lists its state asks for and off the others.
    void Relist(Component& c);
    void Unlist(Component& c);
    void SetListed(Component& c, Phase phase, bool listed);
    template <typename Fn>
    void ForEachSystem(Fn&& fn);
    void RunRoutines(Routine::Phase phase);
    void RunInvocations();
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void ProcessSceneLoad();
    void ProcessPendingLoad();
    void CancelBackgroundLoad(const SceneInfo& instead);
    bool SceneCodeRunning() const { return inFrame_ || externalCallDepth_ > 0 || loadDepth_ > 0; }
    void LoadNow(const SceneInfo& scene);
    // Marks a tree as going and empties every Ref to it and its components.
    void BeginDestruction(GameObject& object);
    void UnloadActiveScene();
    void CompactRegistry();
    void RemoveRoot(GameObject* object);
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    Clock& clock_;
    FrameTime time_;
    double lastClock_ = 0;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    int externalCallDepth_ = 0;
    int loadDepth_ = 0;
    std::uint64_t phaseSerial_ = 0;
    std::uint64_t layerChanges_ = 0;

    MainThreadDispatcher dispatcher_;
    Random random_;
    Services services_;
    SceneRegistry scenes_;
    TemplateRegistry templates_;
    std::vector<EngineSystem*> systems_;
    // Reused by ForEachSystem, so a frame does not copy the system list; a nested pass
    // (a system loading a scene from its hook) takes its own copy.
    std::vector<EngineSystem*> systemScratch_;
    bool systemScratchInUse_ = false;

    // Declared before the objects, so it outlives their OnDisable at shutdown.
    std::vector<std::unique_ptr<TypeListBase>> typeLists_;
    std::unordered_map<std::type_index, TypeListBase*> typeListIndex_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    // Every object that ever took a tag: tag searches look through these instead of walking
    // the whole scene (a crowd of soldiers each looking for the player on its first frame).
    mutable std::vector<std::weak_ptr<GameObject>> tagged_;
    std::vector<std::weak_ptr<Component>> registry_;  // creation order = scene order
    bool registryHasGaps_ = false;                    // a component went since the last compaction
    std::uint64_t nextSerial_ = 1;
    // The live components that have a phase's hook, in attach order. A component taken off
    // leaves a hole (its serial kept, so the order still holds) that is swept out once no
    // pass walks the list and holes are many: a crowd's components each drop off the phases
    // they lack on their first frame, and erasing each one would move the whole list.
    struct ListedComponent {
        std::uint64_t serial = 0;
        Component* component = nullptr;  // null: a hole
    };
    struct PhaseList {
        std::vector<ListedComponent> entries;
        std::size_t holes = 0;
        int walking = 0;  // passes over it under way, nested ones included
    };
    void SweepHoles(PhaseList& list);
    PhaseList phaseLists_[kPhaseCount];
    std::vector<std::weak_ptr<Component>> pendingAwake_;
    std::vector<PendingStart> pendingStart_;
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<Invocation>> invocations_;
    int buildDepth_ = 0;

    int activeIndex_ = -1;
    std::string activeName_;
    int scenesLoaded_ = 0;
    const SceneInfo* pendingLoad_ = nullptr;
    std::shared_ptr<AsyncOperation> asyncLoad_;
    bool appPaused_ = false;
};

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& weak : registry_) {
        auto c = weak.lock();
        if (!c || c->destroyed_ || c->pendingDestroy_) {
            continue;
        }
        if (!includeInactive && !c->gameObject().activeInHierarchy()) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
struct Engine::TypeList final : TypeListBase {
    std::vector<T*> items;  // in attach order

    void Enabled(Component& c) override {
        if (auto* t = dynamic_cast<T*>(&c)) {
            const std::uint64_t order = AttachOrderOf(c);
            auto at = std::lower_bound(items.begin(), items.end(), order,
                                       [](T* item, auto o) { return AttachOrderOf(*item) < o; });
            if (at == items.end() || *at != t) {
                items.insert(at, t);
            }
        }
    }
    void Disabled(Component& c) override {
        if (auto* t = dynamic_cast<T*>(&c)) {
            std::erase(items, t);
        }
    }
};

template <typename T>
const std::vector<T*>& Engine::EnabledOfType() {
    const std::type_index type(typeid(T));
    if (auto it = typeListIndex_.find(type); it != typeListIndex_.end()) {
        return static_cast<TypeList<T>*>(it->second)->items;
    }
    auto list = std::make_unique<TypeList<T>>();
    for (const auto& weak : registry_) {
        if (auto c = weak.lock(); c && IsEnabledNow(*c)) {
            list->Enabled(*c);
        }
    }
    TypeList<T>* own = list.get();
    typeListIndex_.emplace(type, own);
    typeLists_.push_back(std::move(list));
    return own->items;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& weak : registry_) {
        auto c = weak.lock();
        if (!c || c->destroyed_ || c->pendingDestroy_) {
            continue;
        }
        // The type first: walking up the hierarchy for every component costs more.
        T* t = nullptr;
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from T: comparing the exact type spares a full dynamic_cast,
            // which a scan of every component in a crowded scene pays thousands of times.
            if (typeid(*c) == typeid(T)) {
                t = static_cast<T*>(c.get());
            }
        } else {
            t = dynamic_cast<T*>(c.get());
        }
        if (t && (includeInactive || c->gameObject().activeInHierarchy())) {
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace fo
