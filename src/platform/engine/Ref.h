#pragma once
// Weak handle to a scene object or component: reads as empty once its target is destroyed.
// This is what shared references (`LevelController.share`, `Singleton<T>.Instance`, ...) hold, so
// a reference left over from an unloaded scene can never dangle.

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
            weak_ = std::shared_ptr<T>(target->shared_from_this(), target);
            raw_ = target;
        }
    }

    T* Get() const { return weak_.expired() ? nullptr : raw_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() {
        weak_.reset();
        raw_ = nullptr;
    }

private:
    std::weak_ptr<T> weak_;
    T* raw_ = nullptr;
};

}  // namespace fo
