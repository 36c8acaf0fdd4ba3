#pragma once
// A scene object: name, tag, layer, activation, a place in the hierarchy, a transform and
// components. Objects and components are owned by the engine; hold Ref<> across frames,
// raw pointers only within one.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

class Engine;

// The tag every object starts with.
inline constexpr std::string_view kUntagged = "Untagged";

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // 0-31; anything else is logged and ignored.
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    GameObject* Child(std::size_t index) const;
    // Null parent makes it a scene root. With worldPositionStays the world position, rotation
    // and (as far as a lossy scale can be) scale are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsDescendantOf(const GameObject* ancestor) const;
    // First among its parent's children: drawn first and so behind its siblings.
    void SetAsFirstSibling();
    // Path below this object ("Panel/Button"); includes inactive children.
    GameObject* FindChild(std::string_view path) const;
    // Names from the scene root joined by '/'.
    std::string Path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Delivers a named message to every component of this object and its parents; objects
    // that are not active in the hierarchy are skipped, as are objects that never woke.
    void SendMessageUpwards(std::string_view name, const std::any& value = {});

    bool pendingDestroy() const { return pendingDestroy_; }
    // What a Ref watches: gone once this object's destruction begins.
    std::weak_ptr<const void> aliveToken() const { return alive_.Watch(); }
    bool survivesLoad() const { return survivesLoad_; }

private:
    friend class Engine;

    void AttachComponent(std::shared_ptr<Component> component);
    void DetachChild(GameObject* child);
    // Called when activeInHierarchy flips for this subtree.
    void PropagateActivation(bool nowActive);

    Engine& engine_;
    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool survivesLoad_ = false;
    bool tagListed_ = false;  // in the engine's list of tagged objects
    AliveToken alive_;
    GameObject* parent_ = nullptr;
    // Before the components, so it outlives them: a component may still unhook a watch from it.
    Transform transform_;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a fo::Component type");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
            out.push_back(t);
        }
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) {
        return out;
    }
    auto own = GetComponents<T>();
    out.insert(out.end(), own.begin(), own.end());
    for (const auto& child : children_) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* found = o->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace fo
