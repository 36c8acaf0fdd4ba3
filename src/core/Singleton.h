#pragma once
// Generic singleton base for a scene component type T (the ad manager and the review
// component derive from it). `instance` is a weak handle, so it reads as nothing once the
// object is gone and Instance() looks for the live one again.

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace fo {

template <typename T>
class Singleton : public Component {
public:
    // The cached instance when it is live and belongs to this engine; otherwise the first live
    // T of this engine's loaded scenes, cached (possibly as nothing). Tests and tools run
    // several engines in one process, so an object of another engine is never handed out.
    static T* Instance(Engine& engine) {
        if (T* live = instance.Get(); live && &live->engine() == &engine) {
            return live;
        }
        instance = Ref<T>(engine.FindObjectOfType<T>());
        return instance.Get();
    }

    static inline Ref<T> instance;

protected:
    // The base creation step: survive scene loads and keep only the first T found; the
    // scene objects of the others are destroyed. It does not set `instance`.
    void Awake() override {
        engine().DontDestroyOnLoad(&gameObject());
        auto all = engine().template FindObjectsOfType<T>();
        for (std::size_t i = 1; i < all.size(); ++i) {
            engine().Destroy(&all[i]->gameObject());
        }
    }
};

}  // namespace fo
