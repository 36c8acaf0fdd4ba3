#pragma once
// Weak handle to a scene object or component: reads as empty from the moment its target's
// destruction begins (before its OnDisable and OnDestroy run, and for a whole tree or scene
// being torn down at once), so a hook running during a teardown never reaches a dying object
// through a shared reference (`Singleton<T>.Instance`, ...), and a reference left over from an
// unloaded scene can never dangle.

#include <memory>
#include <type_traits>

namespace fo {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // T must be owned by the engine (a GameObject or a Component).
    Ref(T* target) {
        if (target) {
            alive_ = target->aliveToken();
            raw_ = target;
        }
    }

    T* Get() const { return alive_.expired() ? nullptr : raw_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() {
        alive_.reset();
        raw_ = nullptr;
    }

private:
    std::weak_ptr<const void> alive_;
    T* raw_ = nullptr;
};

// Held by each object and component while it lives; the engine drops it when the target's
// destruction begins, which is what empties every Ref to it.
class AliveToken {
public:
    std::weak_ptr<const void> Watch() const { return token_; }
    void End() { token_.reset(); }

private:
    std::shared_ptr<const void> token_ = std::make_shared<char>();
};

}  // namespace fo
